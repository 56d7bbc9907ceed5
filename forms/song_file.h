// The files a song gives, and their names beside the song's.
#pragma once

#include "base/cstring.h"

// In the order they are written: its text file first, which decides whether
// the song is kept, then the timed forms (the JSON among them).
enum SongFile {
    kFileText,
    kFileLrc,
    kFileAss,
    kFileJson,
    kSongFiles
};

// Each file's extension, with its full stop.
extern const char* const kSongFileExtensions[kSongFiles];

// "song.kar" gives "song.txt" (or "song.lrc", "song.ass", "song.json"); a name without a
// full stop gives "Error.txt".
CString SongFileName(const char* song, SongFile file = kFileText);
// The same into `name`, whose room is used again.
void SetSongFileName(CString& name, const char* song, SongFile file);
