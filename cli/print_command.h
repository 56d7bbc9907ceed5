// versaro-cli --print: the lyric text of files, on standard output.
#pragma once

#include "forms/song_options.h"

// Writes, for each file in turn, exactly the bytes its text file would hold,
// or its text in UTF-8 or its timed lyrics, as the options ask.
// Returns the exit status: 0, or 1 when a file could not be opened or read,
// or standard output could not be written.
int PrintLyrics(int nFiles, char** files, const SongOptions& options);
