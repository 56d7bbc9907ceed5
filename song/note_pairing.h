// The melody's notes, and which of them each syllable is sung on.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "midi/smf_timing.h"
#include "song/timed_lyrics.h"

// The notes of one channel of a track's note events (in the track's order).
// A note-on starts a note and the next note-off of its key (or note-on of
// velocity 0) ends it; a note-on of a key that sounds ends the note before it,
// so that a note-off at that very time, written after the note-on, still ends
// the earlier one. A note-off with no note to end is passed over. A note never
// ended ends at the line's next note-on, or else at `nTrackEnd`.
void MakeNotes(const SmfNote* events, size_t nEvents, int nChannel, int64_t nTrackEnd, std::vector<TimedNote>& notes);

// The notes a syllable is sung on: nCount of them from nFirst; nEnd its end.
struct SyllableNotes {
    size_t nFirst;
    size_t nCount;   // 0 for a syllable without a note of its own; nEnd is then -1
    int64_t nEnd;
};

// Pairs each syllable (times ascending) with its notes (starts ascending). Its
// first note is the next that starts within kNoteWindow of it; its further
// notes are those that follow before the next syllable's window and before
// its `limits` entry. It ends when its notes have ended, but never after the
// next syllable starts nor before it starts itself. Syllables at one time
// (a word and the space after it, each an event of its own) are sung on the
// same notes, up to the first of their limits; all but the last of them end
// as they begin, where the next starts.
void PairNotes(const std::vector<TimedNote>& notes, const int64_t* syllables, const int64_t* limits,
               size_t nSyllables, std::vector<SyllableNotes>& out);
