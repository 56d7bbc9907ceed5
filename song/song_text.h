// A song's lyric text held whole: the scanner's lines with the offsets of their
// syllables, turned into the bytes of the text file (as they are, or in UTF-8)
// and, once timed, into the lines that the timed forms are written from.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "midi/line_sink.h"
#include "midi/smf_timing.h"
#include "song/song_code.h"
#include "song/song_melody.h"
#include "song/timed_lyrics.h"

// A line's last syllable without a note of its own stops at the next sung
// line, or at the lyric event that ended the line when that came later than
// the syllable; never more than this long after it began. A line's last note
// is often held, but how long is known only to the melody, and a pause before
// the next verse is no part of it. A syllable sung on notes ends with them.
const int64_t kMaxLastSyllable = 1500000;

class CSongText : public CLineSink {
public:
    // Empties the text for the next song; the room stays.
    void Clear();
    void PutLine(const LyricLine& line) override;

    // All the lyric bytes, without line ends.
    const std::string& Bytes() const { return m_bytes; }

    // The text file's bytes: the lines as they are, or in UTF-8 through a
    // decoder that has begun the song.
    void MakeText(CSongDecoder* pDecoder, std::string& out);

    // Times every line and syllable from the song file's own bytes, and pairs
    // the syllables with the notes of the melody. FALSE when the song file has
    // no times.
    BOOL TimeLines(const unsigned char* file, size_t size, CSmfTiming& timing);

    // The lines timed last, in the code of the text that MakeText makes with
    // the same decoder (null: the bytes as they are), and the song's title and
    // artist as ReadSongNames reads them from its "@T" lines, or its XF song
    // line, and `fileName` (`file` and `timing` as they were given to
    // TimeLines). The syllables of a line are exactly its text; a line of
    // spaces alone has none, as an empty line.
    void MakeTimedLyrics(const unsigned char* file, const CSmfTiming& timing, CSongDecoder* pDecoder,
                         const char* fileName, TimedLyrics& out);

private:
    struct Piece {
        size_t nStart;   // in m_bytes
        size_t nLen;
        BOOL bLineEnd;
        uint64_t nOffset;
        uint64_t nEndOffset;
        size_t nFirst;   // its syllables in m_syllables
        size_t nCount;
    };
    struct Syllable {
        size_t nByte;      // in m_bytes
        uint64_t nOffset;  // in the song file
        int64_t nTime;
        BOOL bOwnTime;     // nTime is its event's, not held back to the words before it
        int64_t nEnd;
        size_t nFirstNote;   // in m_melody.Notes()
        size_t nNotes;
    };
    struct LineTimes {
        size_t nFirstPiece;
        size_t nLastPiece;
        size_t nFirst;     // its syllables in m_syllables
        size_t nCount;
        int64_t nStart;
        int64_t nEnd;
    };
    // Calls f(first piece, last piece) for each line of the text file:
    // fragments without CR LF continue their line in the next piece.
    template <typename F>
    void ForEachLine(F f) const;
    // Gives each sung syllable its notes and its end, and each line whose last
    // syllable has notes the end of them.
    void PairWithMelody(const unsigned char* file, const CSmfTiming& timing);
    static void JoinSyllable(TimedSyllable& into, const Syllable& s);
    // Appends the syllable starts of a line of `text` (the line's bytes from
    // `lineStart` decoded whole) that fall between its characters.
    void MapSyllables(const LineTimes& line, const char* lineStart, CSongDecoder* pDecoder, const std::string& text,
                      size_t nText, TimedLyrics& out);

    std::string m_bytes;
    std::vector<Piece> m_pieces;
    std::vector<Syllable> m_syllables;
    std::vector<LineTimes> m_lineTimes;
    std::vector<uint64_t> m_offsets;
    std::vector<int64_t> m_times;
    std::vector<int64_t> m_sungTimes;    // of the syllables of the lines that are sung, in turn
    std::vector<int64_t> m_ownTimes;     // of those, the ones sung at their own times
    std::vector<int64_t> m_sungLimits;
    CSongMelody m_melody;
    std::string m_scratch;
    std::vector<size_t> m_starts;   // of one line's syllables, decoded one by one
};
