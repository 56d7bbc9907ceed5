// Text files on Linux (implements text_output.h): an unnamed temporary file
// (O_TMPFILE) linked in under its name once kept, or a named one where the file
// system refuses unnamed files; new names are taken without replacing anything.
// A text held whole in memory may be kept on a thread of its own (KeepInBackground).
#include "platform/text_output.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <condition_variable>
#include <cstring>
#include <ctime>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>

#include "platform/fs.h"
#include "platform/machine_tag.h"
#include "platform/naming_calls.h"
#include "platform/temp_name.h"

namespace {

int OpenUnnamed(const char* folder, mode_t mode)
{
    return open(folder, O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
}

int RenameNoReplace(const char* from, const char* to)
{
    return renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE);
}

}  // namespace

NamingCalls g_namingCalls = {OpenUnnamed, RenameNoReplace, link};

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

// The process's number, asked once: the program never forks.
unsigned long OurPid()
{
    static const unsigned long s_nPid = static_cast<unsigned long>(getpid());
    return s_nPid;
}

// A name for a temporary file in `folder`, not used by this process before.
std::string TempName(const std::string& folder)
{
    static unsigned long s_nNext = 0;
    std::string prefix = folder == "." ? std::string() : folder;
    return MakeTempName(prefix, MachineTag(), OurPid(), s_nNext++);
}

// Removes the temporary files that killed runs left in the folder.
void RemoveLeftOverTemps(const std::string& folder)
{
    DIR* dir = opendir(folder.c_str());
    if (!dir)
        return;
    time_t now = std::time(nullptr);
    auto processGone = [](unsigned long pid) {
        return pid > 0 && pid <= INT_MAX && kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
    };
    while (const dirent* entry = readdir(dir)) {
        const char* name = entry->d_name;
        auto ageSeconds = [&] {
            struct stat st;
            if (fstatat(dirfd(dir), name, &st, AT_SYMLINK_NOFOLLOW) != 0)
                return 0LL;
            return static_cast<long long>(now - st.st_mtime);
        };
        if (name[0] == '.' && IsLeftOverTemp(name, MachineTag(), OurPid(), processGone, ageSeconds))
            unlinkat(dirfd(dir), name, 0);
    }
    closedir(dir);
}

// What the file system of the folder that texts go to allows: each way to
// name a text counts as allowed until the file system first refuses it there,
// so a folder that refuses one costs its failing call once, not once a text.
struct FolderWays {
    bool bKnown = false;
    std::string folder;             // as the names give it; "." is the working directory
    unsigned long nDirChanges = 0;  // a bare name's folder moves with the working directory
    bool bUnnamed = true;           // O_TMPFILE
    bool bRenameNoReplace = true;
    bool bLink = true;
};

FolderWays g_ways;

// Called for every text: when it goes to another folder than the last one,
// forgets what that folder allowed and clears the new one of left-over
// temporary files. The common case, the same folder again, asks the system nothing.
FolderWays& WaysOf(const std::string& folder)
{
    unsigned long nDirChanges = fs::CurrentDirChanges();
    if (!g_ways.bKnown || g_ways.nDirChanges != nDirChanges || g_ways.folder != folder) {
        g_ways = FolderWays();
        g_ways.bKnown = true;
        g_ways.folder = folder;
        g_ways.nDirChanges = nDirChanges;
        RemoveLeftOverTemps(folder);
    }
    return g_ways;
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

// Takes the name as an empty file of this run's own and renames the finished
// file over it: for file systems that neither rename without replacing nor
// link (FAT and exFAT through FUSE, some network file systems). A kill between
// the two steps leaves that empty file under the name.
int ReserveAndRename(const char* from, const char* to)
{
    int fd = open(to, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0)
        return -1;
    struct stat reserved;
    bool bReserved = fstat(fd, &reserved) == 0;
    close(fd);
    if (std::rename(from, to) == 0)
        return 0;
    int error = errno;
    // The empty file goes again, unless another file bears the name by now.
    struct stat st;
    if (bReserved && lstat(to, &st) == 0 && st.st_dev == reserved.st_dev && st.st_ino == reserved.st_ino
        && st.st_size == 0)
        unlink(to);
    errno = error;
    return -1;
}

// Gives the finished file `from` the name `to` only while nothing bears it:
// EEXIST when something does. The ways are tried in turn, each until the
// folder's file system first refuses it.
int RenameNew(const char* from, const char* to, FolderWays& ways)
{
    if (ways.bRenameNoReplace) {
        if (g_namingCalls.pfnRenameNoReplace(from, to) == 0)
            return 0;
        if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP)
            return -1;
        ways.bRenameNoReplace = false;
    }
    // A hard link never replaces either.
    if (ways.bLink) {
        if (g_namingCalls.pfnLink(from, to) == 0) {
            unlink(from);
            return 0;
        }
        if (errno != EPERM && errno != EOPNOTSUPP && errno != ENOSYS)
            return -1;
        ways.bLink = false;
    }
    return ReserveAndRename(from, to);
}

}  // namespace

