// Text codes on Windows (implements charset.h): code pages through
// MultiByteToWideChar. Windows has no detector of its own here, so a text's
// code is never guessed and the caller takes Windows-1252.
#include "platform/charset.h"

#include <windows.h>

#include <cstdlib>
#include <cstring>
#include <vector>

namespace charset {

const char kWindows1252[] = "1252";

namespace {

struct NamedCodePage {
    const char* name;
    UINT codePage;
};

// Common names of code pages, as iconv and the web spell them.
const NamedCodePage kNamedCodePages[] = {
    {"utf-8", CP_UTF8},        {"utf8", CP_UTF8},           {"shift_jis", 932},      {"shift-jis", 932},
    {"sjis", 932},             {"gbk", 936},                {"gb2312", 936},         {"big5", 950},
    {"euc-kr", 949},           {"uhc", 949},                {"euc-jp", 20932},       {"koi8-r", 20866},
    {"koi8-u", 21866},         {"us-ascii", 20127},         {"ascii", 20127},        {"gb18030", 54936},
    {"latin1", 28591},         {"macintosh", 10000},        {"mac-cyrillic", 10007}, {"tis-620", 874},
};

const char kReplacement[] = "\xEF\xBF\xBD";   // U+FFFD in UTF-8

BOOL SameAscii(const char* a, const char* b)
{
    for (; *a && *b; a++, b++) {
        char x = (*a >= 'A' && *a <= 'Z') ? static_cast<char>(*a - 'A' + 'a') : *a;
        if (x != *b)
            return FALSE;
    }
    return *a == *b;
}

// A run of decimal digits and nothing else, as a code page number; 0 for anything else.
UINT NumberAfter(const char* text)
{
    if (*text < '0' || *text > '9')
        return 0;
    char* end = nullptr;
    unsigned long n = std::strtoul(text, &end, 10);
    return (*end == '\0' && n <= 65535) ? static_cast<UINT>(n) : 0;
}

UINT PrefixedNumber(const char* code, const char* prefix)
{
    size_t len = std::strlen(prefix);
    for (size_t i = 0; i < len; i++) {
        char c = code[i];
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i])
            return 0;
    }
    return NumberAfter(code + len);
}

UINT CodePageOf(const char* code)
{
    if (UINT n = NumberAfter(code))
        return n;
    const char* const prefixes[] = {"windows-", "cp", "ibm"};
    for (const char* prefix : prefixes)
        if (UINT n = PrefixedNumber(code, prefix))
            return n;
    if (UINT n = PrefixedNumber(code, "iso-8859-"))
        return n <= 16 ? 28590 + n : 0;
    for (const NamedCodePage& named : kNamedCodePages)
        if (SameAscii(code, named.name))
            return named.codePage;
    return 0;
}

void AppendUtf8(const wchar_t* wide, int nWide, std::string& out)
{
    if (nWide <= 0)
        return;
    int nBytes = WideCharToMultiByte(CP_UTF8, 0, wide, nWide, nullptr, 0, nullptr, nullptr);
    size_t used = out.size();
    out.resize(used + static_cast<size_t>(nBytes));
    WideCharToMultiByte(CP_UTF8, 0, wide, nWide, &out[used], nBytes, nullptr, nullptr);
}

}  // namespace

CDecoder::~CDecoder()
{
    Close();
}

void CDecoder::Close()
{
    m_bOpen = FALSE;
}

BOOL CDecoder::Open(const char* code)
{
    UINT codePage = CodePageOf(code);
    if (codePage == 0 || !IsValidCodePage(codePage))
        return FALSE;
    m_handle = codePage;
    m_bOpen = TRUE;
    return TRUE;
}

// Only the bytes as they are: a code page is decoded by the system alone.
BOOL CDecoder::IsByteWise() const
{
    return !m_bOpen;
}

size_t CDecoder::DecodedLength(const char*, size_t n) const
{
    return n;
}

BOOL CDecoder::Decode(const char* bytes, size_t n, std::string& out)
{
    if (!m_bOpen) {
        out.append(bytes, n);
        return FALSE;
    }
    if (n == 0)
        return TRUE;
    UINT codePage = static_cast<UINT>(m_handle);
    int nIn = static_cast<int>(n);
    std::vector<wchar_t> wide(n + 1);
    int nWide = MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, bytes, nIn, wide.data(), nIn + 1);
    if (nWide > 0) {
        AppendUtf8(wide.data(), nWide, out);
        return TRUE;
    }
    // Some byte is not valid in the code: decode the text a character at a
    // time, each invalid byte becoming U+FFFD.
    BOOL bClean = TRUE;
    size_t pos = 0;
    while (pos < n) {
        size_t len = IsDBCSLeadByteEx(codePage, static_cast<BYTE>(bytes[pos])) && pos + 1 < n ? 2 : 1;
        if (codePage == CP_UTF8) {
            // UTF-8 characters are up to four bytes: try the longest that decodes.
            len = 0;
            for (size_t k = 4; k >= 1 && len == 0; k--)
                if (pos + k <= n && MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, bytes + pos, static_cast<int>(k),
                                                        wide.data(), 2) > 0)
                    len = k;
        }
        int nChar = len == 0 ? 0
                             : MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, bytes + pos, static_cast<int>(len),
                                                   wide.data(), 2);
        if (nChar > 0) {
            AppendUtf8(wide.data(), nChar, out);
            pos += len;
        } else {
            out += kReplacement;
            bClean = FALSE;
            pos++;
        }
    }
    return bClean;
}

// Windows has no detector: the guess is left to the words' own bytes.
CDetector::CDetector() = default;

CDetector::~CDetector() = default;

std::string CDetector::Detect(const char*, size_t)
{
    return std::string();
}

}  // namespace charset
