// A song's title and artist, read from its "@T" lines (or XF song line) as
// karaoke files write them, and from its file's name where they say nothing.
// The .lrc tags, the .ass title, the JSON and the UltraStar names all take
// these.
#pragma once

#include <cstddef>
#include <string>

struct SongNames {
    std::string strTitle;    // UTF-8; empty when nothing names it
    std::string strArtist;
};

// A title line's bytes as a name's text: control characters dropped, spaces
// trimmed at both ends.
std::string TitleLineValue(const char* bytes, size_t n);

// The names of a song whose karaoke file gives `lines` (its "@T" lines in
// file order, in UTF-8; for a Yamaha XF song, its song's name and its
// performer) and whose file is `fileName` (a path or a name, in UTF-8).
//
// By karaoke convention the first line is the title and the next the
// artist; lines that credit the file's makers are skipped: a sequencer, a
// "kar by", "lyrics entered by", copyrights, e-mail addresses, web
// addresses, dates, "Words & music: ..." and notes in brackets. A line may
// label its names ("Artist: ...", "Title: ...", "by ..." for the artist
// after a title), or hold both, parted by a dash, "**" or a wide gap, where
// no line after it names the artist or the file's name gives one of them as
// the artist: its title comes first unless the file's name says otherwise.
// An empty line holds its place.
//
// The file's name, underscores read as spaces, gives "Artist - Title" (or
// "ARTIST Title", the artist in capitals and the title not) where the song
// names neither, the artist where the song names only its title, and the
// order where the song names its artist first.
SongNames ReadSongNames(const std::string* lines, size_t nLines, const std::string& fileName);

// The title that a file's name gives on its own: without its folder, its
// extension and notes such as "(Karaoke)", underscores read as spaces.
std::string FileNameTitle(const std::string& fileName);
