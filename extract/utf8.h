// UTF-8 structure: validity of a text and characters cut at a line's end.
#pragma once

#include <cstddef>

#include "base/types.h"

// TRUE when the bytes are well-formed UTF-8 throughout (no overlong forms,
// no surrogates, nothing above U+10FFFF).
BOOL IsValidUtf8(const char* bytes, size_t n);

// How many bytes at the end of `line` begin a UTF-8 character that still
// lacks continuation bytes; 0 when the line ends between characters.
int Utf8OpenTail(const char* line, int len);

// TRUE for a byte that continues a UTF-8 character (10xxxxxx).
inline BOOL IsUtf8Continuation(int c)
{
    return (c & 0xC0) == 0x80;
}
