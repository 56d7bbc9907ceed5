// The sung melody of a song: the line, a channel of one track, whose note-ons
// fall on the times of the syllables.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "extract/smf_timing.h"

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

// Appends a MelodyLine for each channel of one track's note events (in the
// track's order) against the syllables' times (ascending, at least one). The
// words are sung from the first syllable's window to `nWordsEnd`.
void ScoreLines(const SmfNote* notes, size_t nNotes, int nTrack, const int64_t* syllables, size_t nSyllables,
                int64_t nWordsEnd, std::vector<MelodyLine>& lines);

// The index in `lines` of the melody; -1 for none. The line that meets the
// most syllables, and among those that meet nearly as many (19 in 20 of its
// count), the one that sounds one note at a time, as a voice does (at most one
// note-on in 20 in a chord), then the one with the fewest notes without a
// syllable: accompaniment often plays chords on the beats the words fall on.
int ChooseMelody(const std::vector<MelodyLine>& lines, size_t nSyllables);
