// versaro-cli --ultrastar=DIR: the main thread walks the folder, reads each
// song, names its folder and settles the overwrite question; workers render
// the songs it queued, and their results come back to it, in one queue, for
// the list and the status line.
#include "cli/ultrastar_command.h"

#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "cli/terminal_run.h"
#include "forms/song_pipeline.h"
#include "forms/ultrastar_names.h"
#include "forms/ultrastar_song.h"
#include "platform/console.h"
#include "platform/fs.h"
#include "platform/processors.h"
#include "platform/quiet_thread.h"
#include "render/backing_track.h"
#include "render/song_folder.h"
#include "texts/run_texts.h"

namespace {

const int kMaxJobs = 64;
const std::chrono::milliseconds kPollTime(200);
// The songs a summary of notices names; the rest it counts.
const size_t kNamesShown = 3;
// The bytes of the songs read and waiting for their render: once they pass
// this, the songs queued are rendered before the next is read, so that what
// a run holds does not grow with the collection.
const size_t kMaxHeldSongs = size_t(64) << 20;

// A song read and named, waiting for its render. Its worker renders the
// bytes and notes read here, never the file again: a song changed or gone
// since gives no folder of another song's words and audio.
struct SongJob {
    CString path;
    std::string strFolder;
    std::vector<unsigned char> bytes;   // freed once rendered
    UltraStarSong song;                 // its title and artist those of the folder's name
    int nMelodyChannel;
    int64_t nUs;   // the backing track's length, near enough, for the time left
};

// The songs that got one notice, for its summary.
struct NoticeCount {
    int n = 0;
    std::string strNames;   // the first kNamesShown
};

// Each notice of a run, with its summary on a terminal.
const std::pair<CliText, CliText> kNotices[] = {{kCliNoWords, kCliNoWordsSummary},
                                                {kCliNoMelody, kCliNoMelodySummary},
                                                {kCliSongWrittenMeanwhile, kCliWrittenMeanwhileSummary}};
const size_t kNoticeKinds = sizeof kNotices / sizeof kNotices[0];

struct SongDone {
    size_t nJob;
    SongFolderResult result;
};

// The songs of `folder`, in the order of their names, then those of its
// subfolders when asked; FALSE when `folder` cannot be listed. Folder links
// are followed, but a folder reached again through any path is not walked
// again, as in the run of texts: a link back up would list its songs over
// and over, each into a folder of its own.
BOOL CollectSongs(const CString& folder, BOOL bSubfolders, std::set<fs::FolderId>& seen, std::vector<CString>& songs)
{
    fs::FindData data;
    BOOL bFailed = FALSE;
    fs::FindHandle search = fs::FindFirst(fs::JoinPath(folder, "*.*"), &data, &bFailed);
    if (search == fs::kNoSearch)
        return !bFailed;
    std::vector<std::string> files, folders;
    do {
        if (fs::IsSubfolder(data))
            folders.push_back(data.cFileName);
        else if (!(data.dwFileAttributes & fs::kAttrDirectory) && fs::IsSongName(data.cFileName))
            files.push_back(data.cFileName);
    } while (fs::FindNext(search, &data));
    fs::FindClose(search);
    std::sort(files.begin(), files.end());
    std::sort(folders.begin(), folders.end());
    for (const std::string& name : files)
        songs.push_back(fs::JoinPath(folder, name.c_str()));
    for (const std::string& name : folders) {
        const CString path = fs::JoinPath(folder, name.c_str());
        fs::FolderId id;
        if (!bSubfolders || (fs::GetFolderId(path, &id) && !seen.insert(id).second))
            continue;
        if (!CollectSongs(path, TRUE, seen, songs))
            std::fprintf(stderr, "%s\n", static_cast<const char*>(FormatRunText(kTextBadSubfolder, path)));
    }
    return TRUE;
}

// The song's bytes, at most one more than kMaxHeldSong; FALSE when it cannot
// be read. The buffer grows as the song needs it: made the largest size at
// once, it would fill 64 MB for every song.
BOOL ReadSong(const char* path, std::vector<unsigned char>& bytes)
{
    FILE* in = fs::OpenForReading(path);
    if (!in)
        return FALSE;
    const size_t kFirstRoom = size_t(64) << 10;
    size_t n = 0;
    long long got = 1;
    while (got > 0 && n <= kMaxHeldSong) {
        if (n == bytes.size())
            bytes.resize(std::min(std::max(2 * n, kFirstRoom), kMaxHeldSong + 1));
        got = fs::ReadInput(in, bytes.data() + n, bytes.size() - n);
        if (got > 0)
            n += static_cast<size_t>(got);
    }
    const BOOL bError = std::ferror(in);
    std::fclose(in);
    bytes.resize(n);
    return !bError;
}

// A text of the command line with its %s, up to three.
std::string CliFormat(CliText id, const char* arg, const char* arg2 = "", const char* arg3 = "")
{
    const int n = std::snprintf(nullptr, 0, CliTextOf(id), arg, arg2, arg3);
    std::string text(n > 0 ? static_cast<size_t>(n) : 0, '\0');
    std::snprintf(&text[0], text.size() + 1, CliTextOf(id), arg, arg2, arg3);
    return text;
}

std::string MinutesSeconds(long long seconds)
{
    char text[32];
    std::snprintf(text, sizeof text, "%lld:%02lld", seconds / 60, seconds % 60);
    return text;
}

const char* BaseName(const char* path)
{
    const char* slash = std::strrchr(path, fs::kSep);
    return slash ? slash + 1 : path;
}

// The time left by the seconds of song rendered and still to render: a song
// of twenty minutes takes as long as six of three and a half. "?" until each
// worker could have finished a song: before, the songs under way are most
// of what was done, and the time left would be many times the true one.
std::string TimeLeft(std::chrono::steady_clock::duration elapsed, size_t nFinished, int nWorkers, int64_t nDoneUs,
                     int64_t nTotalUs)
{
    if (nDoneUs <= 0 || nFinished < static_cast<size_t>(nWorkers))
        return "?";
    const double seconds = std::chrono::duration<double>(elapsed).count() * static_cast<double>(nTotalUs - nDoneUs)
                           / static_cast<double>(nDoneUs);
    return MinutesSeconds(static_cast<long long>(seconds + 0.5));
}

// One run: its songs, its workers and the terminal it reports to.
class CUltraStarRun {
public:
    CUltraStarRun(const UltraStarRequest& request, OverwritePolicy policy, const SongOptions& options);

