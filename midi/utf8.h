// UTF-8 structure: validity of a text and characters cut at a line's end.
#pragma once

#include <cstddef>

#include "base/types.h"

// TRUE for a byte that continues a UTF-8 character (10xxxxxx).
inline BOOL IsUtf8Continuation(int c)
{
    return (c & 0xC0) == 0x80;
}

// The length (1 to 4) of the well-formed UTF-8 character at `p`, of at most
// `n` bytes (at least one); 0 where none begins: overlong forms, surrogates
// and code points above U+10FFFF begin none. Inline: the writers call it for
// every letter outside ASCII.
inline size_t Utf8CharLength(const unsigned char* p, size_t n)
{
    const unsigned c = p[0];
    if (c < 0x80)
        return 1;
    size_t len;
    unsigned lo = 0x80;
    unsigned hi = 0xBF;
    if (c >= 0xC2 && c <= 0xDF) {
        len = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
        len = 3;
        lo = c == 0xE0 ? 0xA0 : 0x80;   // no overlong forms
        hi = c == 0xED ? 0x9F : 0xBF;   // no surrogates
    } else if (c >= 0xF0 && c <= 0xF4) {
        len = 4;
        lo = c == 0xF0 ? 0x90 : 0x80;
        hi = c == 0xF4 ? 0x8F : 0xBF;   // nothing above U+10FFFF
    } else {
        return 0;
    }
    if (n < len || p[1] < lo || p[1] > hi)
        return 0;
    for (size_t i = 2; i < len; i++)
        if (!IsUtf8Continuation(p[i]))
            return 0;
    return len;
}

// The code point of the well-formed UTF-8 character of `len` bytes at `p`
// (as Utf8CharLength measured it).
inline unsigned Utf8CodePoint(const unsigned char* p, size_t len)
{
    static const unsigned char kLeadBits[] = {0, 0x7F, 0x1F, 0x0F, 0x07};
    unsigned c = p[0] & kLeadBits[len];
    for (size_t k = 1; k < len; k++)
        c = (c << 6) | (p[k] & 0x3F);
    return c;
}

// TRUE when the bytes are well-formed UTF-8 throughout.
BOOL IsValidUtf8(const char* bytes, size_t n);

// How many bytes at the end of `line` begin a UTF-8 character that still
// lacks continuation bytes; 0 when the line ends between characters.
int Utf8OpenTail(const char* line, int len);
