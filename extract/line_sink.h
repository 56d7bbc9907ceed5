// Where the lyric scanner's accepted lines go.
#pragma once

#include <cstdint>
#include <cstdio>

#include "base/types.h"

class CLineSink {
public:
    virtual ~CLineSink() = default;
    // One accepted line: its bytes, whether CR LF ends it (a fragment without
    // one continues in the next line written), and the offset in the song file
    // of the byte that began it (for an empty line, of the byte that ended it).
    virtual void PutLine(const char* text, int len, BOOL bLineEnd, uint64_t nOffset) = 0;
};

// Lines written straight to a stream, each ended by CR LF as a text file holds them.
class CStreamSink : public CLineSink {
public:
    explicit CStreamSink(FILE* out) : m_out(out) {}
    void PutLine(const char* text, int len, BOOL bLineEnd, uint64_t) override
    {
        std::fwrite(text, 1, static_cast<size_t>(len), m_out);
        if (bLineEnd)
            std::fwrite("\r\n", 1, 2, m_out);
    }

private:
    FILE* m_out;
};
