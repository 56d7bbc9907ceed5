// File-system services on Windows (implements fs.h) with the kernel's own calls.
#include "platform/fs.h"

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

namespace fs {
namespace {

const size_t kMaxRead = size_t(1) << 30;

void CopyEntry(const WIN32_FIND_DATAA& from, FindData* to)
{
    to->dwFileAttributes = from.dwFileAttributes;
    std::memcpy(to->cFileName, from.cFileName, sizeof to->cFileName);
}

// Windows keeps the handle; a small box carries it with the entry record and
// the pattern, which the entries' long names are matched against here: the
// system would match their short names too, and only where it makes them.
struct Search {
    HANDLE handle;
    WIN32_FIND_DATAA entry;
    BOOL bFailed;   // the search stopped on an error
    std::string mask;
};

// Nothing matching, an empty drive root and the end of the entries are no errors.
BOOL IsSearchError(DWORD error)
{
    return error != ERROR_FILE_NOT_FOUND && error != ERROR_NO_MORE_FILES;
}

// Moves on to the next entry that matches, the current one first; FALSE at the end.
BOOL SkipToMatch(Search* s)
{
    while (!MatchesPattern(s->mask.c_str(), s->entry.cFileName)) {
        if (!FindNextFileA(s->handle, &s->entry)) {
            s->bFailed = IsSearchError(GetLastError());
            return FALSE;
        }
    }
    return TRUE;
}

}  // namespace

FindHandle FindFirst(const char* pattern, FindData* data, BOOL* pbFailed)
{
    Search* s = new Search;
    s->bFailed = FALSE;
    const char* sep = std::strrchr(pattern, '\\');
    const char* slash = std::strrchr(pattern, '/');
    if (slash && (!sep || slash > sep))
        sep = slash;
    const std::string folder(pattern, sep ? static_cast<size_t>(sep - pattern + 1) : 0);
    s->mask = sep ? sep + 1 : pattern;
    s->handle = FindFirstFileA((folder + "*").c_str(), &s->entry);
    if (s->handle == INVALID_HANDLE_VALUE) {
        if (pbFailed)
            *pbFailed = IsSearchError(GetLastError());
        delete s;
        return kNoSearch;
    }
    if (!SkipToMatch(s)) {
        if (pbFailed)
            *pbFailed = s->bFailed;
        FindClose(s);
        return kNoSearch;
    }
    CopyEntry(s->entry, data);
    return s;
}

BOOL FindNext(FindHandle search, FindData* data)
{
    Search* s = static_cast<Search*>(search);
    if (!FindNextFileA(s->handle, &s->entry)) {
        s->bFailed = IsSearchError(GetLastError());
        return FALSE;
    }
    if (!SkipToMatch(s))
        return FALSE;
    CopyEntry(s->entry, data);
    return TRUE;
}

BOOL FindFailed(FindHandle search)
{
    return static_cast<Search*>(search)->bFailed;
}

void FindClose(FindHandle search)
{
    Search* s = static_cast<Search*>(search);
    ::FindClose(s->handle);
    delete s;
}

int LastError()
{
    return static_cast<int>(GetLastError());
}

ErrorKind KindOfError(int nError)
{
    switch (static_cast<DWORD>(nError)) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
        return kErrorNotFound;
    case ERROR_DIRECTORY:
        return kErrorNotFolder;
    case ERROR_ACCESS_DENIED:
        return kErrorDenied;
    case ERROR_WRITE_PROTECT:
        return kErrorReadOnly;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return kErrorDiskFull;
    case ERROR_FILENAME_EXCED_RANGE:
    case ERROR_BUFFER_OVERFLOW:
        return kErrorNameTooLong;
    case static_cast<DWORD>(kSongBehindLink):
        return kErrorSongBehindLink;
    default:
        return kErrorOther;
    }
}

CString SystemErrorText(int nError)
{
    char text[512];
    DWORD len = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                               static_cast<DWORD>(nError), 0, text, sizeof text, nullptr);
    // The system ends its words with a full stop and a line end.
    while (len > 0 && (text[len - 1] == '\r' || text[len - 1] == '\n' || text[len - 1] == '.' || text[len - 1] == ' '))
        len--;
    if (len == 0) {
        std::snprintf(text, sizeof text, "error %d", nError);
        return CString(text);
    }
    text[len] = '\0';
    return CString(text);
}

BOOL IsAbsolute(const char* path)
{
    // "C:\..." or a network path; "C:folder" and "\folder" depend on the current drive's state.
    BOOL bDrive = ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z')) && path[1] == ':'
                  && (path[2] == '\\' || path[2] == '/');
    BOOL bNetwork = (path[0] == '\\' || path[0] == '/') && (path[1] == '\\' || path[1] == '/');
    return bDrive || bNetwork;
}