    // Reads, names and renders every song, each read once; FALSE when
    // stopped.
    BOOL Run(const std::vector<CString>& songs);
    BOOL ErrorShown() const { return m_bError; }
    size_t Written() const { return m_nWritten; }
    // Called as the run ends: the notices that a terminal's status line held
    // back, each in one line.
    void ShowNoticeSummary();

private:
    // Reads and names the songs not yet read, while the bytes held stay
    // under kMaxHeldSongs, and asks what the policy leaves open; FALSE when
    // stopped.
    BOOL Prepare(const std::vector<CString>& songs);
    // Renders the songs queued and not yet rendered; FALSE when stopped.
    BOOL Render();
    void PrepareSong(const char* path);
    void Work();
    void Finish(const SongDone& done);
    void Notice(CliText id, const char* path);
    OverwriteAnswer Ask(const std::string& folder);
    void ShowLine(const char* text);
    void ShowStatus(std::chrono::steady_clock::duration elapsed);

    const UltraStarRequest& m_request;
    OverwritePolicy m_policy;
    const SongOptions m_songOptions;
    std::unique_ptr<CSongPipeline> m_pipeline;   // made to prepare songs, let go while they render
    SongOutputs m_outputs;
    std::vector<unsigned char> m_bytes;   // the song being prepared
    size_t m_nPrepared = 0;               // of the run's songs
    size_t m_nHeld = 0;                   // bytes of the songs queued since the last render
    // A notice scrolls past no status line: on a terminal each kind is
    // counted for a summary at the end.
    NoticeCount m_notices[kNoticeKinds];   // as kNotices
    CFolderNames m_names;
    CSongFolders m_folders;
    std::string m_strDir;
    std::vector<SongJob> m_jobs;
    std::vector<bool> m_replace;

