// Text files on Linux (implements text_output.h and the naming of
// committer.h): an unnamed temporary file (O_TMPFILE) linked in under its name
// once kept, or a named one where the file system refuses unnamed files; new
// names are taken without replacing anything. Every call works from the
// descriptor of the text's folder, never from the working directory.
#include "platform/text_output.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/committer.h"
#include "platform/fs.h"
#include "platform/left_overs.h"
#include "platform/machine_tag.h"
#include "platform/naming_calls.h"
#include "platform/temp_name.h"

namespace {

int OpenUnnamed(int dir, const char* folder, mode_t mode)
{
    return openat(dir, folder, O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
}

int RenameNoReplace(int dir, const char* from, const char* to)
{
    return renameat2(dir, from, dir, to, RENAME_NOREPLACE);
}

int Link(int dir, const char* from, const char* to)
{
    return linkat(dir, from, dir, to, 0);
}

}  // namespace

const NamingCalls kSystemNamingCalls = {OpenUnnamed, RenameNoReplace, Link};

// What a committer's texts share, whatever their folder. Texts are named on
// several threads at once, so what changes is atomic or under the lock.
struct CommitNaming {
    NamingCalls calls = kSystemNamingCalls;
    const std::string tag = MachineTag();
    const unsigned long nPid = static_cast<unsigned long>(getpid());   // the program never forks
    // The mode a new file gets: 0666 less the process's umask, read once.
    const mode_t newFileMode = [] {
        mode_t mask = umask(022);
        umask(mask);
        return static_cast<mode_t>(0666 & ~mask);
    }();
    // Unnamed files are linked in through /proc, so they need it mounted.
    const bool bProc = access("/proc/self/fd", X_OK) == 0;
    // Linking a descriptor itself is allowed only to privileged processes.
    std::atomic<bool> bLinkByDescriptor{true};
    std::atomic<unsigned long> nNextTemp{0};
    CHeldTemps held;   // the temporary files this committer has open
};

// What the file system of a folder allows: each way to name a text counts as
// allowed until the file system first refuses it there, so a folder that
// refuses one costs its failing call once, not once a text.
struct FolderWays {
    std::atomic<bool> bUnnamed{true};           // O_TMPFILE
    std::atomic<bool> bRenameNoReplace{true};
    std::atomic<bool> bLink{true};
};

// A folder that texts go to, by its descriptor.
struct CommitFolder {
    std::shared_ptr<CommitNaming> naming;
    int fd = -1;
    FolderWays ways;
    std::once_flag cleared;   // of left-over temporary files, before its first text
    ~CommitFolder()
    {
        if (fd >= 0)
            close(fd);
    }
};

std::shared_ptr<CommitNaming> MakeCommitNaming()
{
    return std::make_shared<CommitNaming>();
}

std::shared_ptr<CommitFolder> OpenCommitFolder(const std::shared_ptr<CommitNaming>& naming, const char* path)
{
    int fd = open(path, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return nullptr;
    auto folder = std::make_shared<CommitFolder>();
    folder->naming = naming;
    folder->fd = fd;
    return folder;
}

void CCommitter::SetNamingCalls(const NamingCalls& calls)
{
    m_naming->calls = calls;
}

namespace {

const int kMaxLinks = 40;

// The file a name leads to through any chain of links, relative to the
// folder; the name itself when it is no link (or nothing bears it yet).
std::string FollowLinks(int dir, const char* name)
{
    std::string path = name;
    for (int i = 0; i < kMaxLinks; i++) {
        char target[4096];
        ssize_t n = readlinkat(dir, path.c_str(), target, sizeof target - 1);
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

// The folder part of a path, with its separator; empty for a bare name.
std::string FolderPart(const std::string& path)
{
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Removes the temporary files that killed runs left in the folder `sub` of
// the text's folder ("" for that folder itself).
void RemoveLeftOverTemps(CommitFolder& folder, const std::string& sub)
{
    CommitNaming& naming = *folder.naming;
    SweepLeftOverTemps(folder.fd, sub.empty() ? "." : sub.c_str(), naming.tag, naming.nPid, naming.held);
}

// A name for a temporary file in `sub`, not used by this committer before.
std::string TempName(CommitNaming& naming, const std::string& sub)
{
    return MakeTempName(sub, naming.tag, naming.nPid, naming.nNextTemp++);
}

// Gives the unnamed file of `fd` the name `to`; fails with EEXIST when taken.
// Linking the descriptor itself spares a walk through /proc, but the kernel
// allows it only to privileged processes; the others go through /proc.
int LinkUnnamed(CommitFolder& folder, int fd, const char* to)
{
    CommitNaming& naming = *folder.naming;
    if (naming.bLinkByDescriptor) {
        if (linkat(fd, "", folder.fd, to, AT_EMPTY_PATH) == 0)
            return 0;
        if (errno != ENOENT && errno != EPERM)
            return -1;
        naming.bLinkByDescriptor = false;
    }
    std::string path = "/proc/self/fd/" + std::to_string(fd);
    return linkat(AT_FDCWD, path.c_str(), folder.fd, to, AT_SYMLINK_FOLLOW);
}

// Takes the name as an empty file of this run's own and renames the finished
// file over it: for file systems that neither rename without replacing nor
// link (FAT and exFAT through FUSE, some network file systems). A kill between
// the two steps leaves that empty file under the name.
int ReserveAndRename(int dir, const char* from, const char* to)
{
    int fd = openat(dir, to, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0)
        return -1;
    struct stat reserved;
    bool bReserved = fstat(fd, &reserved) == 0;
    close(fd);
    if (renameat(dir, from, dir, to) == 0)
        return 0;
    int error = errno;
    // The empty file goes again, unless another file bears the name by now.
    struct stat st;
    if (bReserved && fstatat(dir, to, &st, AT_SYMLINK_NOFOLLOW) == 0 && st.st_dev == reserved.st_dev
        && st.st_ino == reserved.st_ino && st.st_size == 0)
        unlinkat(dir, to, 0);
    errno = error;
    return -1;
}

// Gives the finished file `from` the name `to` only while nothing bears it:
// EEXIST when something does. The ways are tried in turn, each until the
// folder's file system first refuses it.
int RenameNew(CommitFolder& folder, FolderWays& ways, const char* from, const char* to)
{
    const NamingCalls& calls = folder.naming->calls;
    if (ways.bRenameNoReplace) {
        if (calls.pfnRenameNoReplace(folder.fd, from, to) == 0)
            return 0;
        if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP)
            return -1;
        ways.bRenameNoReplace = false;
    }
    // A hard link never replaces either.
    if (ways.bLink) {
        if (calls.pfnLink(folder.fd, from, to) == 0) {
            unlinkat(folder.fd, from, 0);
            return 0;
        }
        if (errno != EPERM && errno != EOPNOTSUPP && errno != ENOSYS)
            return -1;
        ways.bLink = false;
    }
    return ReserveAndRename(folder.fd, from, to);
}

// What is known of the folder a text's target is in: its own folder's ways,
// cleared of left-overs before its first text, or, for a link that leads
// elsewhere, `other`, made fresh for that folder.
FolderWays& WaysFor(CommitFolder& folder, const std::string& sub, FolderWays& other)
{
    if (!sub.empty()) {
        RemoveLeftOverTemps(folder, sub);
        return other;
    }
    std::call_once(folder.cleared, [&folder] { RemoveLeftOverTemps(folder, std::string()); });
    return folder.ways;
}

}  // namespace

TextOpenResult CTextOutput::Open(CCommitter& committer, const char* name, BOOL bReplace)
{
    Discard();
    m_nError = 0;
    m_folder = committer.Folder();
    if (!m_folder)
        return kTextOpenFailed;
    int dir = m_folder->fd;
    // What bears the name is looked at now, before the scan: a file that
    // another program writes under it meanwhile is not the one the user let
    // the text replace.
    std::string target = name;
    struct stat st;
    BOOL bThere = bReplace && fstatat(dir, name, &st, AT_SYMLINK_NOFOLLOW) == 0;
    if (bThere && S_ISLNK(st.st_mode)) {
        target = FollowLinks(dir, name);
        bThere = fstatat(dir, target.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
        // A link's target is replaced, so a link to a song would lose the
        // song to a text, maybe to one made from that very song: a song's
        // name is never a text's. A file without a link is replaced by name,
        // and a hard link to a song keeps the song.
        const size_t slash = target.rfind('/');
        if (fs::IsSongName(target.c_str() + (slash == std::string::npos ? 0 : slash + 1))) {
            m_nError = fs::kSongBehindLink;
            return kTextNotWritable;
        }
    }
    if (bThere && !S_ISREG(st.st_mode)) {
        m_nError = S_ISDIR(st.st_mode) ? EISDIR : 0;
        return kTextNotWritable;
    }
    if (bThere && faccessat(dir, target.c_str(), W_OK, 0) != 0) {
        m_nError = errno;
        return kTextNotWritable;
    }
    // Nothing to replace: the text takes the name only if it is still free then.
    m_bReplace = bThere;
    if (bThere) {
        m_nReplacedUid = st.st_uid;
        m_nReplacedGid = st.st_gid;
        m_nReplacedMode = st.st_mode & 07777;
    }
    m_strTarget = target.c_str();
    m_bOpen = TRUE;
    m_bWriteFailed = FALSE;
    return kTextOpened;
}

void CTextOutput::NoteTemp(int fd)
{
    struct stat st;
    m_bTempKnown = fstat(fd, &st) == 0;
    m_nTempDev = st.st_dev;
    m_nTempIno = st.st_ino;
}

BOOL CTextOutput::TempIsOurs() const
{
    struct stat st;
    return m_bTempKnown && fstatat(m_folder->fd, m_strTemp, &st, AT_SYMLINK_NOFOLLOW) == 0 && st.st_dev == m_nTempDev
           && st.st_ino == m_nTempIno;
}

TextOpenResult CTextOutput::Create()
{
    CommitFolder& folder = *m_folder;
    CommitNaming& naming = *folder.naming;
    const std::string sub = FolderPart(static_cast<const char*>(m_strTarget));
    FolderWays other;
    FolderWays& ways = WaysFor(folder, sub, other);
    int fd = -1;
    if (ways.bUnnamed && naming.bProc) {
        fd = naming.calls.pfnOpenUnnamed(folder.fd, sub.empty() ? "." : sub.c_str(), 0666);
        if (fd < 0) {
            if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) {
                m_nError = errno;
                return kTextOpenFailed;
            }
            ways.bUnnamed = false;
        }
    }
    if (fd < 0) {
        for (int attempt = 0; attempt < 100 && fd < 0; attempt++) {
            std::string name = TempName(naming, sub);
            fd = openat(folder.fd, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (fd >= 0) {
                m_strTemp = name.c_str();
                naming.held.Hold(name);
                NoteTemp(fd);
            }
            else if (errno != EEXIST) {
                m_nError = errno;
                return kTextOpenFailed;
            }
        }
        if (fd < 0) {
            m_nError = EEXIST;
            return kTextOpenFailed;
        }
    }
    // The calls are spared when the new file has the old one's owner and mode
    // already, as it mostly does. Owner first: a change of owner may clear the
    // set-id bits of the mode.
    BOOL bOwnerChanged = FALSE;
    if (m_bReplace && (m_nReplacedUid != geteuid() || m_nReplacedGid != getegid())) {
        bOwnerChanged = TRUE;
        if (fchown(fd, m_nReplacedUid, m_nReplacedGid) != 0 && fchown(fd, static_cast<uid_t>(-1), m_nReplacedGid) != 0) {
            // Only root gives files away: the text stays the process's own.
        }
    }
    if (m_bReplace && (bOwnerChanged || m_nReplacedMode != naming.newFileMode))
        fchmod(fd, m_nReplacedMode);
    m_fd = fd;
    return kTextOpened;
}

// Writes all the bytes, making the file first if it is not made yet; FALSE,
// for good, once a write has failed or the file could not be made.
BOOL CTextOutput::WriteOut(const char* bytes, size_t n)
{
    if (n > 0 && m_fd < 0 && !m_bWriteFailed && Create() != kTextOpened)
        m_bWriteFailed = TRUE;
    while (n > 0 && !m_bWriteFailed) {
        ssize_t written = write(m_fd, bytes, n);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            // A write that takes nothing has found the disk full.
            m_nError = written < 0 ? errno : ENOSPC;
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
    if (!m_bOpen || m_bWriteFailed)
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
    if (!m_bOpen)
        return kTextKeepFailed;
    // A text held whole in the buffer has no file yet: it is made now, and written in one go.
    if ((m_fd < 0 && !m_bWriteFailed && Create() != kTextOpened) || !Flush()) {
        Discard();
        return kTextKeepFailed;
    }
    CommitFolder& folder = *m_folder;
    CommitNaming& naming = *folder.naming;
    const std::string sub = FolderPart(static_cast<const char*>(m_strTarget));
    int result = 0;
    int error = 0;
    if (m_strTemp.IsEmpty()) {
        if (!m_bReplace) {
            result = LinkUnnamed(folder, m_fd, m_strTarget);
        } else {
            // A name beside the target first, then over it in one step.
            std::string name;
            do {
                name = TempName(naming, sub);
                result = LinkUnnamed(folder, m_fd, name.c_str());
            } while (result != 0 && errno == EEXIST);
            if (result == 0) {
                m_strTemp = name.c_str();
                naming.held.Hold(name);
                NoteTemp(m_fd);
            }
        }
        error = errno;
    }
    // A file system may report a failed write only at the close.
    if (close(m_fd) != 0 && errno != EINTR && result == 0) {
        result = -1;
        error = errno;
    }
    m_fd = -1;
    // Another run may have taken the temporary file for a left-over and made
    // its own under the same name: that one is not this text, and is neither
    // named nor removed.
    if (result == 0 && !m_strTemp.IsEmpty() && !TempIsOurs()) {
        naming.held.Release(static_cast<const char*>(m_strTemp));
        m_strTemp.Empty();
        Discard();
        return kTextKeepFailed;
    }
    if (result == 0 && !m_strTemp.IsEmpty()) {
        FolderWays other;
        result = m_bReplace ? renameat(folder.fd, m_strTemp, folder.fd, m_strTarget)
                            : RenameNew(folder, WaysFor(folder, sub, other), m_strTemp, m_strTarget);
        error = errno;
    }
    if (result == 0) {
        if (!m_strTemp.IsEmpty())
            naming.held.Release(static_cast<const char*>(m_strTemp));
        m_strTemp.Empty();
        m_bOpen = FALSE;
        return kTextKept;
    }
    Discard();
    m_nError = error;
    return error == EEXIST && !m_bReplace ? kTextNameTaken : kTextKeepFailed;
}

void CTextOutput::Discard()
{
    m_bOpen = FALSE;
    if (m_fd >= 0) {
        close(m_fd);
        m_fd = -1;
    }
    m_nBuffered = 0;
    if (!m_strTemp.IsEmpty()) {
        if (TempIsOurs())
            unlinkat(m_folder->fd, m_strTemp, 0);
        m_folder->naming->held.Release(static_cast<const char*>(m_strTemp));
        m_strTemp.Empty();
    }
}
