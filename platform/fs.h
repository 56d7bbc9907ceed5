// File-system services of the core (implemented in fs_win32.cpp and fs_posix.cpp):
// directory search, the working directory, drive types and the output files.
#pragma once

#include <cstdio>
#include <cstring>

#include "base/cstring.h"
#include "base/types.h"

namespace fs {

#if defined(_WIN32)
const char kSep = '\\';
#else
const char kSep = '/';
#endif

// TRUE when the path ends with the separator, as a drive root or a start folder does.
inline BOOL EndsWithSep(const CString& path)
{
    return !path.IsEmpty() && path.GetAt(path.GetLength() - 1) == kSep;
}

// A folder and a name below it, with exactly one separator between them.
inline CString JoinPath(const CString& folder, const char* name)
{
    CString path = folder;
    if (!EndsWithSep(path))
        path += kSep;
    path += name;
    return path;
}

const unsigned long kAttrDirectory = 0x10;
const int kMaxName = 260;

// Drive types, numbered as Windows numbers them.
enum DriveType {
    kDriveUnknown = 0,
    kDriveNoRoot = 1,
    kDriveRemovable = 2,
    kDriveFixed = 3,
    kDriveRemote = 4,
    kDriveCdrom = 5,
    kDriveRamdisk = 6,
};

// One directory entry: its attributes (kAttrDirectory marks a folder) and bare name.
struct FindData {
    unsigned long dwFileAttributes;
    char cFileName[kMaxName];
};

// A folder below the one listed; "." and ".." are that folder itself and its parent.
inline BOOL IsSubfolder(const FindData& entry)
{
    return (entry.dwFileAttributes & kAttrDirectory) && std::strcmp(entry.cFileName, ".") != 0
           && std::strcmp(entry.cFileName, "..") != 0;
}

// An open directory search, or kNoSearch.
typedef void* FindHandle;
const FindHandle kNoSearch = nullptr;

// The patterns of the songs a run examines, in the order it searches them.
const char* const kSongPatterns[] = {"*.mid", "*.kar"};
const int kSongPatternCount = 2;

// Whether a name answers a pattern, as a search below answers on every
// system: '*' and '?' as wildcards, ASCII case ignored, "*.*" every name, and
// "*.mid" a name ending in ".midi" too, as Windows finds it by its short name.
BOOL MatchesPattern(const char* pattern, const char* name);
// Whether a name is one of a song (kSongPatterns).
BOOL IsSongName(const char* name);

// Starts a search for a pattern: one of kSongPatterns or "*" in the working
// directory, or a folder path, a separator and "*.*". Names match as
// MatchesPattern says, their long names alone. Entries come in the file
// system's order, "." and ".." among them. Returns kNoSearch when nothing
// matches or the folder can't be read; *pbFailed, when given, tells the second
// from the first.
FindHandle FindFirst(const char* pattern, FindData* data, BOOL* pbFailed = nullptr);
// TRUE with the next entry; FALSE when none is left or the folder could not be read on.
BOOL FindNext(FindHandle search, FindData* data);
// TRUE when the search ended on a read error rather than after the last entry.
BOOL FindFailed(FindHandle search);
void FindClose(FindHandle search);

// The system's error of the call that failed last on this thread (errno, or
// GetLastError on Windows), as the calls below leave it.
int LastError();

// What a system error says, as far as the user is told: a text for each
// kind, in the user's language; the system's own words for any other.
enum ErrorKind {
    kErrorOther,
    kErrorNotFound,       // nothing bears the name, or a folder on its way
    kErrorNotFolder,      // a file where a folder is wanted
    kErrorIsFolder,       // a folder where a file is wanted
    kErrorDenied,         // permission denied
    kErrorReadOnly,       // a file system mounted read-only, a disk protected
    kErrorDiskFull,
    kErrorNameTooLong,
    kErrorSongBehindLink,   // kSongBehindLink
};
ErrorKind KindOfError(int nError);
// The program's own error, which no system call gives: a text file's name
// that leads through links to a song file, which no text replaces.
const int kSongBehindLink = -1;
// The system's own words for an error, without a line end.
CString SystemErrorText(int nError);

// TRUE for a path that names the same folder whatever the working directory.
BOOL IsAbsolute(const char* path);

// The process-wide folder that relative patterns and bare names resolve against;
// on failure LastError tells why.
BOOL SetCurrentDir(const char* path);
CString GetCurrentDir();
// Whether `path` is a folder that could be made the working directory, which
// this does not change; on failure LastError tells why, as SetCurrentDir would.
BOOL CanEnter(const char* path);
// The full path of a folder that CanEnter, as the working directory would
// be named once it is made that folder; empty when the system cannot tell.
CString FullPath(const char* path);

// The type of drive that holds a folder as the user typed it. On Windows that
// is the drive named up to the first colon (the current drive without one);
// elsewhere the kind of file system the folder lies on.
int GetFolderDriveType(const char* folder);

// Bit mask of the drive letters in use: bit 0 is A:, bit n the letter 'A' + n.
// Zero where the system has no drive letters.
unsigned long GetLogicalDrives();

// Opens an existing plain file for reading as raw bytes. Folders, pipes and
// devices do not open, and opening never waits on them. *pnSize, when given,
// is the file's size as it is opened, or -1 when the system does not tell.
FILE* OpenForReading(const char* name, long long* pnSize = nullptr);

// Reads up to n bytes of an input from where the last read ended. A stream on
// a file is read straight from the file through the system's own read call,
// in one call where the system allows, so its bytes are not copied through
// the runtime's stream buffer: such a stream must hold none buffered (made
// unbuffered, or just positioned), and its own position (ftell) may be stale
// afterwards. A stream on no file is read as a stream.
// Returns the number of bytes read, 0 at the end of the file, -1 on an error.
long long ReadInput(FILE* in, void* buffer, size_t n);

// TRUE when anything at all bears the name, readable or not.
BOOL Exists(const char* name);

// What identifies a folder (or any file) however it is reached (through links too).
struct FolderId {
    unsigned long long volume;
    unsigned long long index;
};
BOOL GetFolderId(const char* path, FolderId* id);

// An order of folder ids, for the sets of folders a walk has reached.
inline bool operator<(const FolderId& a, const FolderId& b)
{
    return a.volume != b.volume ? a.volume < b.volume : a.index < b.index;
}

}  // namespace fs