    std::atomic<bool> m_stop{false};
    std::atomic<size_t> m_nNext{0};     // the next job a worker takes
    std::mutex m_doneLock;
    std::condition_variable m_doneReady;
    std::deque<SongDone> m_done;        // drained on the main thread
    int m_nWorkers = 0;
    int m_nWorking = 0;                 // workers not yet ended; under m_doneLock

    size_t m_nFinished = 0;
    size_t m_nWritten = 0;
    int64_t m_nTotalUs = 0;   // of the songs queued
    int64_t m_nDoneUs = 0;    // of those finished
    BOOL m_bError = FALSE;
    CStatusLine m_status;
};

SongOptions PipelineOptions(const SongOptions& options)
{
    // The words in UTF-8, and a timed form, which the pipeline makes only
    // for a text long enough to keep: a song gets a folder only where it
    // would get a text file.
    SongOptions timed = options;
    timed.bUtf8 = TRUE;
    timed.bJson = TRUE;
    return timed;
}

CUltraStarRun::CUltraStarRun(const UltraStarRequest& request, OverwritePolicy policy, const SongOptions& options)
    : m_request(request), m_policy(policy), m_songOptions(PipelineOptions(options)),
      m_folders(request.dir),
      m_strDir(request.dir)
{
}

BOOL CUltraStarRun::Run(const std::vector<CString>& songs)
{
    do {
        if (!Prepare(songs) || !Render())
            return FALSE;
    } while (m_nPrepared < songs.size());
    return TRUE;
}

BOOL CUltraStarRun::Prepare(const std::vector<CString>& songs)
{
    m_nHeld = 0;
    while (m_nPrepared < songs.size() && m_nHeld < kMaxHeldSongs) {
        if (InterruptRequested() || m_stop)
            return FALSE;
        PrepareSong(songs[m_nPrepared++]);
    }
    return !m_stop;
}

void CUltraStarRun::PrepareSong(const char* path)
{
    SongJob job;
    if (!ReadSong(path, m_bytes)) {
        ShowLine(FormatRunText(kTextCannotRead, path));
        m_bError = TRUE;
        return;
    }
    if (!m_pipeline)
        m_pipeline.reset(new CSongPipeline(m_songOptions));
    m_pipeline->Run(m_bytes.data(), m_bytes.size(), path, m_outputs);
    const TimedLyrics& timed = m_pipeline->Timed();
    if (m_outputs.outcomes[kFileJson] != kOutcomeKept || timed.syllables.empty()) {
        Notice(kCliNoWords, path);
        return;
    }
    job.path = path;
    if (!MelodyCarriesWords(timed) || !MakeUltraStarNotes(timed, RunTextIn(RunLanguage(), kTextSinger), job.song)) {
        Notice(kCliNoMelody, path);
        return;
    }
    job.nUs = SongMusicEnd(m_bytes.data(), m_bytes.size());
    const UltraStarNames names =
        MakeUltraStarNames(timed.strTitle, timed.strArtist, BaseName(path), CliTextOf(kCliUnknownArtist));
    job.strFolder = m_names.Claim(names.strFolder);
    job.song.strTitle = names.strTitle;
    job.song.strArtist = names.strArtist;
    job.nMelodyChannel = timed.nMelodyChannel;
    bool bReplace = false;
    if (m_folders.IsComplete(job.strFolder)) {
        OverwriteAnswer answer = m_policy == kPolicyReplaceAll ? kAnswerYes
                                 : m_policy == kPolicySkipAll  ? kAnswerNo
                                                               : Ask(job.strFolder);
        if (answer == kAnswerYesAll)
            m_policy = kPolicyReplaceAll;
        else if (answer == kAnswerNoAll)
            m_policy = kPolicySkipAll;
        else if (answer == kAnswerCancel)
            m_stop = true;
        if (answer != kAnswerYes && answer != kAnswerYesAll)
            return;
        bReplace = true;
    }
    m_nTotalUs += job.nUs;
    m_nHeld += m_bytes.size();
    job.bytes.swap(m_bytes);
    m_jobs.push_back(std::move(job));
    m_replace.push_back(bReplace);
}

void CUltraStarRun::Notice(CliText id, const char* path)
{
    if (!m_status.IsShown()) {
        ShowLine(CliFormat(id, path).c_str());
        return;
    }
    size_t kind = 0;
    while (kNotices[kind].first != id)
        kind++;
    NoticeCount& count = m_notices[kind];
    if (static_cast<size_t>(count.n) < kNamesShown)
        count.strNames += (count.n ? ", " : "") + std::string(BaseName(path));
    count.n++;
}

void CUltraStarRun::ShowNoticeSummary()
{
    for (size_t kind = 0; kind < kNoticeKinds; kind++) {
        const NoticeCount& count = m_notices[kind];
        if (count.n == 0)
            continue;
        const std::string names = count.strNames + (static_cast<size_t>(count.n) > kNamesShown ? ", ..." : "");
        m_status.Clear();
        std::fprintf(stderr, CliTextOf(kNotices[kind].second), count.n, names.c_str());
        std::fputc('\n', stderr);
    }
}

OverwriteAnswer CUltraStarRun::Ask(const std::string& folder)
{
    m_status.Clear();
    return AskOnTerminal(CliFormat(kCliSongOverwrite, fs::JoinPath(m_strDir.c_str(), folder.c_str())).c_str());
}

BOOL CUltraStarRun::Render()
{
    if (m_nNext >= m_jobs.size())
        return !m_stop;
    // What preparing held is not needed while the songs render: for a song
    // of 50 MB, 290 MB beside the workers'.
    m_pipeline.reset();
    std::vector<unsigned char>().swap(m_bytes);
    m_outputs = SongOutputs();
    int nWorkers = m_request.nJobs > 0 ? m_request.nJobs : UsableProcessors();
    nWorkers = std::max(1, std::min(nWorkers, static_cast<int>(m_jobs.size() - m_nNext)));
    const auto start = std::chrono::steady_clock::now();
    std::vector<std::thread> workers;
    m_nWorking = nWorkers;   // each worker counts itself out as it ends
    for (int i = 0; i < nWorkers; i++) {
        std::thread worker = StartQuietThread([this] { Work(); });
        if (!worker.joinable())
            break;
        workers.push_back(std::move(worker));
    }
    if (workers.empty()) {
        // The system gave no thread: this one renders the songs, and the
        // run ends as after its workers.
        m_nWorking = 1;
        Work();
    } else {
        std::lock_guard<std::mutex> lock(m_doneLock);
        m_nWorking -= nWorkers - static_cast<int>(workers.size());
    }
    m_nWorkers = std::max(1, static_cast<int>(workers.size()));
    ShowStatus(std::chrono::steady_clock::duration::zero());
    std::unique_lock<std::mutex> lock(m_doneLock);
    while (m_nWorking > 0 || !m_done.empty()) {
        if (m_done.empty())
            m_doneReady.wait_for(lock, kPollTime);
        if (InterruptRequested())
            m_stop = true;
        std::deque<SongDone> done;
        done.swap(m_done);
        lock.unlock();
        for (const SongDone& d : done)
            Finish(d);
        ShowStatus(std::chrono::steady_clock::now() - start);
        lock.lock();
    }
    lock.unlock();
    for (std::thread& worker : workers)
        worker.join();
    m_nNext = m_jobs.size();   // each worker took one past the last
    m_status.Clear();
    return !m_stop;
}

// A worker: takes the next song until none is left or the run is stopped.
void CUltraStarRun::Work()
{
    SongFolderOptions options;
    options.strSoundFont = m_request.strSoundFont;
    options.track.nMelodyPercent = m_request.nMelodyPercent;
    options.track.pStop = &m_stop;
    size_t n;
    while (!m_stop && !InterruptRequested() && (n = m_nNext++) < m_jobs.size()) {
        SongJob& job = m_jobs[n];
        options.track.nMelodyChannel = job.nMelodyChannel;
        options.bReplace = m_replace[n];
        SongDone done = {n, m_folders.Write(job.strFolder, std::move(job.song), job.bytes.data(), job.bytes.size(),
                                            options)};
        std::vector<unsigned char>().swap(job.bytes);
        std::lock_guard<std::mutex> lock(m_doneLock);
        m_done.push_back(done);
        m_doneReady.notify_one();
    }
    std::lock_guard<std::mutex> lock(m_doneLock);
    m_nWorking--;
    m_doneReady.notify_one();
}

// Called on the main thread for each song a worker ended.
void CUltraStarRun::Finish(const SongDone& done)
{
    const SongJob& job = m_jobs[done.nJob];
    if (done.result.outcome != kSongStopped)
        m_nDoneUs += job.nUs;
    const CString path = fs::JoinPath(m_strDir.c_str(), job.strFolder.c_str());
    switch (done.result.outcome) {
    case kSongWritten:
        m_nFinished++;
        m_nWritten++;
        m_status.Clear();
        std::printf("%s\n", static_cast<const char*>(path));
        std::fflush(stdout);
        return;
    case kSongStopped:
        return;
    case kSongExists:
        // A song folder that took the name after this song was read was
        // written meanwhile by another run into DIR: it stays, as a song
        // folder found at the start would.
        if (m_folders.IsComplete(job.strFolder)) {
            m_nFinished++;
            Notice(kCliSongWrittenMeanwhile, path);
            return;
        }
        ShowLine(CliFormat(kCliSongNameTaken, path).c_str());
        break;
    case kSongBadSong:
        ShowLine(CliFormat(kCliSongBadMidi, path).c_str());
        break;
    case kSongCut:
        ShowLine(CliFormat(kCliSongCut, job.path, MinutesSeconds(done.result.nTrackUs / 1000000).c_str(),
                           MinutesSeconds(done.result.nSungUs / 1000000).c_str())
                     .c_str());
        break;
    case kSongFolderMoved:
        ShowLine(CliFormat(kCliSongFolderMoved, path).c_str());
        break;
    case kSongNoSoundFont:
    case kSongWriteFailed:
        ShowLine(CliFormat(kCliSongCannotWrite, path, std::strerror(done.result.nError ? done.result.nError : EIO))
                     .c_str());
        break;
    }
    m_nFinished++;
    m_bError = TRUE;
}

void CUltraStarRun::ShowLine(const char* text)
{
    m_status.Clear();
    std::fprintf(stderr, "%s\n", text);
}

void CUltraStarRun::ShowStatus(std::chrono::steady_clock::duration elapsed)
{
    if (!m_status.IsShown())
        return;
    char line[160];
    std::snprintf(line, sizeof line, CliTextOf(kCliSongStatus), static_cast<int>(m_nFinished),
                  static_cast<int>(m_jobs.size()),
                  TimeLeft(elapsed, m_nFinished, m_nWorkers, m_nDoneUs, m_nTotalUs).c_str());
    m_status.Show(line);
}

// A value of 0 to `max` written in full; FALSE for anything else.
BOOL ParseCount(const char* text, int max, int* pValue)
{
    char* end = nullptr;
    errno = 0;
    const long value = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || errno != 0 || value < 0 || value > max || *text == '+' || *text == '-')
        return FALSE;
    *pValue = static_cast<int>(value);
    return TRUE;
}

