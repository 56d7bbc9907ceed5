// Texts given their names in the background while the run goes on: the same
// texts, list, messages and questions as a run that keeps each in turn, and a
// stopped run lists every text that got its name.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "forms/song_options.h"
#include "platform/text_output.h"
#include "tests/fake_window.h"
#include "tests/midi_bytes.h"
#include "tests/smf_bytes.h"
#include "tests/songs.h"
#include "tests/temp_tree.h"

#if !defined(_WIN32)
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/naming_calls.h"
#endif

namespace {

const std::string kSep(1, fs::kSep);

// A song whose text outgrows what a text holds in memory, so that its file
// is made while texts before it may still be kept in the background.
std::string LongSong()
{
    std::string s = "MThd";
    for (int i = 0; i < 300; i++)
        s += midi::Lyric(midi::Repeat(static_cast<char>('a' + i % 26), 19) + "\r");
    return s;
}

// A karaoke song with times, of `nLines` lines of the letter: its timed forms
// outgrow what a text holds in memory from about forty lines on.
std::string TimedSong(int nLines, char letter)
{
    smf::Track words;
    words.Text(0, "@KMIDI KARAOKE FILE");
    for (int i = 0; i < nLines; i++)
        words.Text(240, std::string(i == 0 ? "\\" : "/") + midi::Repeat(letter, 19));
    words.Text(240, "/").End();
    smf::File f(smf::Header(1, 2, 480));
    f.Add(smf::Track().Tempo(0, 500000).End()).Add(words);
    return f.Bytes();
}

// Texts whose names meet (a.mid and a.kar), a long text, a short one, a name
// held by a folder, a text there already, more texts in one folder than are
// kept in the background at a time, and subfolders.
void MakeTree(TempTree& tree)
{
    tree.File("a.mid", songs::Kept('a'));
    tree.File("a.kar", songs::Kept('b'));
    tree.File("B.MID", songs::Kept('c'));
    tree.File("b.mid", songs::Kept('d'));
    tree.File("short.mid", songs::Short());
    tree.File("held.mid", songs::Kept('e'));
    tree.Folder("held.txt");
    tree.File("old.mid", songs::Kept('f'));
    tree.File("old.txt", "old");
    for (int i = 0; i < 40; i++)
        tree.File("many" + kSep + "m" + std::to_string(i) + ".kar", songs::Kept(static_cast<char>('a' + i % 26)));
    tree.File("many" + kSep + "long.kar", LongSong());
    tree.File("meet" + kSep + "x.mid", songs::Kept('i'));
    tree.File("meet" + kSep + "x.kar", songs::Kept('j'));
    tree.File("many" + kSep + "m7.txt", "old");
    for (int i = 0; i < 12; i++)
        tree.File("timed" + kSep + "t" + std::to_string(i) + ".kar", TimedSong(i % 3 == 0 ? 60 : 8, 'k'));
    tree.File("timed" + kSep + "t1.lrc", "old");
    tree.Folder("timed" + kSep + "t2.ass");
    tree.File("timed" + kSep + "t4.txt", "old");
    for (int i = 0; i < 3; i++) {
        tree.File("full" + kSep + "f" + std::to_string(i) + ".kar", TimedSong(8, 'l'));
    }
    tree.File("sub" + kSep + "c.mid", songs::Kept('g'));
    tree.File("sub" + kSep + "deeper" + kSep + "d.kar", songs::Kept('h'));
#if !defined(_WIN32)
    mkfifo(tree.Path("pipe.kar").c_str(), 0644);
#endif
}

// Every text file and timed form of the tree, with its bytes.
std::map<std::string, std::string> Texts(const TempTree& tree)
{
    std::map<std::string, std::string> texts;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(tree.Base())) {
        std::string ext = entry.path().extension().string();
        if (entry.is_regular_file() && (ext == ".txt" || ext == ".lrc" || ext == ".ass"))
            texts[std::filesystem::relative(entry.path(), tree.Base()).string()] = tree.Read(
                std::filesystem::relative(entry.path(), tree.Base()).string());
    }
    return texts;
}

