// The multi-byte codes' tables, from the ranges of their code charts.
#include "midi/char_code.h"

#include <cstring>

namespace {

struct Range {
    int nFirst;
    int nLast;
};

struct CodeRanges {
    const char* names[12];    // up to the first null; compared without '-' and '_'
    int nLength;              // bytes of a character opened by a byte of the lead ranges
    Range lead[3];            // end at {0, 0}
    Range trail[4];
    int nLead3;               // a byte that opens a character of three, or 0
    BOOL bFourByte;
};

const CodeRanges kCodes[] = {
    // Shift-JIS and Windows' code page 932; A1 to DF stand alone (half-width katakana).
    {{"shiftjis", "sjis", "cp932", "932", "windows31j", "mskanji", "csshiftjis", "windows932"}, 2,
     {{0x81, 0x9F}, {0xE0, 0xFC}, {0, 0}}, {{0x40, 0x7E}, {0x80, 0xFC}, {0, 0}}, 0, FALSE},
    // GBK, its subset GB2312 and its superset GB18030 (code pages 936 and 54936).
    {{"gbk", "cp936", "936", "gb2312", "euccn", "csgb2312", "gb18030", "54936", "windows936", "ms936"}, 2,
     {{0x81, 0xFE}, {0, 0}}, {{0x40, 0x7E}, {0x80, 0xFE}, {0, 0}}, 0, TRUE},
    // Big5 and code page 950.
    {{"big5", "cp950", "950", "csbig5", "big5hkscs", "windows950"}, 2,
     {{0x81, 0xFE}, {0, 0}}, {{0x40, 0x7E}, {0xA1, 0xFE}, {0, 0}}, 0, FALSE},
    // EUC-KR and its superset UHC (code page 949).
    {{"euckr", "uhc", "cp949", "949", "cseuckr", "windows949", "51949"}, 2,
     {{0x81, 0xFE}, {0, 0}}, {{0x41, 0x5A}, {0x61, 0x7A}, {0x81, 0xFE}, {0, 0}}, 0, FALSE},
    // EUC-JP: 8E opens half-width katakana, 8F a character of three.
    {{"eucjp", "cseucpkdfmtjapanese", "20932", "51932"}, 2,
     {{0x8E, 0x8E}, {0xA1, 0xFE}, {0, 0}}, {{0xA1, 0xFE}, {0, 0}}, 0x8F, FALSE},
};
const int kCodeCount = sizeof kCodes / sizeof kCodes[0];

void Fill(unsigned char* table, const Range* ranges, int value)
{
    for (; ranges->nFirst != 0; ranges++)
        for (int b = ranges->nFirst; b <= ranges->nLast; b++)
            table[b] = static_cast<unsigned char>(value);
}

void Build(const CodeRanges& ranges, CharCode& code)
{
    std::memset(&code, 0, sizeof code);
    std::memset(code.nLength, 1, sizeof code.nLength);
    Fill(code.nLength, ranges.lead, ranges.nLength);
    if (ranges.nLead3)
        code.nLength[ranges.nLead3] = 3;
    Fill(code.bTrail, ranges.trail, TRUE);
    code.bFourByte = ranges.bFourByte;
}

struct Tables {
    CharCode codes[kCodeCount];
    CharCode any;
    Tables()
    {
        std::memset(&any, 0, sizeof any);
        std::memset(any.nLength, 1, sizeof any.nLength);
        for (int i = 0; i < kCodeCount; i++) {
            Build(kCodes[i], codes[i]);
            for (int b = 0; b < 256; b++) {
                if (codes[i].nLength[b] > any.nLength[b])
                    any.nLength[b] = codes[i].nLength[b];
                any.bTrail[b] = any.bTrail[b] || codes[i].bTrail[b];
            }
            any.bFourByte = any.bFourByte || codes[i].bFourByte;
        }
    }
};

const Tables& TheTables()
{
    static const Tables s_tables;
    return s_tables;
}

// The name in small letters without '-' and '_': "Shift_JIS" and "SHIFT-JIS" alike.
BOOL SameName(const char* name, const char* plain)
{
    for (;; name++) {
        if (*name == '-' || *name == '_')
            continue;
        char c = (*name >= 'A' && *name <= 'Z') ? static_cast<char>(*name - 'A' + 'a') : *name;
        if (c != *plain)
            return FALSE;
        if (c == '\0')
            return TRUE;
        plain++;
    }
}

}  // namespace

const CharCode* CharCodeNamed(const char* name)
{
    for (int i = 0; i < kCodeCount; i++)
        for (const char* const* plain = kCodes[i].names; *plain; plain++)
            if (SameName(name, *plain))
                return &TheTables().codes[i];
    return nullptr;
}

BOOL IsUtf8Name(const char* name)
{
    return SameName(name, "utf8") || SameName(name, "65001") || SameName(name, "cp65001");
}

const CharCode& AnyDoubleByteCode()
{
    return TheTables().any;
}

int MultiByteCodeCount()
{
    return kCodeCount;
}

const CharCode& MultiByteCodeAt(int i)
{
    return TheTables().codes[i];
}

int CharLength(const CharCode& code, const unsigned char* p, int n)
{
    int len = code.nLength[p[0]];
    if (len == 1)
        return 1;
    for (int have = 1; have < len; have++)
        if (have >= n || !ContinuesChar(code, have, len, p[have]))
            return 1;
    return len;
}