BOOL HasPrefix(const char* arg, const char* prefix, const char** pValue)
{
    const size_t len = std::strlen(prefix);
    if (std::strncmp(arg, prefix, len) != 0)
        return FALSE;
    *pValue = arg + len;
    return TRUE;
}

// Makes the folder DIR where it does not exist; the system's error number
// when it cannot be made, or exists and is no folder, else 0. A file for DIR
// is refused at the start, once, rather than at each song.
int MakeDir(const char* dir)
{
    if (mkdir(dir, 0777) == 0)
        return 0;
    if (errno != EEXIST)
        return errno;
    struct stat st;
    if (stat(dir, &st) != 0)
        return errno;
    return S_ISDIR(st.st_mode) ? 0 : ENOTDIR;
}

}  // namespace

BOOL ParseUltraStarOption(char* arg, UltraStarRequest& request, CliText* pBad, const char** pValue)
{
    *pBad = kCliTexts;
    const char* value = nullptr;
    if (std::strcmp(arg, "--ultrastar") == 0) {
        *pBad = kCliUltraStarNoDir;
        *pValue = arg;
        return TRUE;
    }
    if (HasPrefix(arg, "--ultrastar=", &value)) {
        request.dir = value;
        if (*value == '\0')
            *pBad = kCliUltraStarEmptyDir;
        *pValue = value;
        return TRUE;
    }
    if (HasPrefix(arg, "--soundfont=", &value)) {
        request.strSoundFont = value;
    } else if (HasPrefix(arg, "--melody-volume=", &value)) {
        if (!ParseCount(value, 100, &request.nMelodyPercent))
            *pBad = kCliBadMelodyVolume;
    } else if (HasPrefix(arg, "--jobs=", &value)) {
        if (!ParseCount(value, kMaxJobs, &request.nJobs) || request.nJobs == 0)
            *pBad = kCliBadJobs;
    } else {
        return FALSE;
    }
    *pValue = value;
    request.onlyOption = request.onlyOption ? request.onlyOption : arg;
    return TRUE;
}

