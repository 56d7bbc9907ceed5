// A timed song's syllables and melody as the notes of an UltraStar song.
#pragma once

#include "forms/ultrastar_format.h"
#include "song/timed_lyrics.h"

// Fills song.notes from the syllables and the notes they are sung on, on the
// song's own clock (no offset): a syllable's first note carries its text and
// its further notes, a melisma, none; the last note of a line ends a phrase.
// A syllable without a note of its own is sung on a neighbour's: its text
// goes before the next syllable's of its line, or after the line's last one.
// The title, artist and audio are left as they are. FALSE, and no notes,
// when the song has no melody or no syllable sung on one. A song of several
// singers gives a part to each who has notes, and song.singers their names:
// the song's own, else `singerName` (in the user's language, with a %d for
// the singer's number) formatted.
bool MakeUltraStarNotes(const TimedLyrics& timed, const char* singerName, UltraStarSong& song);

// TRUE when the song's melody carries its words: at least half of its
// syllables that are not blank have notes of their own, as the melody
// finder asks of each line it matches, and at least kMinSungSyllables do.
// A song of a few notes that happen to meet a word or two, such as a
// track's name, is no song to sing.
const size_t kMinSungSyllables = 10;
bool MelodyCarriesWords(const TimedLyrics& timed);