BOOL SetCurrentDir(const char* path)
{
    if (SetCurrentDirectoryA(path))
        return TRUE;
    // A file where a folder is wanted is ERROR_DIRECTORY on Windows, but
    // ERROR_INVALID_NAME under Wine: told as Windows tells it.
    DWORD error = GetLastError();
    std::string name = path;
    while (name.size() > 1 && (name.back() == '\\' || name.back() == '/'))
        name.pop_back();
    DWORD attributes = GetFileAttributesA(name.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY))
        error = ERROR_DIRECTORY;
    SetLastError(error);
    return FALSE;
}

BOOL CanEnter(const char* path)
{
    std::string name = path;
    // The separator after a drive's colon names its root: without, its current folder.
    while (name.size() > 1 && (name.back() == '\\' || name.back() == '/') && !(name.size() == 3 && name[1] == ':'))
        name.pop_back();
    DWORD attributes = GetFileAttributesA(name.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return FALSE;
    if (!(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        SetLastError(ERROR_DIRECTORY);
        return FALSE;
    }
    return TRUE;
}

CString FullPath(const char* path)
{
    char buffer[MAX_PATH + 1];
    DWORD len = GetFullPathNameA(path, sizeof buffer, buffer, nullptr);
    if (len == 0 || len >= sizeof buffer)
        return CString();
    std::string full = buffer;
    // As GetCurrentDirectory names a folder: without a separator at its end, but for a drive's root.
    while (full.size() > 3 && (full.back() == '\\' || full.back() == '/'))
        full.pop_back();
    return CString(full.c_str());
}

CString GetCurrentDir()
{
    char buffer[MAX_PATH + 1];
    DWORD len = GetCurrentDirectoryA(sizeof buffer, buffer);
    if (len == 0 || len >= sizeof buffer)
        return CString();
    return CString(buffer);
}

int GetFolderDriveType(const char* folder)
{
    // The drive prefix: everything up to the first colon (all of it without
    // one), then a backslash; a lone backslash is the current drive's root.
    CString root(folder);
    int colon = root.Find(':');
    if (colon >= 0)
        root = root.Left(colon + 1);
    root += '\\';
    return static_cast<int>(GetDriveTypeA(root));
}

unsigned long GetLogicalDrives()
{
    return ::GetLogicalDrives();
}

FILE* OpenForReading(const char* name, long long* pnSize)
{
    // Only a file on a disk: a pipe, a console or a device named like a song is refused.
    HANDLE h = CreateFileA(name, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return nullptr;
    if (GetFileType(h) != FILE_TYPE_DISK) {
        CloseHandle(h);
        return nullptr;
    }
    LARGE_INTEGER size;
    if (pnSize)
        *pnSize = GetFileSizeEx(h, &size) ? size.QuadPart : -1;
    int fd = _open_osfhandle(reinterpret_cast<intptr_t>(h), _O_RDONLY | _O_BINARY);
    if (fd < 0) {
        CloseHandle(h);
        return nullptr;
    }
    FILE* f = _fdopen(fd, "rb");
    if (!f)
        _close(fd);
    return f;
}

long long ReadInput(FILE* in, void* buffer, size_t n)
{
    HANDLE h = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(in)));
    if (h == INVALID_HANDLE_VALUE) {
        // Some runtimes fail a read without setting the error indicator; a
        // read that ends short of the end of the stream is an error all the same.
        size_t got = std::fread(buffer, 1, n, in);
        return got == 0 && (std::ferror(in) || !std::feof(in)) ? -1 : static_cast<long long>(got);
    }
    // One call reads less than 4 GB; callers ask a block at a time anyway.
    DWORD got = 0;
    if (!ReadFile(h, buffer, static_cast<DWORD>(std::min(n, kMaxRead)), &got, nullptr))
        return -1;
    return got;
}

BOOL Exists(const char* name)
{
    return GetFileAttributesA(name) != INVALID_FILE_ATTRIBUTES;
}

BOOL GetFolderId(const char* path, FolderId* id)
{
    HANDLE h = CreateFileA(path, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return FALSE;
    BY_HANDLE_FILE_INFORMATION info;
    BOOL ok = GetFileInformationByHandle(h, &info);
    CloseHandle(h);
    if (!ok)
        return FALSE;
    id->volume = info.dwVolumeSerialNumber;
    id->index = (static_cast<unsigned long long>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
    return TRUE;
}

}  // namespace fs