TextOpenResult CTextOutput::Open(const char* finalName, BOOL bReplace)
{
    Discard();
    // What bears the name is looked at now, before the scan: a file that
    // another program writes under it meanwhile is not the one the user let
    // the text replace.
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

TextOpenResult CTextOutput::Create()
{
    std::string folder = FolderOf(static_cast<const char*>(m_strTarget));
    FolderWays& ways = WaysOf(folder);
    int fd = -1;
    if (ways.bUnnamed && CanLinkUnnamed()) {
        fd = g_namingCalls.pfnOpenUnnamed(folder.c_str(), 0666);
        if (fd < 0) {
            if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)
                return kTextOpenFailed;
            ways.bUnnamed = false;
        }
    }
    if (fd < 0) {
        for (int attempt = 0; attempt < 100 && fd < 0; attempt++) {
            std::string name = TempName(folder);
            fd = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (fd >= 0) {
                m_strTemp = name.c_str();
                HoldTemp(name);
                NoteTemp(fd);
            }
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
    if (m_bReplace && (m_nReplacedUid != geteuid() || m_nReplacedGid != getegid())) {
        bOwnerChanged = TRUE;
        if (fchown(fd, m_nReplacedUid, m_nReplacedGid) != 0 && fchown(fd, static_cast<uid_t>(-1), m_nReplacedGid) != 0) {
            // Only root gives files away: the text stays the process's own.
        }
    }
    if (m_bReplace && (bOwnerChanged || m_nReplacedMode != NewFileMode()))
        fchmod(fd, m_nReplacedMode);
    m_fd = fd;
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
    return m_bTempKnown && lstat(m_strTemp, &st) == 0 && st.st_dev == m_nTempDev && st.st_ino == m_nTempIno;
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
        // The file is made while no text is kept in the background: both
        // would use what is known of the folder (g_ways).
        WaitForBackground();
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
    WaitForBackground();
    return KeepHere();
}

TextKeepResult CTextOutput::KeepHere()
{
    if (!m_bOpen)
        return kTextKeepFailed;
    // A text held whole in the buffer has no file yet: it is made now, and written in one go.
    if ((m_fd < 0 && !m_bWriteFailed && Create() != kTextOpened) || !Flush()) {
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
            if (result == 0) {
                m_strTemp = name.c_str();
                HoldTemp(name);
                NoteTemp(m_fd);
            }
        }
        error = errno;
    }
    // A file system may report a failed write only at the close.
    if (close(m_fd) != 0 && errno != EINTR && result == 0) {
        result = -1;
        error = EIO;
    }
    m_fd = -1;
    // Another run may have taken the temporary file for a left-over and made
    // its own under the same name: that one is not this text, and is neither
    // named nor removed.
    if (result == 0 && !m_strTemp.IsEmpty() && !TempIsOurs()) {
        ReleaseTemp(static_cast<const char*>(m_strTemp));
        m_strTemp.Empty();
        Discard();
        return kTextKeepFailed;
    }
    if (result == 0 && !m_strTemp.IsEmpty()) {
        result = m_bReplace ? std::rename(m_strTemp, m_strTarget)
                            : RenameNew(m_strTemp, m_strTarget, WaysOf(FolderOf(static_cast<const char*>(m_strTarget))));
        error = errno;
    }
    if (result == 0) {
        ReleaseTemp(static_cast<const char*>(m_strTemp));
        m_strTemp.Empty();
        m_bOpen = FALSE;
        return kTextKept;
    }
    Discard();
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
            unlink(m_strTemp);
        ReleaseTemp(static_cast<const char*>(m_strTemp));
        m_strTemp.Empty();
    }
}

