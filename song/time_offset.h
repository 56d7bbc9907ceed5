// A time offset in seconds, as the user types it: "-0.25", "1.5", "+2", "0,5".
#pragma once

#include <cstdint>

#include "base/types.h"

// The most an offset may move a stamp: a day.
const int64_t kMaxOffset = 86400LL * 1000000;

// Reads a decimal number of seconds (an optional sign, digits, and a full
// stop or comma with more digits) into microseconds, rounded to the nearest.
// FALSE for anything else, and beyond kMaxOffset either way.
BOOL ParseOffset(const char* text, int64_t* pUs);
