// The filter that decides whether a candidate lyric line is written.
#pragma once

#include "platform/types.h"

// Accepts or rejects one NUL-terminated line of at most 159 characters.
// A line written all in capitals is turned into small letters in place.
BOOL IsLyricLine(char* line);
