// The tables of the multi-byte codes, against the system's own knowledge of
// them, and the scanner and the line filter reading whole characters.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "midi/char_code.h"
#include "midi/lyric_filter.h"
#include "midi/lyric_scanner.h"
#include "tests/case_name.h"
#include "tests/midi_bytes.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <iconv.h>
#endif

namespace {

// Checks the tables that say how many bytes a character takes, then the code that relies on them.
// On Windows the tables are held against the system's lead bytes; elsewhere iconv decodes
// candidate bytes, and CharLength must span each character it accepts. The filter and scanner
// cases then send whole lines through IsLyricLine and ScanLyrics, with second bytes that look like
// ASCII letters or marks. Each platform has its own kCodes, read by a test of its own.
struct CodeName {
    const char* table;    // the name the table is found by
    const char* system;   // iconv's name, or the code page
};

#if defined(_WIN32)

const CodeName kCodes[] = {{"shift_jis", "932"}, {"gbk", "936"}, {"big5", "950"}, {"uhc", "949"}};

// Windows knows the bytes that open a character of two.
TEST(CharCode, LeadBytesAsWindowsKnowsThem)
{
    for (const CodeName& code : kCodes) {
        const CharCode* table = CharCodeNamed(code.table);
        ASSERT_NE(table, nullptr) << code.table;
        // The code page is kept as text so that CodeName serves both platforms; it must be a
        // number, or stoul throws.
        UINT codePage = static_cast<UINT>(std::stoul(code.system));
        // All 256 values are compared in both directions, so a lead byte the table lacks fails
        // just as an extra one does.
        for (int b = 0; b < 256; b++)
            EXPECT_EQ(table->nLength[b] == 2, !!IsDBCSLeadByteEx(codePage, static_cast<BYTE>(b)))
                << code.system << " byte " << b;
    }
}

#else

// A table may appear more than once: the one for big5 has to keep whole the characters of both
// systems' codes.
const CodeName kCodes[] = {{"shift_jis", "CP932"}, {"gbk", "GBK"}, {"big5", "BIG5-HKSCS"}, {"big5", "CP950"},
                           {"uhc", "CP949"},       {"euc-jp", "EUC-JP"}};

// The characters iconv decodes from the bytes, or -1 when it fails on them.
int Characters(iconv_t cd, const std::string& bytes)
{
    // The descriptor is shared by many calls, some of which fail midway, so its shift state is
    // reset before each one.
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    char out[64];
    char* in = const_cast<char*>(bytes.data());
    size_t inLeft = bytes.size();
    char* to = out;
    size_t toLeft = sizeof out;
    // A character cut short at the end counts as a failure too, so a lone lead byte gives -1 and
    // not 0.
    if (iconv(cd, &in, &inLeft, &to, &toLeft) == static_cast<size_t>(-1) || inLeft != 0)
        return -1;
    int n = 0;
    // UTF-8 continuation bytes are 10xxxxxx, so counting the other bytes counts characters: E6 9D
    // B1 adds one, for E6.
    for (char* p = out; p != to; p++)
        n += (*p & 0xC0) != 0x80;
    return n;
}

// Every character iconv decodes from a byte above 7F and the bytes after it is
// one the table keeps whole, and a byte iconv decodes alone stands alone. The
// tables hold the lead bytes of Windows' code pages, some of which iconv's
// codes leave without characters.
TEST(CharCode, CharactersAsIconvDecodesThem)
{
    for (const CodeName& code : kCodes) {
        const CharCode* table = CharCodeNamed(code.table);
        ASSERT_NE(table, nullptr) << code.table;
        iconv_t cd = iconv_open("UTF-8", code.system);
        ASSERT_NE(cd, reinterpret_cast<iconv_t>(-1)) << code.system;
        for (int lead = 0x80; lead < 0x100; lead++) {
            std::string one(1, static_cast<char>(lead));
            if (Characters(cd, one) == 1) {
                EXPECT_EQ(table->nLength[lead], 1) << code.system << " byte " << lead;
                // A byte that is a character by itself opens no longer one, so its pairs aren't
                // tried.
                continue;
            }
            for (int trail = 0; trail < 0x100; trail++) {
                std::string two = one + static_cast<char>(trail);
                // For a lead byte of three, only the second byte varies and the third stays A1, as
                // in 8F B0 A1, which keeps the loop at 256 tries.
                if (table->nLength[lead] == 3)
                    two += '\xA1';
                // Bytes that iconv refuses, or decodes to more than one character, say nothing
                // about the table and are passed over.
                if (Characters(cd, two) != 1)
                    continue;
                EXPECT_EQ(CharLength(*table, reinterpret_cast<const unsigned char*>(two.data()),
                                     static_cast<int>(two.size())),
                          static_cast<int>(two.size()))
                    << code.system << " bytes " << lead << " " << trail;
            }
        }
        iconv_close(cd);
    }
}

// The loop over kCodes builds two or three bytes at most, so the four-byte form needs a test of
// its own. Its second byte is a digit, 39 here, which no two-byte character has there, so the
// length can't be told from the lead byte alone.
TEST(CharCode, Gb18030CharactersOfFourBytes)
{
    const CharCode* table = CharCodeNamed("GB18030");
    ASSERT_NE(table, nullptr);
    iconv_t cd = iconv_open("UTF-8", "GB18030");
    ASSERT_NE(cd, reinterpret_cast<iconv_t>(-1));
    const std::string four = "\x81\x39\xEE\x39";   // U+3400
    EXPECT_EQ(Characters(cd, four), 1);
    EXPECT_EQ(CharLength(*table, reinterpret_cast<const unsigned char*>(four.data()), 4), 4);
    iconv_close(cd);
}

#endif

TEST(CharCode, NamesOfTheCodes)
{
    // These compare pointers: the aliases of a code must lead to the very same table, whatever the
    // case of their letters.
    EXPECT_EQ(CharCodeNamed("Shift_JIS"), CharCodeNamed("cp932"));
    EXPECT_EQ(CharCodeNamed("WINDOWS-31J"), CharCodeNamed("932"));
    EXPECT_EQ(CharCodeNamed("EUC-KR"), CharCodeNamed("949"));
    EXPECT_EQ(CharCodeNamed("GB18030"), CharCodeNamed("936"));
    EXPECT_NE(CharCodeNamed("big5"), nullptr);
    EXPECT_NE(CharCodeNamed("EUCJP"), nullptr);
    // Null is the answer for codes without a table here, both a code of one byte a character and
    // UTF-8, which IsUtf8Name recognises instead.
    EXPECT_EQ(CharCodeNamed("windows-1252"), nullptr);
    EXPECT_EQ(CharCodeNamed("UTF-8"), nullptr);
    EXPECT_TRUE(IsUtf8Name("utf8"));
    EXPECT_FALSE(IsUtf8Name("utf-16"));
}

// Lines through the filter in a code: only the bytes that stand alone are marks and letters.
struct FilterCase {
    const char* name;
    const char* code;
    std::string line;
    bool bAccepted;
    std::string expected;
};

// GoogleTest finds this by the argument's type and prints the name in place of the struct's raw
// bytes.
void PrintTo(const FilterCase& c, std::ostream* os) { *os << c.name; }

// In 83 41 the second byte equals 'A', and lowering it to 61 would make another character. In A4
// 40 it equals '@', which counts as markup only when it stands alone. Literals such as "\xB1" "A"
// are split because the escape would otherwise take in the A as a hex digit.
const FilterCase kFilterCases[] = {
    {"a capital after a lead byte is no letter", "shift_jis", "\x83\x41\x83\x43", true, "\x83\x41\x83\x43"},
    {"capitals that stand alone are lowered", "shift_jis", "\x83\x41 LOVE", true, "\x83\x41 love"},
    {"a small letter after a lead byte is no letter", "big5", "\xA4\x6A ABC", true, "\xA4\x6A abc"},
    {"an at sign after a lead byte is no markup", "big5", "\xA4\x40\xA4\x40", true, "\xA4\x40\xA4\x40"},
    {"an at sign that stands alone is markup", "big5", "\xA4\x40@", false, ""},
    {"a half-width katakana stands alone", "shift_jis", "\xB1" "A", true, "\xB1" "a"},
    {"a lead byte at the end stands alone", "gbk", "AB\x81", true, "ab\x81"},
};

class CodeFilterTable : public ::testing::TestWithParam<FilterCase> {};

TEST_P(CodeFilterTable, LooksAtTheBytesThatStandAlone)
{
    const FilterCase& c = GetParam();
    char line[160];
    // IsLyricLine lowers letters in place, so it gets a writable copy and the shared case stays
    // unchanged.
    std::snprintf(line, sizeof line, "%s", c.line.c_str());
    EXPECT_EQ(!!IsLyricLine(line, CharCodeNamed(c.code)), c.bAccepted);
    // For a refused line, what is left in the buffer isn't checked, and the expected text stays
    // empty.
    if (c.bAccepted) {
        EXPECT_EQ(std::string(line), c.expected);
    }
}

INSTANTIATE_TEST_SUITE_P(CharCode, CodeFilterTable, ::testing::ValuesIn(kFilterCases), CaseName());

// The scanner's lines in a code, each with its CR LF.
class CLines : public CLineSink {
public:
    std::string text;
    void PutLine(const LyricLine& line) override
    {
        // The text is taken by its length, and a piece that doesn't end its line is joined to the
        // next one.
        text.append(line.pText, static_cast<size_t>(line.nLen));
        if (line.bLineEnd)
            text += "\r\n";
    }
};

struct ScanCase {
    const char* name;
    const char* code;
    std::string input;
    std::string expected;
};

void PrintTo(const ScanCase& c, std::ostream* os) { *os << c.name; }

// A line holds 159 bytes. With 158 x's a character of two would reach 160, so it opens the next
// line whole; 157 + 3 and 156 + 4 meet the same limit. In the last case the 160th x is lost and
// the CR closes an empty line. In "a\x83/b" the slash can't be a second byte, so 83 stands alone
// and the slash breaks the line.
const ScanCase kScanCases[] = {
    {"a backslash after a lead byte is no line mark", "shift_jis", midi::Lyric("\x83\x5C\x95\x5C\r"),
     "\x83\x5C\x95\x5C\r\n"},
    {"a slash where a character is cut short is a line mark", "shift_jis", midi::Lyric("a\x83/b\r"),
     "a\x83\r\nb\r\n"},
    {"a character of two moves whole past the capacity", "big5", midi::Lyric(midi::Repeat('x', 158) + "\xB3\x5C\r"),
     midi::Repeat('x', 158) + "\r\n\xB3\x5C\r\n"},
    {"a character of three moves whole past the capacity", "euc-jp",
     midi::Lyric(midi::Repeat('x', 157) + "\x8F\xB0\xA1\r"), midi::Repeat('x', 157) + "\r\n\x8F\xB0\xA1\r\n"},
    {"a character of four moves whole past the capacity", "gb18030",
     midi::Lyric(midi::Repeat('x', 156) + "\x81\x39\xEE\x39\r"), midi::Repeat('x', 156) + "\r\n\x81\x39\xEE\x39\r\n"},
    {"ASCII after a full line is dropped as byte by byte", "gbk", midi::Lyric(midi::Repeat('x', 160) + "\r"),
     midi::Repeat('x', 159) + "\r\n\r\n"},
};

class CodeScanTable : public ::testing::TestWithParam<ScanCase> {};

TEST_P(CodeScanTable, KeepsCharactersWhole)
{
    const ScanCase& c = GetParam();
    CLines lines;
    // The table is dereferenced at once, so each case must name a code that CharCodeNamed knows.
    ScanLyrics(reinterpret_cast<const unsigned char*>(c.input.data()), c.input.size(), lines,
               ScanCode(*CharCodeNamed(c.code)));
    EXPECT_EQ(lines.text, c.expected);
}

INSTANTIATE_TEST_SUITE_P(CharCode, CodeScanTable, ::testing::ValuesIn(kScanCases), CaseName());

}  // namespace
