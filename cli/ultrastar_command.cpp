// versaro-cli --ultrastar=DIR: the main thread walks the folder and reads each
// song; the executor times it, the main thread names its folder and settles
// the overwrite question, and the executor renders it. Every result comes
// back in the order it was handed, for the list and the status line.
#include "cli/ultrastar_command.h"

#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <set>
#include <vector>

#include "cli/terminal_run.h"
#include "forms/cdg_schedule.h"
#include "forms/song_pipeline.h"
#include "forms/ultrastar_names.h"
#include "forms/ultrastar_song.h"
#include "platform/console.h"
#include "platform/fs.h"
#include "platform/processors.h"
#include "render/backing_track.h"
#include "render/song_folder.h"
#include "runner/song_executor.h"
#include "texts/run_texts.h"

namespace {

const int kMaxJobs = 64;
const std::chrono::milliseconds kPollTime(200);
// The songs a summary of notices names; the rest it counts.
const size_t kNamesShown = 3;
const size_t kMaxHeldSongs = size_t(64) << 20;

// The songs that got one notice, for its summary.
struct NoticeCount {
    int n = 0;
    std::string strNames;   // the first kNamesShown
};

// The notices of a run, each with its summary on a terminal.
enum NoticeKind {
    kNoticeNoWords,
    kNoticeNoMelody,
    kNoticeWrittenMeanwhile,
    kNoticeKinds,
};

// The texts of what a run writes for a song: a song folder, or an MP3+G song.
struct OutputTexts {
    CliText notices[kNoticeKinds];
    CliText summaries[kNoticeKinds];
    CliText overwrite, nameTaken, cannotWrite, cut, moved, total;
};
const OutputTexts kFolderTexts = {
    {kCliNoWords, kCliNoMelody, kCliSongWrittenMeanwhile},
    {kCliNoWordsSummary, kCliNoMelodySummary, kCliWrittenMeanwhileSummary},
    kCliSongOverwrite, kCliSongNameTaken, kCliSongCannotWrite, kCliSongCut, kCliSongFolderMoved, kCliTotalSongs};
const OutputTexts kPairTexts = {
    {kCliPairNoWords, kCliPairNoMelody, kCliPairWrittenMeanwhile},
    {kCliPairNoWordsSummary, kCliPairNoMelodySummary, kCliPairMeanwhileSummary},
    kCliPairOverwrite, kCliPairNameTaken, kCliPairCannotWrite, kCliPairCut, kCliPairMoved, kCliPairTotal};
const OutputTexts kVideoTexts = {
    {kCliVideoNoWords, kCliVideoNoMelody, kCliVideoWrittenMeanwhile},
    {kCliVideoNoWordsSummary, kCliVideoNoMelodySummary, kCliVideoMeanwhileSummary},
    kCliVideoOverwrite, kCliVideoNameTaken, kCliVideoCannotWrite, kCliVideoCut, kCliVideoMoved, kCliVideoTotal};
// As SongOutput.
const OutputTexts* const kOutputTexts[] = {&kFolderTexts, &kPairTexts, &kVideoTexts};
// The extension a song's file is listed with; a song folder is listed by its name.
const char* const kListedExtensions[] = {"", ".mp3", ".mp4"};

// A song read, timed and named, rendered on the executor into its folder, its
// MP3+G pair or its video. It renders the bytes and words read once, never
// the file again: a song changed or gone since gives no folder of another
// song's words and audio.
struct CSongFolderWork : public CSongWork {
    CSongFolderWork(CSongFolders& into, const SongFolderOptions& given) : folders(into), options(given) {}
    void Run(CStopCheck&) override
    {
        switch (output) {
        case kOutputPairs:
            result = folders.WritePair(strFolder, timed, cdg, bytes.data(), bytes.size(), options);
            break;
        case kOutputVideos:
            result = folders.WriteVideo(strFolder, timed, video, bytes.data(), bytes.size(), options);
            break;
        default:
            result = folders.Write(strFolder, std::move(song), bytes.data(), bytes.size(), options);
            break;
        }
        std::vector<unsigned char>().swap(bytes);
    }

