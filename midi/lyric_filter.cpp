// Line filter: rejects markup, copyright notices and track labels; lowers shouting.
#include "midi/lyric_filter.h"

#include <cstring>

namespace {

const char kRightsNotice[] = "All rights reserved";
const int kRightsLen = sizeof kRightsNotice - 1;
const char kMasked = '\x80';

// Letter case is ASCII only: accented Windows-1252 letters are never changed.
char AsciiUpper(char c)
{
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

char AsciiLower(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

BOOL HasMarkup(const char* line)
{
    return std::strpbrk(line, "#$%*+<>@") != nullptr;
}

BOOL OpensWithRightsNotice(const char* line, int len)
{
    if (len < kRightsLen)
        return FALSE;
    char head[kRightsLen + 1];
    std::memcpy(head, line, kRightsLen);
    head[kRightsLen] = '\0';
    for (int i = 0; i < kRightsLen; i++)
        if (AsciiUpper(head[i]) != AsciiUpper(kRightsNotice[i]))
            return FALSE;
    return TRUE;
}

BOOL IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Channel and instrument labels such as "CH1", "ch.", "ROL5" that some files carry as text.
BOOL IsTrackLabel(const char* upper, int len)
{
    if (len >= 3 && upper[0] == 'C' && upper[1] == 'H'
        && (IsDigit(upper[2]) || upper[2] == ' ' || upper[2] == '.'))
        return TRUE;
    return len >= 4 && upper[0] == 'R' && upper[1] == 'O' && upper[2] == 'L' && IsDigit(upper[3]);
}

// The rules on a line of one byte a character.
BOOL IsSingleByteLyricLine(char* line)
{
    if (HasMarkup(line))
        return FALSE;
    int len = static_cast<int>(std::strlen(line));
    if (len > kLineCapacity)
        len = kLineCapacity;
    if (OpensWithRightsNotice(line, len))
        return FALSE;
    if (line[0] == '?')
        return FALSE;

    char upper[kLineCapacity + 1];
    BOOL bHasSmall = FALSE;
    for (int i = 0; i < len; i++) {
        upper[i] = AsciiUpper(line[i]);
        if (upper[i] != line[i])
            bHasSmall = TRUE;
    }
    upper[len] = '\0';

    if (IsTrackLabel(upper, len))
        return FALSE;
    if (!bHasSmall)
        for (int i = 0; i < len; i++)
            line[i] = AsciiLower(line[i]);
    return TRUE;
}

// The same rules on the bytes of the line that stand alone: the bytes of a
// character of more than one byte are masked with 80, which no rule looks at,
// and only the bytes that stand alone are lowered.
BOOL IsMultiByteLyricLine(const CharCode& code, char* line)
{
    int len = static_cast<int>(std::strlen(line));
    if (len > kLineCapacity)
        len = kLineCapacity;
    char masked[kLineCapacity + 1];
    const unsigned char* p = reinterpret_cast<const unsigned char*>(line);
    for (int i = 0; i < len;) {
        int n = CharLength(code, p + i, len - i);
        std::memset(masked + i, n == 1 ? line[i] : kMasked, static_cast<size_t>(n));
        i += n;
    }
    masked[len] = '\0';
    if (!IsSingleByteLyricLine(masked))
        return FALSE;
    for (int i = 0; i < len; i++)
        if (masked[i] != kMasked)
            line[i] = masked[i];
    return TRUE;
}

}  // namespace

BOOL IsLyricLine(char* line, const CharCode* pCode)
{
    return pCode ? IsMultiByteLyricLine(*pCode, line) : IsSingleByteLyricLine(line);
}