namespace {

// Texts kept in the background, in the order they were handed over, and the
// thread that keeps them. Each side wakes the other only when it sleeps, and
// the caller, when it must wait for a result, sleeps until half of the texts
// are kept. Made once and never destroyed: the thread waits on it until the
// process ends.
const unsigned kTexts = CTextOutput::kBackgroundTexts;
const size_t kHeldMore = 65536;

struct Background {
    std::mutex mutex;
    std::condition_variable keeperWakes;
    std::condition_variable callerWakes;
    bool bStarted = false;
    unsigned nHanded = 0;       // texts handed over so far
    unsigned nKept = 0;         // ... and kept
    unsigned nFetched = 0;      // ... and their results fetched
    bool bKeeperWaits = false;  // the thread sleeps until a text is handed over
    bool bCallerWaits = false;  // the caller sleeps until nKept reaches nCallerWake
    unsigned nCallerWake = 0;
    CTextOutput texts[kTexts];
    std::string more[kTexts];   // bytes that follow each text's own
    TextKeepResult results[kTexts];
};

Background& TheBackground()
{
    static Background* s_pBackground = new Background;
    return *s_pBackground;
}

// Under the lock: waits until the first `nWanted` texts handed over are kept.
void WaitUntilKept(Background& b, std::unique_lock<std::mutex>& lock, unsigned nWanted)
{
    if (b.nKept >= nWanted)
        return;
    b.nCallerWake = nWanted;
    b.bCallerWaits = true;
    b.callerWakes.wait(lock, [&b] { return b.nKept >= b.nCallerWake; });
    b.bCallerWaits = false;
}

}  // namespace

void CTextOutput::TakeOver(CTextOutput& other)
{
    m_bOpen = other.m_bOpen;
    m_fd = -1;
    m_nReplacedUid = other.m_nReplacedUid;
    m_nReplacedGid = other.m_nReplacedGid;
    m_nReplacedMode = other.m_nReplacedMode;
    m_bWriteFailed = other.m_bWriteFailed;
    m_nBuffered = other.m_nBuffered;
    std::memcpy(m_buffer, other.m_buffer, other.m_nBuffered);
    m_strTarget = other.m_strTarget;
    m_strTemp.Empty();
    m_bReplace = other.m_bReplace;
    other.m_bOpen = FALSE;
    other.m_nBuffered = 0;
}

void CTextOutput::KeepInTurn()
{
    Background& b = TheBackground();
    std::unique_lock<std::mutex> lock(b.mutex);
    for (;;) {
        if (b.nKept == b.nHanded) {
            b.bKeeperWaits = true;
            b.keeperWakes.wait(lock, [&b] { return b.nKept != b.nHanded; });
            b.bKeeperWaits = false;
        }
        // The slot is the thread's own until its result is fetched.
        unsigned i = b.nKept % kTexts;
        lock.unlock();
        CTextOutput& text = b.texts[i];
        if (!b.more[i].empty() && text.Flush())
            text.WriteOut(b.more[i].data(), b.more[i].size());
        TextKeepResult result = text.KeepHere();
        // A big text's bytes are not held on for the rest of the run.
        if (b.more[i].capacity() > kHeldMore)
            std::string().swap(b.more[i]);
        lock.lock();
        b.results[i] = result;
        b.nKept++;
        if (b.bCallerWaits && b.nKept >= b.nCallerWake)
            b.callerWakes.notify_one();
    }
}

BOOL CTextOutput::KeepInBackground(const char* more, size_t nMore)
{
    if (!m_bOpen || m_fd >= 0 || m_bWriteFailed || !m_strTemp.IsEmpty())
        return FALSE;
    Background& b = TheBackground();
    std::unique_lock<std::mutex> lock(b.mutex);
    if (b.nHanded - b.nFetched == kTexts)
        return FALSE;
    if (!b.bStarted) {
        // The signals that stop a run are the main thread's to take.
        sigset_t all;
        sigset_t old;
        sigfillset(&all);
        pthread_sigmask(SIG_SETMASK, &all, &old);
        try {
            std::thread(KeepInTurn).detach();
            b.bStarted = true;
        } catch (const std::system_error&) {
        }
        pthread_sigmask(SIG_SETMASK, &old, nullptr);
        if (!b.bStarted)
            return FALSE;
    }
    unsigned i = b.nHanded % kTexts;
    b.texts[i].TakeOver(*this);
    b.more[i].assign(more ? more : "", nMore);
    b.nHanded++;
    if (b.bKeeperWaits)
        b.keeperWakes.notify_one();
    return TRUE;
}

void CTextOutput::WaitForBackground()
{
    Background& b = TheBackground();
    std::unique_lock<std::mutex> lock(b.mutex);
    WaitUntilKept(b, lock, b.nHanded);
}

TextKeepResult CTextOutput::FinishBackground()
{
    Background& b = TheBackground();
    std::unique_lock<std::mutex> lock(b.mutex);
    if (b.nFetched == b.nHanded)
        return kTextKeepFailed;
    if (b.nKept == b.nFetched)
        WaitUntilKept(b, lock, b.nHanded - b.nFetched > kTexts / 2 ? b.nFetched + kTexts / 2 : b.nHanded);
    return b.results[b.nFetched++ % kTexts];
}

BOOL CTextOutput::BackgroundKept()
{
    Background& b = TheBackground();
    std::lock_guard<std::mutex> lock(b.mutex);
    return b.nKept > b.nFetched;
}
