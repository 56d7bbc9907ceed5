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
#include "midi/lyric_scanner.h"
#include "midi/smf_timing.h"
#include "song/song_code.h"
#include "song/singer_finder.h"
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

    // Reads, after the text's lines, the words of the tracks that the scan
    // left (it stops at the end of a track once the text is long enough),
    // `chars` as the text was read: a duet may give each voice a track. They
    // are not in the text file; the timed forms keep them only where they are
    // voices of their own (FindTrackVoices).
    void ReadLaterTracks(const unsigned char* file, size_t size, ScanChars chars);

    // Times every line and syllable from the song file's own bytes, finds
    // the singers, and pairs the syllables with the notes of each one's
    // melody. FALSE when the song file has no times.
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
        size_t nFirstNote;   // in the notes of the song (Notes())
        size_t nNotes;
        int nTrack;          // of its event, in file order
        int64_t nOwnTime;    // its event's, as TimeOffsets gave it before holding words back
        SingerSet nSingers;
    };
    struct LineTimes {
        size_t nFirstPiece;
        size_t nLastPiece;
        size_t nFirst;     // its syllables in m_syllables
        size_t nCount;
        int64_t nStart;
        int64_t nEnd;
        size_t nEndTime;      // the time of the byte that ended it, in m_times
        int nVoice;           // its word track's voice (FindTrackVoices); -1 for none
        SingerSet nSingers;   // 0 until the singers are found
        BOOL bShared;         // another voice's line of the same words at its time holds it
    };
    // Calls f(first piece, last piece) for each line of the text file:
    // fragments without CR LF continue their line in the next piece.
    template <typename F>
    void ForEachLine(F f) const;
    // Times the lines of every piece; FALSE when the file has no times.
    BOOL TimePieces(const unsigned char* file, size_t size, CSmfTiming& timing);
    // Whether the later tracks' words hold a voice of their own (song_text_singers.cpp); else they are let go.
    BOOL KeepLaterTracks();
    // Gives each sung syllable its notes and its end, and each line whose last
    // syllable has notes the end of them.
    void PairWithMelody(const unsigned char* file, const CSmfTiming& timing);
    // A line's start and end from the times of its syllables and of the byte
    // that ended it, before the next line bounds it.
    void TimeLine(LineTimes& line, int64_t ended);
    // Bounds each line of `voice` (-1: every line) by the next sung line of it.
    void BoundByNextLines(int voice);

    // The singers (song_text_singers.cpp). Finds the voices of the word
    // tracks, else the singers that marks or XF cue points name, before the
    // melodies are found; FALSE when there are none, and the song has one
    // singer or a lead with backing vocals.
    BOOL FindSingers(const unsigned char* file, size_t size, const CSmfTiming& timing);
    // The voices of the word tracks, in m_voices when two or more.
    size_t FindVoices();
    // Each voice's lines at their own times, and a line that two voices
    // sing at one time held by the first.
    void TimeVoices(const CSmfTiming& timing);
    void ShareLines();
    // The marks of the words, or else the XF cue points of the word tracks,
    // one per sung syllable; FALSE when there are none.
    BOOL ReadMarks(const unsigned char* file, size_t size, const CSmfTiming& timing);
    // The backing vocals of a song of one voice: runs in parentheses sung
    // over the lead's held notes, as a second singer. FALSE when there are none.
    BOOL FindBacking();
    // The lead first, and each line's singers those of its syllables.
    void OrderSingers();
    // Pairs each singer's syllables with the notes of a melody found for them.
    void PairSingers(const unsigned char* file, const CSmfTiming& timing);
    const std::vector<TimedNote>& Notes() const { return m_singers.size() > 1 ? m_notes : m_melody.Notes(); }
    static void JoinSyllable(TimedSyllable& into, const Syllable& s);
    // Appends the syllable starts of a line of `text` (the line's bytes from
    // `lineStart` decoded whole) that fall between its characters.
    void MapSyllables(const LineTimes& line, const char* lineStart, CSongDecoder* pDecoder, const std::string& text,
                      size_t nText, TimedLyrics& out);

    std::string m_bytes;
    std::vector<Piece> m_pieces;
    uint64_t m_nBase = 0;       // added to the offsets of the lines put: where a later scan began
    size_t m_nTextPieces = 0;   // the pieces, syllables and bytes of the text, before the later tracks'
    size_t m_nTextSyllables = 0;
    size_t m_nTextBytes = 0;
    BOOL m_bTextLineEnd = FALSE;   // the text's last piece ended its line
    std::vector<Syllable> m_syllables;
    std::vector<LineTimes> m_lineTimes;
    std::vector<uint64_t> m_offsets;
    std::vector<int64_t> m_times;
    std::vector<int64_t> m_sungTimes;    // of the syllables of the lines that are sung, in turn
    std::vector<int64_t> m_ownTimes;     // of those, the ones sung at their own times
    std::vector<int64_t> m_sungLimits;
    CSongMelody m_melody;
    std::vector<TimedSinger> m_singers;   // of the song timed last
    std::vector<TimedNote> m_notes;       // every singer's melody, one after another, when they are several
    std::vector<size_t> m_sungSyllables;  // in m_syllables, those of m_sungTimes
    std::vector<SingerMark> m_marks;      // one per sung syllable
    std::vector<SingerSet> m_sets;
    std::vector<int> m_tracks;
    std::vector<int64_t> m_trackTimes;
    std::vector<size_t> m_syllableStarts;   // in m_bytes, of the sung syllables in turn
    std::vector<size_t> m_syllableEnds;
    std::vector<int> m_voices;
    std::vector<uint64_t> m_cueOffsets;
    std::vector<SingerMark> m_cueMarks;
    std::vector<int64_t> m_cueTimes;
    CSmfTiming m_cueTiming;               // times the XF cue points
    std::vector<size_t> m_order;          // the lines in the order they are written out
    std::string m_scratch;
    std::vector<size_t> m_starts;   // of one line's syllables, decoded one by one
};
