// The sung melody of a song: the line, a channel of one track, whose note-ons
// fall on the times of the syllables.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "midi/smf_timing.h"

// A note-on this close to a syllable, before or after, is sung on it.
const int64_t kNoteWindow = 30000;

// A line with no note-on within kNoteWindow of half the syllables is not the
// melody. A voice line meets nine syllables in ten or more; an accompaniment
// playing n notes a second meets about 1 - e^(-0.06 n) of them by chance, a
// third at 7 notes a second; below half, most pairs would be chance.
const int kMinMelodyPercent = 50;

// How one line meets the syllables.
struct MelodyLine {
    int nTrack;
    int nChannel;
    size_t nMatched;      // syllables with a note-on of the line within kNoteWindow
    size_t nNoteOns;      // its note-ons while the words are sung
    size_t nUnsung;       // of those, the ones with no syllable within kNoteWindow
    size_t nChordNotes;   // of those, the ones at the time of the line's note-on before them
};

// How the lines of one track, a line a channel, meet the syllables, scored
// as the track's note events are read, in pieces in the track's order.
class CLineScore {
public:
    // Starts a track against the syllables' times (ascending, at least one),
    // which stay the caller's. The words are sung from the first syllable's
    // window to `nWordsEnd`.
    void Begin(int nTrack, const int64_t* syllables, size_t nSyllables, int64_t nWordsEnd);
    // Scores the track's next note events.
    void Add(const SmfNote* notes, size_t nNotes);
    // The most syllables a line of the track meets so far.
    size_t MostMet() const;
    // The most that a line of the track can meet in the end, when no note
    // still to come can meet any of the first `nPassed` syllables.
    size_t MostReachable(size_t nPassed) const;
    // Appends a MelodyLine for each channel that has note-ons.
    void AppendLines(std::vector<MelodyLine>& lines) const;

private:
    struct Channel {
        BOOL bNotes;
        size_t nNext;       // the first syllable not yet behind the window of its note-ons
        size_t nUnmet;      // the first syllable not yet met
        int64_t nLastOn;
        MelodyLine line;
    };
    Channel m_channels[16];
    const int64_t* m_pSyllables = nullptr;
    size_t m_nSyllables = 0;
    int64_t m_nWordsStart = 0;
    int64_t m_nWordsEnd = 0;
};

// The index in `lines` of the melody; -1 for none. The line that meets the
// most syllables, and among those that meet nearly as many (19 in 20 of its
// count), the one that sounds one note at a time, as a voice does (at most one
// note-on in 20 in a chord), then the one with the fewest notes without a
// syllable: accompaniment often plays chords on the beats the words fall on.
// Among lines alike in all of these, the first.
int ChooseMelody(const std::vector<MelodyLine>& lines, size_t nSyllables);

// Whether ChooseMelody can choose a line that meets at most `nMost` of the
// syllables, beside a line that meets `nMet`: only if it meets nearly as many
// as the best line, which meets half of them.
BOOL MayBeChosen(size_t nMost, size_t nMet, size_t nSyllables);
