// The filter that decides whether a candidate lyric line is written.
#pragma once

#include "base/types.h"

// Characters a lyric line holds; its buffer keeps one more for the NUL.
const int kLineCapacity = 159;

// Accepts or rejects one NUL-terminated line of at most kLineCapacity characters.
// A line written all in capitals is turned into small letters in place.
BOOL IsLyricLine(char* line);
