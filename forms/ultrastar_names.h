// The names of an UltraStar song: the artist and title its .txt shows, and
// "<Artist> - <Title>", the name of its folder and files, made one that
// Windows, FAT and exFAT all take, and distinct from the run's other songs.
#pragma once

#include <string>
#include <unordered_set>

struct UltraStarNames {
    std::string strArtist;   // UTF-8, never empty: the games refuse a song without both
    std::string strTitle;
    std::string strFolder;   // the folder's name, and its files' before ".txt" and ".ogg"
};

// The names of a song whose title and artist are `title` and `artist` (as
// ReadSongNames reads them, UTF-8, either may be empty): a song without a
// title takes its file's name for one (FileNameTitle), and an artist still
// unknown is `unknownArtist`, a word in the user's language that the caller
// chooses.
UltraStarNames MakeUltraStarNames(const std::string& title, const std::string& artist, const std::string& fileName,
                                  const std::string& unknownArtist);

// The longest folder name, in UTF-16 code units as Windows counts them. A
// song's .txt lies at DIR/<name>/<name>.txt, so the name comes twice in its
// path: 100 keeps that path within Windows' 260 characters for a DIR of up
// to 50, well inside the 255 that FAT and exFAT allow a name.
const size_t kMaxFolderUnits = 100;

// The longest folder name in UTF-8 bytes: its files add ".txt" and ".ogg",
// and Linux's file systems hold names of 255 bytes at most, where 100 UTF-16
// units of CJK letters take 300.
const size_t kMaxFolderBytes = 255 - 4;

// A name that Windows, FAT and exFAT take: the characters they reserve
// (< > : " / \ | ? *) and bytes that are no UTF-8 become '_', control
// characters spaces; spaces are trimmed at both ends and dots at the end,
// which Windows drops; a device name (CON, NUL, COM1, ... before any dot)
// gets a '_' in front, and so does a name that this program gives its own
// temporary files and folders (temp_name.h), which a later run would take
// for a left-over; at most `maxUnits` UTF-16 code units and kMaxFolderBytes
// bytes, cut between characters. "_" for a name left empty.
std::string SafeFolderName(const std::string& name, size_t maxUnits = kMaxFolderUnits);

// The folder names a run has given out. Windows, FAT and exFAT do not tell
// letters' case apart, so neither do they: two names are one when they fold
// to one (case_fold.h), as exFAT and NTFS compare them.
class CFolderNames {
public:
    // `name` (a SafeFolderName), or the first of "name (2)", "name (3)", ...
    // not yet given out, the name cut to make room for the number.
    std::string Claim(const std::string& name);

private:
    std::unordered_set<std::string> m_taken;   // folded
};
