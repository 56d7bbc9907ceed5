// The names of a song's files.
#include "forms/song_file.h"

#include <cstring>

const char* const kSongFileExtensions[kSongFiles] = {".txt", ".lrc", ".ass", ".json"};

CString SongFileName(const char* song, SongFile file)
{
    CString name;
    SetSongFileName(name, song, file);
    return name;
}

// The name up to its last full stop, then the extension.
void SetSongFileName(CString& name, const char* song, SongFile file)
{
    name.Empty();
    const char* dot = std::strrchr(song, '.');
    if (!dot)
        name += "Error";
    for (const char* p = song; dot && p < dot; p++)
        name += *p;
    name += kSongFileExtensions[file];
}
