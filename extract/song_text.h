// A song's lyric text held whole: the scanner's lines with the offsets they
// began at, turned into the bytes of the text file (as they are, or in UTF-8)
// and of the timed-lyrics (.lrc) file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "extract/line_sink.h"
#include "extract/smf_timing.h"
#include "extract/song_code.h"

class CSongText : public CLineSink {
public:
    // Empties the text for the next song; the room stays.
    void Clear();
    void PutLine(const char* text, int len, BOOL bLineEnd, uint64_t nOffset) override;

    // All the lyric bytes, without line ends.
    const std::string& Bytes() const { return m_bytes; }

    // The text file's bytes: the lines as they are, or in UTF-8 through a
    // decoder that has begun the song.
    void MakeText(CSongDecoder* pDecoder, std::string& out);

    // The timed-lyrics file's bytes, from the song file's own bytes and the
    // text file's (as MakeText made them, with the same decoder): the "[ti:]"
    // and "[ar:]" tags of its first two "@T" lines, then each line of the text
    // after the stamp of the time of its first byte, each ended by CR LF.
    // FALSE when the song file has no times.
    BOOL MakeLrc(const unsigned char* file, size_t size, CSmfTiming& timing, CSongDecoder* pDecoder,
                 const std::string& text, std::string& out);

private:
    struct Piece {
        size_t nStart;   // in m_bytes
        size_t nLen;
        BOOL bLineEnd;
        uint64_t nOffset;
    };
    // Calls f(first piece, bytes of the whole line, CR LF or not) for each line of the text file.
    template <typename F>
    void ForEachLine(F f);

    std::string m_bytes;
    std::vector<Piece> m_pieces;
    std::string m_raw;
    std::vector<std::pair<size_t, size_t>> m_lines;   // each line's start and length in the text MakeText made
    std::vector<uint64_t> m_offsets;
    std::vector<int64_t> m_times;
};
