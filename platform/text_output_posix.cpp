// Text files on Linux (implements text_output.h): an unnamed temporary file
// (O_TMPFILE) linked in under its name once kept, or a named one where the file
// system refuses unnamed files; new names are taken without replacing anything.
#include "platform/text_output.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

const int kMaxLinks = 40;

// The file a name leads to through any chain of links; the name itself when
// it is no link (or nothing bears it yet).
std::string FollowLinks(const char* name)
{
    std::string path = name;
    for (int i = 0; i < kMaxLinks; i++) {
        char target[4096];
        ssize_t n = readlink(path.c_str(), target, sizeof target - 1);
        if (n < 0)
            break;
        target[n] = '\0';
        size_t slash = path.rfind('/');
        if (target[0] == '/' || slash == std::string::npos)
            path = target;
        else
            path = path.substr(0, slash + 1) + target;
    }
    return path;
}

std::string FolderOf(const std::string& path)
{
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash + 1);
}

// A name for a temporary file in `folder`, not used by this process before.
std::string TempName(const std::string& folder)
{
    static unsigned s_nNext = 0;
    std::string prefix = folder == "." ? std::string() : folder;
    return prefix + ".versaro-" + std::to_string(getpid()) + "-" + std::to_string(s_nNext++) + ".tmp";
}

// The mode a new file gets: 0666 less the process's umask, read once.
mode_t NewFileMode()
{
    static const mode_t s_mode = [] {
        mode_t mask = umask(022);
        umask(mask);
        return static_cast<mode_t>(0666 & ~mask);
    }();
    return s_mode;
}

// Unnamed files are linked in through /proc, so they need it mounted.
bool CanLinkUnnamed()
{
    static const bool s_bProc = access("/proc/self/fd", X_OK) == 0;
    return s_bProc;
}

// Gives the unnamed file of `fd` the name `to`; fails with EEXIST when taken.
// Linking the descriptor itself spares a walk through /proc, but the kernel
// allows it only to privileged processes; the others go through /proc.
int LinkUnnamed(int fd, const char* to)
{
    static bool s_bByDescriptor = true;
    if (s_bByDescriptor) {
        if (linkat(fd, "", AT_FDCWD, to, AT_EMPTY_PATH) == 0)
            return 0;
        if (errno != ENOENT && errno != EPERM)
            return -1;
        s_bByDescriptor = false;
    }
    std::string path = "/proc/self/fd/" + std::to_string(fd);
    return linkat(AT_FDCWD, path.c_str(), AT_FDCWD, to, AT_SYMLINK_FOLLOW);
}

// Renames without replacing: EEXIST when `to` is taken.
int RenameNew(const char* from, const char* to)
{
    if (renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS)
        return -1;
    // A file system without the flag: a hard link never replaces either.
    if (link(from, to) != 0)
        return -1;
    unlink(from);
    return 0;
}

}  // namespace

TextOpenResult CTextOutput::Open(const char* finalName, BOOL bReplace)
{
    Discard();
    std::string target = finalName;
    struct stat st;
    BOOL bThere = bReplace && lstat(finalName, &st) == 0;
    if (bThere && S_ISLNK(st.st_mode)) {
        target = FollowLinks(finalName);
        bThere = lstat(target.c_str(), &st) == 0;
    }
    if (bThere && (!S_ISREG(st.st_mode) || access(target.c_str(), W_OK) != 0))
        return kTextNotWritable;
    // Nothing to replace: the text takes the name only if it is still free then.
    m_bReplace = bThere;

    std::string folder = FolderOf(target);
    int fd = -1;
    if (CanLinkUnnamed()) {
        fd = open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)
            return kTextOpenFailed;
    }
    if (fd < 0) {
        for (int attempt = 0; attempt < 100 && fd < 0; attempt++) {
            std::string name = TempName(folder);
            fd = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (fd >= 0)
                m_strTemp = name.c_str();
            else if (errno != EEXIST)
                return kTextOpenFailed;
        }
        if (fd < 0)
            return kTextOpenFailed;
    }
    // The calls are spared when the new file has the old one's owner and mode
    // already, as it mostly does. Owner first: a change of owner may clear the
    // set-id bits of the mode.
    BOOL bOwnerChanged = FALSE;
    if (bThere && (st.st_uid != geteuid() || st.st_gid != getegid())) {
        bOwnerChanged = TRUE;
        if (fchown(fd, st.st_uid, st.st_gid) != 0 && fchown(fd, static_cast<uid_t>(-1), st.st_gid) != 0) {
            // Only root gives files away: the text stays the process's own.
        }
    }
    if (bThere && (bOwnerChanged || (st.st_mode & 07777) != NewFileMode()))
        fchmod(fd, st.st_mode & 07777);
    m_fd = fd;
    m_bWriteFailed = FALSE;
    m_nBuffered = 0;
    m_strTarget = target.c_str();
    return kTextOpened;
}

// Writes all the bytes; FALSE, for good, once a write has failed.
BOOL CTextOutput::WriteOut(const char* bytes, size_t n)
{
    while (n > 0 && !m_bWriteFailed) {
        ssize_t written = write(m_fd, bytes, n);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            m_bWriteFailed = TRUE;
            break;
        }
        bytes += written;
        n -= static_cast<size_t>(written);
    }
    return !m_bWriteFailed;
}

BOOL CTextOutput::Flush()
{
    BOOL bWritten = WriteOut(m_buffer, m_nBuffered);
    m_nBuffered = 0;
    return bWritten;
}

void CTextOutput::Write(const char* bytes, size_t n)
{
    if (m_fd < 0 || m_bWriteFailed)
        return;
    if (n > sizeof m_buffer - m_nBuffered) {
        // What does not fit goes out at once, after what the buffer holds.
        Flush();
        if (n >= sizeof m_buffer) {
            WriteOut(bytes, n);
            return;
        }
    }
    std::memcpy(m_buffer + m_nBuffered, bytes, n);
    m_nBuffered += n;
}

TextKeepResult CTextOutput::Keep()
{
    if (m_fd < 0)
        return kTextKeepFailed;
    if (!Flush()) {
        Discard();
        return kTextKeepFailed;
    }
    int result = 0;
    int error = 0;
    if (m_strTemp.IsEmpty()) {
        if (!m_bReplace) {
            result = LinkUnnamed(m_fd, m_strTarget);
        } else {
            // A name beside the target first, then over it in one step.
            std::string name;
            do {
                name = TempName(FolderOf(static_cast<const char*>(m_strTarget)));
                result = LinkUnnamed(m_fd, name.c_str());
            } while (result != 0 && errno == EEXIST);
            if (result == 0)
                m_strTemp = name.c_str();
        }
        error = errno;
    }
    // A file system may report a failed write only at the close.
    if (close(m_fd) != 0 && errno != EINTR && result == 0) {
        result = -1;
        error = EIO;
    }
    m_fd = -1;
    if (result == 0 && !m_strTemp.IsEmpty()) {
        result = m_bReplace ? std::rename(m_strTemp, m_strTarget) : RenameNew(m_strTemp, m_strTarget);
        error = errno;
    }
    if (result == 0) {
        m_strTemp.Empty();
        return kTextKept;
    }
    Discard();
    return error == EEXIST && !m_bReplace ? kTextNameTaken : kTextKeepFailed;
}

void CTextOutput::Discard()
{
    if (m_fd >= 0) {
        close(m_fd);
        m_fd = -1;
    }
    m_nBuffered = 0;
    if (!m_strTemp.IsEmpty()) {
        unlink(m_strTemp);
        m_strTemp.Empty();
    }
}