int RunUltraStar(const UltraStarRequest& request, const char* folder, BOOL bSubfolders, OverwritePolicy policy,
                 const SongOptions& options)
{
    CatchInterrupt();
    if (const char* missing = SynthesizerMissing()) {
        std::fprintf(stderr, CliTextOf(kCliNoSynthesizer), missing);
        return 2;
    }
    if (!SoundFontLoads(request.strSoundFont.c_str())) {
        std::fprintf(stderr, CliTextOf(kCliNoSoundFont), request.strSoundFont.c_str());
        return 2;
    }
    if (const int error = MakeDir(request.dir)) {
        const CString reason = ReasonOf(error);
        std::fprintf(stderr, CliTextOf(kCliCannotMakeFolder), request.dir, static_cast<const char*>(reason));
        return 2;
    }
    const CString start = folder ? CString(folder) : fs::GetCurrentDir();
    std::vector<CString> songs;
    std::set<fs::FolderId> seen;
    fs::FolderId id;
    if (fs::GetFolderId(start, &id))
        seen.insert(id);
    if (!CollectSongs(start, bSubfolders, seen, songs)) {
        std::fprintf(stderr, "%s\n", static_cast<const char*>(FormatRunText(kTextBadPath, start)));
        return 2;
    }
    CUltraStarRun run(request, policy, options);
    const BOOL bFinished = run.Run(songs);
    run.ShowNoticeSummary();
    std::fprintf(stderr, CliTextOf(kCliTotalSongs), static_cast<int>(run.Written()));
    if (!bFinished) {
        EndAsRequested();
        return 130;
    }
    return run.ErrorShown() ? 1 : 0;
}