// What the run showed, in the order it showed it.
class CLoggedRun : public CFakeRun {
public:
    using CFakeRun::CFakeRun;
    std::vector<std::string> shown;

protected:
    OverwriteAnswer AskOverwrite(const CString& outputName) override
    {
        shown.push_back("question: " + std::string(static_cast<const char*>(outputName)));
        return CFakeRun::AskOverwrite(outputName);
    }
    void ShowRunError(const CString& text) override
    {
        shown.push_back("error: " + std::string(static_cast<const char*>(text)));
        CFakeRun::ShowRunError(text);
    }
    void AddFoundLyric(const CString& entry) override
    {
        shown.push_back("listed: " + std::string(static_cast<const char*>(entry)));
        CFakeRun::AddFoundLyric(entry);
    }
    void ShowMessage(const CString& text, RunText caption, MessageIcon icon) override
    {
        shown.push_back("message: " + std::string(static_cast<const char*>(text)));
        CFakeRun::ShowMessage(text, caption, icon);
    }
};

// Settings that make the songs on three threads, whatever the machine's processors.
RunSettings OnThreads(const SongOptions& options = SongOptions(), StopRequest pfnStop = nullptr)
{
    RunSettings settings = StopSettings(pfnStop);
    settings.songOptions = options;
    settings.nThreads = 3;
    return settings;
}

#if !defined(_WIN32)
// Whether the folder of the descriptor `dir` is named `name`.
bool InFolder(int dir, const char* name)
{
    char path[4096];
    std::string link = "/proc/self/fd/" + std::to_string(dir);
    ssize_t n = readlink(link.c_str(), path, sizeof path - 1);
    std::string folder(path, n > 0 ? static_cast<size_t>(n) : 0);
    std::string end = kSep + name;
    return folder.size() >= end.size() && folder.compare(folder.size() - end.size(), end.size(), end) == 0;
}

