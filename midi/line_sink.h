// Where the lyric scanner's accepted lines go.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "base/types.h"

// Where a syllable begins: each lyric or text event (or raw run) that gave a
// line bytes gives it one syllable, from its first byte in the line.
struct SyllableMark {
    int nPos;           // in the line
    uint64_t nOffset;   // of that byte in the song file
};

// One accepted line as the scanner hands it on.
struct LyricLine {
    const char* pText;
    int nLen;
    BOOL bLineEnd;       // CR LF ends it; a fragment without continues in the next line written
    uint64_t nOffset;    // of the byte that began it; for an empty line, of the byte that ended it
    uint64_t nEndOffset; // of the last byte read for it: the one that ended it
    const SyllableMark* pSyllables;   // in order; none for an empty line
    int nSyllables;
};

class CLineSink {
public:
    virtual ~CLineSink() = default;
    virtual void PutLine(const LyricLine& line) = 0;
};

// Lines written straight to a stream, each ended by CR LF as a text file holds them.
class CStreamSink : public CLineSink {
public:
    explicit CStreamSink(FILE* out) : m_out(out) {}
    void PutLine(const LyricLine& line) override
    {
        std::fwrite(line.pText, 1, static_cast<size_t>(line.nLen), m_out);
        if (line.bLineEnd)
            std::fwrite("\r\n", 1, 2, m_out);
    }

private:
    FILE* m_out;
};

// Lines appended to a string, each ended by CR LF as a text file holds them.
class CStringSink : public CLineSink {
public:
    explicit CStringSink(std::string& text) : m_text(text) {}
    void PutLine(const LyricLine& line) override
    {
        m_text.append(line.pText, static_cast<size_t>(line.nLen));
        if (line.bLineEnd)
            m_text += "\r\n";
    }

private:
    std::string& m_text;
};
