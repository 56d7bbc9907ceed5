// The filter that decides whether a candidate lyric line is written.
#pragma once

#include "base/types.h"
#include "midi/char_code.h"

// Characters a lyric line holds; its buffer keeps one more for the NUL.
const int kLineCapacity = 159;

// Accepts or rejects one NUL-terminated line of at most kLineCapacity characters.
// A line written all in capitals is turned into small letters in place.
// In a multi-byte code, only the bytes that stand alone are looked at and
// changed: the bytes of a character of two or more are never marks or letters.
BOOL IsLyricLine(char* line, const CharCode* pCode = nullptr);
