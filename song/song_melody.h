// A timed song's melody found among its tracks, and its notes paired with the
// syllables.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "midi/smf_timing.h"
#include "song/melody_finder.h"
#include "song/note_pairing.h"
#include "song/timed_lyrics.h"

class CSongMelody {
public:
    // Finds the melody of the file that `timing` timed last (`file` as it was
    // given) for the times `found` of the syllables sung at their own times,
    // and pairs it with all the syllables, `limits` as PairNotes takes them
    // (both ascending, `found` among `syllables`). One object serves many
    // songs; its arrays keep their room.
    void Pair(const unsigned char* file, const CSmfTiming& timing, const int64_t* found, size_t nFound,
              const int64_t* syllables, const int64_t* limits, size_t nSyllables);

    int Track() const { return m_nTrack; }       // -1 when no melody was found
    int Channel() const { return m_nChannel; }
    const std::vector<TimedNote>& Notes() const { return m_notes; }
    // One per syllable given, when a melody was found; none else.
    const std::vector<SyllableNotes>& Syllables() const { return m_syllables; }

private:
    struct ReadTrack {
        size_t nTrack;   // in timing.Tracks()
        size_t nFirst;   // its events in m_events
        size_t nCount;
        int64_t nEnd;
    };

    // Sets m_nTrack, m_nChannel and m_notes.
    void Find(const unsigned char* file, const CSmfTiming& timing, const int64_t* syllables, size_t nSyllables,
              int64_t nWordsEnd);

    int m_nTrack = -1;
    int m_nChannel = -1;
    std::vector<SmfNote> m_events;
    std::vector<ReadTrack> m_read;
    std::vector<size_t> m_tracks;    // in timing.Tracks(), in the order they are read
    std::vector<MelodyLine> m_lines;
    CLineScore m_score;
    std::vector<TimedNote> m_notes;
    std::vector<SyllableNotes> m_syllables;
};
