// File-system services on POSIX systems (implements fs.h), giving the core the
// results it would get from Windows: its patterns (fs_match.cpp), "." and ".." entries,
// directory attributes, and folders that do not open as files.
#include "platform/fs.h"

#include <dirent.h>
#include <fcntl.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

namespace fs {
namespace {

struct Search {
    DIR* dir;
    std::string folder;   // "" for the working directory, else ending in '/'
    std::string mask;
    BOOL bFailed;         // readdir stopped on an error
};

bool IsFolder(const Search& s, const dirent* entry)
{
    if (entry->d_type == DT_DIR)
        return true;
    if (entry->d_type != DT_LNK && entry->d_type != DT_UNKNOWN)
        return false;
    // A link counts as what it leads to, as a junction does on Windows. The
    // name is looked up in the searched folder, wherever the working directory went.
    struct stat st;
    return fstatat(dirfd(s.dir), entry->d_name, &st, 0) == 0 && S_ISDIR(st.st_mode);
}

BOOL NextMatch(Search& s, FindData* data)
{
    // readdir tells its end from an error only through errno.
    errno = 0;
    while (const dirent* entry = readdir(s.dir)) {
        if (!MatchesPattern(s.mask.c_str(), entry->d_name))
            continue;
        size_t len = std::strlen(entry->d_name);
        if (len >= sizeof data->cFileName)
            continue;
        std::memcpy(data->cFileName, entry->d_name, len + 1);
        data->dwFileAttributes = IsFolder(s, entry) ? kAttrDirectory : 0;
        return TRUE;
    }
    if (errno != 0)
        s.bFailed = TRUE;
    return FALSE;
}

}  // namespace

FindHandle FindFirst(const char* pattern, FindData* data, BOOL* pbFailed)
{
    Search* s = new Search;
    s->bFailed = FALSE;
    const char* slash = std::strrchr(pattern, '/');
    if (slash) {
        s->folder.assign(pattern, static_cast<size_t>(slash - pattern + 1));
        s->mask = slash + 1;
    } else {
        s->mask = pattern;
    }
    s->dir = opendir(s->folder.empty() ? "." : s->folder.c_str());
    if (s->dir && NextMatch(*s, data))
        return s;
    if (pbFailed)
        *pbFailed = !s->dir || s->bFailed;
    FindClose(s);
    return kNoSearch;
}

BOOL FindNext(FindHandle search, FindData* data)
{
    return NextMatch(*static_cast<Search*>(search), data);
}

BOOL FindFailed(FindHandle search)
{
    return static_cast<Search*>(search)->bFailed;
}

void FindClose(FindHandle search)
{
    Search* s = static_cast<Search*>(search);
    if (s->dir)
        closedir(s->dir);
    delete s;
}

int LastError()
{
    return errno;
}

ErrorKind KindOfError(int nError)
{
    switch (nError) {
    case ENOENT:
        return kErrorNotFound;
    case ENOTDIR:
        return kErrorNotFolder;
    case EISDIR:
        return kErrorIsFolder;
    case EACCES:
    case EPERM:
        return kErrorDenied;
    case EROFS:
        return kErrorReadOnly;
    case ENOSPC:
    case EDQUOT:
        return kErrorDiskFull;
    case ENAMETOOLONG:
        return kErrorNameTooLong;
    case kSongBehindLink:
        return kErrorSongBehindLink;
    default:
        return kErrorOther;
    }
}

CString SystemErrorText(int nError)
{
    return CString(std::strerror(nError));
}

BOOL IsAbsolute(const char* path)
{
    return path[0] == '/';
}

BOOL SetCurrentDir(const char* path)
{
    return chdir(path) == 0;
}

BOOL CanEnter(const char* path)
{
    struct stat st;
    if (stat(path, &st) != 0)
        return FALSE;
    if (!S_ISDIR(st.st_mode)) {
        errno = ENOTDIR;
        return FALSE;
    }
    return access(path, X_OK) == 0;
}

CString FullPath(const char* path)
{
    // The working directory is told with every link resolved.
    char* full = realpath(path, nullptr);
    if (!full)
        return CString();
    CString result(full);
    std::free(full);
    return result;
}

CString GetCurrentDir()
{
    std::string buffer(4096, '\0');
    while (!getcwd(&buffer[0], buffer.size())) {
        if (errno != ERANGE)
            return CString();
        buffer.resize(buffer.size() * 2);
    }
    return CString(buffer.c_str());
}

int GetFolderDriveType(const char* folder)
{
    struct statfs st;
    if (statfs(folder, &st) != 0)
        return kDriveNoRoot;
    switch (static_cast<unsigned long>(st.f_type)) {
    case ISOFS_SUPER_MAGIC:
    case 0x15013346:   // udf
        return kDriveCdrom;
    case NFS_SUPER_MAGIC:
    case SMB_SUPER_MAGIC:
    case 0xFF534D42:   // cifs
    case 0xFE534D42:   // smb2
    case 0x6B414653:   // afs
    case 0x65735546:   // fuse
        return kDriveRemote;
    case TMPFS_MAGIC:
    case RAMFS_MAGIC:
        return kDriveRamdisk;
    default:
        return kDriveFixed;
    }
}

unsigned long GetLogicalDrives()
{
    return 0;
}

FILE* OpenForReading(const char* name, long long* pnSize)
{
    // A pipe would block the open until a writer comes; a device could be read
    // for ever. Neither is waited on, and only a plain file is taken. The
    // file keeps O_NONBLOCK, which Linux ignores for plain files: ReadInput
    // clears it where a file system heeds it, which spares a call per song.
    int fd = open(name, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return nullptr;
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        return nullptr;
    }
    FILE* f = fdopen(fd, "rb");
    if (!f)
        close(fd);
    if (pnSize)
        *pnSize = static_cast<long long>(st.st_size);
    return f;
}

long long ReadInput(FILE* in, void* buffer, size_t n)
{
    int fd = fileno(in);
    if (fd < 0) {
        // Some runtimes fail a read without setting the error indicator; a
        // read that ends short of the end of the stream is an error all the same.
        size_t got = std::fread(buffer, 1, n, in);
        return got == 0 && (std::ferror(in) || !std::feof(in)) ? -1 : static_cast<long long>(got);
    }
    for (;;) {
        ssize_t got = read(fd, buffer, n);
        if (got >= 0 || (errno != EINTR && errno != EAGAIN))
            return got;
        // A file opened without waiting, on a file system that heeds it: it
        // is read waiting from now on.
        if (errno == EAGAIN) {
            int flags = fcntl(fd, F_GETFL);
            if (flags < 0 || !(flags & O_NONBLOCK) || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0)
                return -1;
        }
    }
}

BOOL Exists(const char* name)
{
    struct stat st;
    return lstat(name, &st) == 0;
}

BOOL GetFolderId(const char* path, FolderId* id)
{
    struct stat st;
    if (stat(path, &st) != 0)
        return FALSE;
    id->volume = static_cast<unsigned long long>(st.st_dev);
    id->index = static_cast<unsigned long long>(st.st_ino);
    return TRUE;
}

}  // namespace fs