    CSongFolders& folders;
    SongFolderOptions options;   // the melody's channel, whether a folder there is replaced
    SongOutput output = kOutputSongFolders;
    TimedLyrics timed;           // what an MP3+G song and a video draw
    CdgOptions cdg;
    VideoOptions video;
    CString strPath;             // the song
    std::string strFolder;       // its folder's name in DIR
    UltraStarSong song;          // its title and artist those of the folder's name
    std::vector<unsigned char> bytes;
    size_t nHeld = 0;            // the bytes it held as it was handed
    int64_t nUs = 0;             // the backing track's length, near enough, for the time left
    SongFolderResult result = {kSongStopped, 0};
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
    long long nSize = -1;
    FILE* in = fs::OpenForReading(path, &nSize);
    if (!in)
        return FALSE;
    // The room a song of known size needs, and a byte more to find it grown;
    // room doubled as it fills would hold a third more than the song.
    const size_t kFirstRoom = size_t(64) << 10;
    const size_t nSized = nSize >= 0 && static_cast<unsigned long long>(nSize) < kMaxHeldSong
                              ? static_cast<size_t>(nSize) + 1
                              : 0;
    if (nSized > bytes.capacity())
        std::vector<unsigned char>().swap(bytes);
    size_t n = 0;
    long long got = 1;
    while (got > 0 && n <= kMaxHeldSong) {
        if (n == bytes.size())
            bytes.resize(n == 0 && nSized ? nSized : std::min(std::max(2 * n, kFirstRoom), kMaxHeldSong + 1));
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

// One run: its songs, made and rendered on the executor, and the terminal it
// reports to. Each song is read once and handed to be timed; once it comes
// back, in the order the songs were handed, it is named and the policy is
// applied here. The folders of the songs read are rendered once every
// question about them is answered, so that no render runs under a question.
class CUltraStarRun : private CStopCheck {
public:
    CUltraStarRun(const UltraStarRequest& request, OverwritePolicy policy, const SongOptions& options);

    // Reads, names and renders every song, each read once; FALSE when stopped.
    BOOL Run(const std::vector<CString>& songs);
    BOOL ErrorShown() const { return m_bError; }
    size_t Written() const { return m_nWritten; }
    // The total at the end: %d what was written.
    CliText TotalText() const { return m_texts.total; }
    // Called as the run ends: the notices that a terminal's status line held
    // back, each in one line.
    void ShowNoticeSummary();

private:
    BOOL StopRequested() override { return m_stop || InterruptRequested(); }
    // Reads the song and hands it to be timed.
    void HandSong(const char* path);
    // Hands every song folder waiting to be rendered, and takes every result.
    void RenderWaiting();
    // Takes the results, in the order they were handed: with bAll all of
    // them, else those made already.
    void TakeResults(bool bAll);
    // Waits for the first result, with the status line and the stop asked meanwhile, and takes it.
    void TakeFirst();
    // A song timed: named, and its folder handed to be rendered as the policy says.
    void SongTimed(SongTask& task);
    // A song folder rendered.
    void Finish(const CSongFolderWork& work);
    void Notice(NoticeKind kind, const char* path);
    OverwriteAnswer Ask(const std::string& folder);
    void ShowLine(const char* text);
    void ShowStatus();
    // Whether DIR holds the whole song folder, or MP3+G song, `name`.
    bool IsDone(const std::string& name) const
    {
        switch (m_output) {
        case kOutputPairs:
            return m_folders.IsCompletePair(name, m_folderOptions.bZip);
        case kOutputVideos:
            return m_folders.IsCompleteVideo(name);
        default:
            return m_folders.IsComplete(name);
        }
    }

    OverwritePolicy m_policy;
    const int64_t m_nOffset;   // of the graphics' times, as the timed forms'
    SongFolderOptions m_folderOptions;
    // A notice scrolls past no status line: on a terminal each kind is
    // counted for a summary at the end.
    NoticeCount m_notices[kNoticeKinds];
    const SongOutput m_output;
    const VideoOptions m_video;
    const OutputTexts& m_texts;
    CFolderNames m_names;
    CSongFolders m_folders;
    std::string m_strDir;
    std::atomic<bool> m_stop{false};   // the renders under way and to come are given up
    CSongExecutor m_executor;
    std::vector<std::unique_ptr<CSongFolderWork>> m_waiting;   // named, to be rendered
    // The bytes of the songs read and not yet rendered: past kMaxHeldSongs,
    // the songs read are rendered before the next is read, so that what a
    // run holds does not grow with the collection.
    size_t m_nHeld = 0;

    const std::chrono::steady_clock::time_point m_start = std::chrono::steady_clock::now();
    size_t m_nQueued = 0;     // songs handed to be rendered
    size_t m_nFinished = 0;
    size_t m_nWritten = 0;
    int64_t m_nTotalUs = 0;   // of the songs queued
    int64_t m_nDoneUs = 0;    // of those finished
    BOOL m_bError = FALSE;
    CStatusLine m_status;
};

// Each syllable's colour in the graphics: its singer's, or one of its own
// for a syllable that several sing.
std::vector<int> CdgSingers(const TimedLyrics& timed)
{
    std::vector<int> singers;
    singers.reserve(timed.syllables.size());
    for (const TimedSyllable& syllable : timed.syllables) {
        const SingerSet set = syllable.nSingers;
        int singer = 0;
        while (set >> singer > 1)
            singer++;
        singers.push_back((set & (set - 1)) != 0 ? kCdgTogether : singer);
    }
    return singers;
}

SongOptions PipelineOptions(const SongOptions& options)
{
    // The words in UTF-8, timed: a song gets a folder only where its text
    // is long enough to keep, as where it would get a text file.
    SongOptions timed = options;
    timed.bUtf8 = TRUE;
    timed.bTimedSong = TRUE;
    return timed;
}

int WorkersOf(const UltraStarRequest& request)
{
    return request.nJobs > 0 ? request.nJobs : UsableProcessors();
}

CUltraStarRun::CUltraStarRun(const UltraStarRequest& request, OverwritePolicy policy, const SongOptions& options)
    : m_policy(policy), m_nOffset(options.nOffset), m_output(request.output), m_video(request.video),
      m_texts(*kOutputTexts[request.output]), m_folders(request.dir), m_strDir(request.dir),
      m_executor(PipelineOptions(options), WorkersOf(request), *this)
{
    if (m_output == kOutputPairs)
        m_folderOptions.track.nFormat = kTrackMp3;
    m_folderOptions.bZip = request.bZip;
    m_folderOptions.strSoundFont = request.strSoundFont;
    m_folderOptions.track.nMelodyPercent = request.nMelodyPercent;
    m_folderOptions.track.pStop = &m_stop;
}

BOOL CUltraStarRun::Run(const std::vector<CString>& songs)
{
    ShowStatus();
    for (const CString& path : songs) {
        if (StopRequested()) {
            m_stop = true;
            break;
        }
        if (m_nHeld >= kMaxHeldSongs)
            RenderWaiting();
        HandSong(path);
        TakeResults(false);
    }
    RenderWaiting();
    m_status.Clear();
    return !m_stop;
}

void CUltraStarRun::RenderWaiting()
{
    TakeResults(true);
    for (std::unique_ptr<CSongFolderWork>& work : m_waiting) {
        if (m_stop)
            break;
        while (!m_executor.HasRoom())
            TakeFirst();
        SongTask& render = m_executor.NextTask();
        render.strName = work->strPath;
        render.pWork = std::move(work);
        m_executor.Hand();
    }
    m_waiting.clear();
    TakeResults(true);
}

void CUltraStarRun::HandSong(const char* path)
{
    while (!m_executor.HasRoom())
        TakeFirst();
    SongTask& task = m_executor.NextTask();
    if (!ReadSong(path, task.song)) {
        ShowLine(FormatRunText(kTextCannotRead, path));
        m_bError = TRUE;
        return;
    }
    task.strName = path;
    m_nHeld += task.song.size();
    m_executor.Hand();
}

void CUltraStarRun::TakeResults(bool bAll)
{
    while (m_executor.InFlight() > 0 && (bAll || m_executor.FirstDone()))
        TakeFirst();
}

void CUltraStarRun::TakeFirst()
{
    for (;;) {
        const BOOL bDone = m_executor.WaitFirst(kPollTime);
        if (StopRequested()) {
            m_stop = true;
            m_executor.GiveUp();
        }
        if (bDone)
            break;
        ShowStatus();
    }
    SongTask& task = m_executor.TakeResult();
    if (task.pWork)
        Finish(static_cast<const CSongFolderWork&>(*task.pWork));
    else
        SongTimed(task);
    ShowStatus();
}

void CUltraStarRun::SongTimed(SongTask& task)
{
    const CString path = task.strName;
    const TimedLyrics& timed = task.timed;
    std::unique_ptr<CSongFolderWork> work(new CSongFolderWork(m_folders, m_folderOptions));
    work->nHeld = task.song.size();
    m_nHeld -= work->nHeld;
    if (m_stop)
        return;
    if (task.result.outcomes[kFileText] != kOutcomeKept || !task.bTimed || timed.syllables.empty()) {
        Notice(kNoticeNoWords, path);
        return;
    }
    if (!MelodyCarriesWords(timed) || !MakeUltraStarNotes(timed, RunTextIn(RunLanguage(), kTextSinger), work->song)) {
        Notice(kNoticeNoMelody, path);
        return;
    }
    work->nUs = SongMusicEnd(task.song.data(), task.song.size());
    const UltraStarNames names =
        MakeUltraStarNames(timed.strTitle, timed.strArtist, BaseName(path), CliTextOf(kCliUnknownArtist));
    work->strFolder = m_names.Claim(names.strFolder);
    work->song.strTitle = names.strTitle;
    work->song.strArtist = names.strArtist;
    work->options.track.nMelodyChannel = timed.nMelodyChannel;
    work->strPath = path;
    if (IsDone(work->strFolder)) {
        OverwriteAnswer answer = m_policy == kPolicyReplaceAll ? kAnswerYes
                                 : m_policy == kPolicySkipAll  ? kAnswerNo
                                                               : Ask(work->strFolder);
        if (answer == kAnswerYesAll)
            m_policy = kPolicyReplaceAll;
        else if (answer == kAnswerNoAll)
            m_policy = kPolicySkipAll;
        else if (answer == kAnswerCancel)
            m_stop = true;
        if (answer != kAnswerYes && answer != kAnswerYesAll)
            return;
        work->options.bReplace = true;
    }
    work->output = m_output;
    if (m_output == kOutputPairs) {
        work->cdg.nOffset = m_nOffset;
        work->cdg.singers = CdgSingers(timed);
    }
    if (m_output == kOutputVideos) {
        work->video = m_video;
        work->video.nOffset = m_nOffset;
    }
    if (m_output != kOutputSongFolders)
        work->timed = timed;
    // The song's bytes go with its folder, out of the slot that the next song takes.
    work->bytes.swap(task.song);
    m_nHeld += work->nHeld;
    m_nTotalUs += work->nUs;
    m_nQueued++;
    m_waiting.push_back(std::move(work));
}

void CUltraStarRun::Notice(NoticeKind kind, const char* path)
{
    if (!m_status.IsShown()) {
        ShowLine(CliFormat(m_texts.notices[kind], path).c_str());
        return;
    }
    NoticeCount& count = m_notices[kind];
    if (static_cast<size_t>(count.n) < kNamesShown)
        count.strNames += (count.n ? ", " : "") + std::string(BaseName(path));
    count.n++;
}

void CUltraStarRun::ShowNoticeSummary()
{
    for (int kind = 0; kind < kNoticeKinds; kind++) {
        const NoticeCount& count = m_notices[kind];
        if (count.n == 0)
            continue;
        const std::string names = count.strNames + (static_cast<size_t>(count.n) > kNamesShown ? ", ..." : "");
        m_status.Clear();
        std::fprintf(stderr, CliTextOf(m_texts.summaries[kind]), count.n, names.c_str());
        std::fputc('\n', stderr);
    }
}

OverwriteAnswer CUltraStarRun::Ask(const std::string& folder)
{
    m_status.Clear();
    return AskOnTerminal(CliFormat(m_texts.overwrite, fs::JoinPath(m_strDir.c_str(), folder.c_str())).c_str());
}

void CUltraStarRun::Finish(const CSongFolderWork& work)
{
    m_nHeld -= work.nHeld;
    const SongFolderResult& result = work.result;
    if (result.outcome != kSongStopped)
        m_nDoneUs += work.nUs;
    const CString path = fs::JoinPath(m_strDir.c_str(), work.strFolder.c_str());
    switch (result.outcome) {
    case kSongWritten:
        m_nFinished++;
        m_nWritten++;
        m_status.Clear();
        // An MP3+G song is listed by its audio, which hosts look for.
        std::printf("%s%s\n", static_cast<const char*>(path), m_folderOptions.bZip ? ".zip" : kListedExtensions[m_output]);
        std::fflush(stdout);
        return;
    case kSongStopped:
        return;
    case kSongExists:
        // A song folder that took the name after this song was read was
        // written meanwhile by another run into DIR: it stays, as a song
        // folder found at the start would.
        if (IsDone(work.strFolder)) {
            m_nFinished++;
            Notice(kNoticeWrittenMeanwhile, path);
            return;
        }
        ShowLine(CliFormat(m_texts.nameTaken, path).c_str());
        break;
    case kSongBadSong:
        ShowLine(CliFormat(kCliSongBadMidi, path).c_str());
        break;
    case kSongCut:
        ShowLine(CliFormat(m_texts.cut, work.strPath, MinutesSeconds(result.nTrackUs / 1000000).c_str(),
                           MinutesSeconds(result.nSungUs / 1000000).c_str())
                     .c_str());
        break;
    case kSongFolderMoved:
        ShowLine(CliFormat(m_texts.moved, path).c_str());
        break;
    case kSongNoEncoder: {
        // Its exit status in the run's language; a start that failed, in the system's words as the other errors.
        char status[64];
        std::snprintf(status, sizeof status, CliTextOf(kCliExitStatus), -result.nError);
        const char* why = result.nError < 0 ? status : std::strerror(result.nError ? result.nError : EIO);
        ShowLine(CliFormat(kCliNoEncoder, path, why).c_str());
        break;
    }
    case kSongNoSoundFont:
    case kSongWriteFailed:
        ShowLine(CliFormat(m_texts.cannotWrite, path, std::strerror(result.nError ? result.nError : EIO)).c_str());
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

void CUltraStarRun::ShowStatus()
{
    if (!m_status.IsShown())
        return;
    char line[160];
    std::snprintf(line, sizeof line, CliTextOf(kCliSongStatus), static_cast<int>(m_nFinished),
                  static_cast<int>(m_nQueued),
                  TimeLeft(std::chrono::steady_clock::now() - m_start, m_nFinished, m_executor.Threads(), m_nDoneUs,
                           m_nTotalUs)
                      .c_str());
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

// A picture's size, "1280x720": each even, 64 to 3840, as H.264 in yuv420p takes it.
BOOL ParseVideoSize(const char* text, VideoOptions* pVideo)
{
    const char* x = std::strchr(text, 'x');
    if (!x)
        return FALSE;
    const std::string width(text, static_cast<size_t>(x - text));
    int w = 0, h = 0;
    if (!ParseCount(width.c_str(), 3840, &w) || !ParseCount(x + 1, 3840, &h) || w < 64 || h < 64 || w % 2 || h % 2)
        return FALSE;
    pVideo->nWidth = w;
    pVideo->nHeight = h;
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
    const SongOutput output = HasPrefix(arg, "--mp3g=", &value)    ? kOutputPairs
                              : HasPrefix(arg, "--video=", &value) ? kOutputVideos
                                                                   : kOutputSongFolders;
    if (output != kOutputSongFolders || HasPrefix(arg, "--ultrastar=", &value)) {
        // One run writes one kind.
        if (request.dir && request.output != output)
            *pBad = kCliNotWithUltraStar;
        request.dir = value;
        request.output = output;
        if (*value == '\0')
            *pBad = output == kOutputSongFolders ? kCliUltraStarEmptyDir : kCliUnknownOption;
        *pValue = *pBad == kCliNotWithUltraStar || *value == '\0' ? arg : value;
        return TRUE;
    }
    if (HasPrefix(arg, "--soundfont=", &value)) {
        request.strSoundFont = value;
    } else if (HasPrefix(arg, "--melody-volume=", &value)) {
        if (!ParseCount(value, 100, &request.nMelodyPercent))
            *pBad = kCliBadMelodyVolume;
    } else if (std::strcmp(arg, "--zip") == 0) {
        request.bZip = true;
    } else if (HasPrefix(arg, "--video-size=", &value)) {
        if (!ParseVideoSize(value, &request.video))
            *pBad = kCliBadVideoSize;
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
    std::fprintf(stderr, CliTextOf(run.TotalText()), static_cast<int>(run.Written()));
    if (!bFinished) {
        EndAsRequested();
        return 130;
    }
    return run.ErrorShown() ? 1 : 0;
}
