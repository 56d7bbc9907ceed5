// Where the lyric scanner's accepted lines go.
#pragma once

#include <cstdint>

#include "base/types.h"

class CLineSink {
public:
    virtual ~CLineSink() = default;
    // One accepted line: its bytes, whether CR LF ends it (a fragment without
    // one continues in the next line written), and the offset in the song file
    // of the byte that began it (for an empty line, of the byte that ended it).
    virtual void PutLine(const char* text, int len, BOOL bLineEnd, uint64_t nOffset) = 0;
};
