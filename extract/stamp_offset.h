// The offset that moves every stamp of the timed lyrics and the karaoke
// subtitles, as the user writes it: the command line's --offset and the
// window's "Anticipo (secondi)" read it with this one check.
#pragma once

#include "base/types.h"

// The largest offset either way, in milliseconds: an hour, longer than any song.
const long kMaxOffsetMs = 3600L * 1000;

// Reads seconds such as "1.5", "-0.25", "+2" or "0,75" (the decimal comma of
// an Italian keyboard): an optional sign, digits, and at most three decimals
// after a full stop or a comma, nothing before or after. TRUE with the value
// in milliseconds in *pnMs; FALSE, leaving *pnMs alone, for any other text or
// a value beyond kMaxOffsetMs either way.
BOOL ParseOffset(const char* text, long* pnMs);