// A disk that is full in the folder "full", and slow in "many", so that the
// songs made on threads pile up there; in "taken", another program gives
// g0.kar's text file its name as the text's file is made, after the policy
// looked at the name.
int OpenUnnamedOnAFullOrSlowDisk(int dir, const char* folder, mode_t mode)
{
    if (InFolder(dir, "full")) {
        errno = ENOSPC;
        return -1;
    }
    if (InFolder(dir, "many"))
        usleep(2000);
    if (InFolder(dir, "taken")) {
        int taken = openat(dir, "g0.txt", O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (taken >= 0)
            close(taken);
    }
    return openat(dir, folder, O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
}

NamingCalls OnAFullOrSlowDisk()
{
    NamingCalls calls = kSystemNamingCalls;
    calls.pfnOpenUnnamed = OpenUnnamedOnAFullOrSlowDisk;
    return calls;
}
#endif

struct RunSeen {
    std::vector<std::string> shown;
    std::map<std::string, std::string> texts;
    int examined = 0, found = 0, written = 0, left = 0;
};

// The files a run writes for each song.
enum SongForms {
    kPlainText,
    kUtf8Text,
    kTimedForms,   // UTF-8 text, .lrc and .ass
};

RunSeen RunOverTree(OverwritePolicy policy, BOOL bBackground, SongForms kind)
{
    TempTree tree;
    MakeTree(tree);
    SongOptions options;
    options.bUtf8 = kind != kPlainText;
    options.bLrc = options.bAss = kind == kTimedForms;
    EXPECT_TRUE(options.SetFromCode("auto"));
    RunSettings settings = OnThreads(options);
    settings.nThreads = bBackground ? 3 : 0;
    CLoggedRun run(settings);
    run.answers = {kAnswerYes, kAnswerNo, kAnswerYes, kAnswerNo};
#if !defined(_WIN32)
    run.Committer().SetNamingCalls(OnAFullOrSlowDisk());
#endif
    EXPECT_TRUE(run.StartRun(tree.Root().c_str(), TRUE, policy));
    run.RunToEnd();
    RunSeen seen;
    seen.shown = run.shown;
    seen.texts = Texts(tree);
    seen.examined = run.FilesExamined();
    seen.found = run.LyricsFound();
    seen.written = run.FilesWritten();
    seen.left = run.FilesLeft();
    return seen;
}

TEST(BackgroundKeep, GivesWhatARunKeepingEachTextInTurnGives)
{
    const struct {
        const char* name;
        OverwritePolicy policy;
        SongForms forms;
    } cases[] = {
        {"replace all", kPolicyReplaceAll, kPlainText},
        {"skip all", kPolicySkipAll, kPlainText},
        {"ask", kPolicyAsk, kPlainText},
        {"UTF-8, replace all", kPolicyReplaceAll, kUtf8Text},
        {"UTF-8, ask", kPolicyAsk, kUtf8Text},
        // A form whose name is taken waits for its question until the song's text is listed.
        {"timed forms, replace all", kPolicyReplaceAll, kTimedForms},
        {"timed forms, skip all", kPolicySkipAll, kTimedForms},
        {"timed forms, ask", kPolicyAsk, kTimedForms},
    };
    for (const auto& c : cases) {
        RunSeen inTurn = RunOverTree(c.policy, FALSE, c.forms);
        RunSeen background = RunOverTree(c.policy, TRUE, c.forms);
        EXPECT_EQ(background.shown, inTurn.shown) << c.name;
        EXPECT_EQ(background.texts, inTurn.texts) << c.name;
        EXPECT_EQ(background.examined, inTurn.examined) << c.name;
        EXPECT_EQ(background.found, inTurn.found) << c.name;
        EXPECT_EQ(background.written, inTurn.written) << c.name;
        EXPECT_EQ(background.left, inTurn.left) << c.name;
        // The run kept texts at all.
        EXPECT_GT(inTurn.found, 40) << c.name;
    }
}

#if !defined(_WIN32)
// A name that another program takes while the song is made: the song keeps
// the policy it was handed with, on a thread as in turn.
TEST(BackgroundKeep, NameTakenWhileASongIsMadeIsToldByThePolicyItWasHandedWith)
{
    const struct {
        OverwritePolicy policy;
        std::vector<std::string> shown;
        int left;
    } cases[] = {
        {kPolicyAsk, {"error: ERRORE: impossibile scrivere il file g0.txt"}, 0},
        {kPolicyReplaceAll, {"error: ERRORE: impossibile scrivere il file g0.txt"}, 0},
        {kPolicySkipAll, {}, 1},
    };
    for (const auto& c : cases) {
        for (int nThreads : {0, 3}) {
            TempTree tree;
            tree.File("taken" + kSep + "g0.kar", TimedSong(8, 'm'));
            SongOptions options;
            options.bUtf8 = options.bLrc = TRUE;
            RunSettings settings = OnThreads(options);
            settings.nThreads = nThreads;
            CLoggedRun run(settings);
            run.Committer().SetNamingCalls(OnAFullOrSlowDisk());
            ASSERT_TRUE(run.StartRun(tree.Path("taken").c_str(), FALSE, c.policy));
            run.RunToEnd();
            EXPECT_EQ(run.shown, c.shown) << c.policy << " " << nThreads;
            EXPECT_EQ(run.FilesLeft(), c.left) << c.policy << " " << nThreads;
            EXPECT_EQ(tree.Read("taken" + kSep + "g0.txt"), "") << c.policy << " " << nThreads;
            EXPECT_FALSE(tree.Exists("taken" + kSep + "g0.lrc")) << c.policy << " " << nThreads;
        }
    }
}
#endif

TEST(BackgroundKeep, StoppedRunListsEveryTextThatGotItsName)
{
    // Plain texts go to the committer's thread, songs with timed lyrics to the workers.
    for (BOOL bTimed : {FALSE, TRUE}) {
        for (int ticks : {3, 10, 25}) {
            TempTree tree;
            for (int i = 0; i < 40; i++)
                tree.File("s" + std::to_string(i) + ".mid", bTimed ? TimedSong(8, 'a') : songs::Kept());
            SongOptions options;
            options.bLrc = bTimed;
            CFakeRun run(OnThreads(options));
            ASSERT_TRUE(run.StartRun(tree.Root().c_str(), FALSE, kPolicyReplaceAll));
            for (int i = 0; i < ticks; i++)
                run.ScanTick();
            run.StopRun();
            std::vector<std::string> onDisk;
            for (const auto& text : Texts(tree))
                onDisk.push_back(text.first);
            std::sort(onDisk.begin(), onDisk.end());
            std::vector<std::string> listed = run.list;
            std::sort(listed.begin(), listed.end());
            EXPECT_EQ(listed, onDisk) << ticks;
            EXPECT_EQ(run.LyricsFound(), ticks) << ticks;
            EXPECT_EQ(run.FilesWritten(), bTimed ? 2 * ticks : ticks) << ticks;
        }
    }
}

TEST(BackgroundKeep, RunDroppedWhileItsSongsAreMadeKeepsThemWhole)
{
    TempTree tree;
    for (int i = 0; i < 12; i++)
        tree.File("s" + std::to_string(i) + ".kar", TimedSong(60, 'a'));
    int examined = 0;
    {
        SongOptions options;
        options.bLrc = options.bAss = TRUE;
        CFakeRun dropped(OnThreads(options));
        ASSERT_TRUE(dropped.StartRun(tree.Root().c_str(), FALSE, kPolicyReplaceAll));
        for (int i = 0; i < 6; i++)
            dropped.ScanTick();
        examined = dropped.FilesExamined();
    }
    // Each song examined has its three files, each as a run in turn makes it.
    TempTree inTurn;
    for (int i = 0; i < 12; i++)
        inTurn.File("s" + std::to_string(i) + ".kar", TimedSong(60, 'a'));
    RunSettings settings;
    settings.songOptions.bLrc = settings.songOptions.bAss = TRUE;
    CFakeRun run(settings);
    ASSERT_TRUE(run.StartRun(inTurn.Root().c_str(), FALSE, kPolicyReplaceAll));
    run.RunToEnd();
    std::map<std::string, std::string> made = Texts(tree);
    std::map<std::string, std::string> whole = Texts(inTurn);
    EXPECT_GE(examined, 3);
    EXPECT_EQ(made.size(), 3u * static_cast<unsigned>(examined));
    for (const auto& file : made)
        EXPECT_EQ(file.second, whole[file.first]) << file.first;
}

#if !defined(_WIN32)
// A run dropped while its texts are kept in the background waits for them:
// they are kept in their own folder, and the next run is told of its own
// texts, not of those.
TEST(BackgroundKeep, RunDroppedPartWayLeavesNoResultToTheNext)
{
    TempTree tree;
    tree.File("full" + kSep + "a.mid", songs::Kept('a'));
    tree.File("full" + kSep + "b.mid", songs::Kept('b'));
    tree.File("next" + kSep + "c.mid", songs::Kept('c'));
    {
        CFakeRun dropped(OnThreads());
        dropped.Committer().SetNamingCalls(OnAFullOrSlowDisk());
        ASSERT_TRUE(dropped.StartRun(tree.Path("full").c_str(), FALSE, kPolicyReplaceAll));
        dropped.ScanTick();
    }
    CFakeRun next(OnThreads());
    next.Committer().SetNamingCalls(OnAFullOrSlowDisk());
    ASSERT_TRUE(next.StartRun(tree.Path("next").c_str(), FALSE, kPolicyReplaceAll));
    next.RunToEnd();
    EXPECT_EQ(next.list, std::vector<std::string>{"c.txt"});
    EXPECT_TRUE(next.errors.empty());
    // c.mid and its text; a.mid and b.mid alone on the full disk.
    EXPECT_EQ(tree.CountEntries("next"), 2);
    EXPECT_EQ(tree.CountEntries("full"), 2);
}
#endif

// Asked between the blocks of each scan: what the list and the folder held
// when the scan of the long song began.
const CFakeRun* g_pWatched = nullptr;
int g_nListedBeforeLongScan = -1;
bool g_bNamedBeforeLongScan = false;

BOOL NoteLongScan()
{
    if (g_pWatched && std::string(g_pWatched->CurrentFile()) == "long.kar" && g_nListedBeforeLongScan < 0) {
        g_nListedBeforeLongScan = static_cast<int>(g_pWatched->kept.size());
        const CString folder = g_pWatched->m_strCurFolder;
        g_bNamedBeforeLongScan = fs::Exists(fs::JoinPath(folder, "a.txt")) && fs::Exists(fs::JoinPath(folder, "b.txt"));
    }
    return FALSE;
}

TEST(BackgroundKeep, TextsBeforeALongScanBearTheirNamesAndAreListedFirst)
{
    TempTree tree;
    tree.File("a.mid", songs::Kept('a'));
    tree.File("b.mid", songs::Kept('b'));
    // Megabytes of nothing: a scan of many blocks.
    tree.File("long.kar", "MThd" + std::string(3 << 20, '\0'));
    // In turn, the long song's scan asks the stop request between its blocks.
    RunSettings settings = OnThreads(SongOptions(), NoteLongScan);
    settings.nThreads = 0;
    CFakeRun run(settings);
    g_pWatched = &run;
    ASSERT_TRUE(run.StartRun(tree.Root().c_str(), FALSE, kPolicyReplaceAll));
    run.RunToEnd();
    g_pWatched = nullptr;
    EXPECT_EQ(g_nListedBeforeLongScan, 2);
    EXPECT_TRUE(g_bNamedBeforeLongScan);
}

}  // namespace
