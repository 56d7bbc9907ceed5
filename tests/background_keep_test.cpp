// Texts given their names in the background while the run goes on: the same
// texts, list, messages and questions as a run that keeps each in turn, and a
// stopped run lists every text that got its name.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tests/fake_window.h"
#include "tests/midi_bytes.h"
#include "tests/songs.h"
#include "tests/temp_tree.h"

#if !defined(_WIN32)
#include <sys/stat.h>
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
    tree.File("sub" + kSep + "c.mid", songs::Kept('g'));
    tree.File("sub" + kSep + "deeper" + kSep + "d.kar", songs::Kept('h'));
#if !defined(_WIN32)
    mkfifo(tree.Path("pipe.kar").c_str(), 0644);
#endif
}

// Every file of the tree but the songs, with its bytes.
std::map<std::string, std::string> Texts(const TempTree& tree)
{
    std::map<std::string, std::string> texts;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(tree.Base())) {
        std::string ext = entry.path().extension().string();
        if (entry.is_regular_file() && ext == ".txt")
            texts[std::filesystem::relative(entry.path(), tree.Base()).string()] = tree.Read(
                std::filesystem::relative(entry.path(), tree.Base()).string());
    }
    return texts;
}

// What the run showed, in the order it showed it.
class CLoggedRun : public CFakeRun {
public:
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

struct RunSeen {
    std::vector<std::string> shown;
    std::map<std::string, std::string> texts;
    int examined = 0, found = 0;
};

RunSeen RunOverTree(OverwritePolicy policy, BOOL bBackground)
{
    TempTree tree;
    MakeTree(tree);
    CLoggedRun run;
    run.m_bKeepInBackground = bBackground;
    run.answers = {kAnswerYes, kAnswerNo, kAnswerYes, kAnswerNo};
    EXPECT_TRUE(run.StartRun(tree.Root().c_str(), TRUE, policy));
    run.RunToEnd();
    RunSeen seen;
    seen.shown = run.shown;
    seen.texts = Texts(tree);
    seen.examined = run.FilesExamined();
    seen.found = run.LyricsFound();
    return seen;
}

TEST(BackgroundKeep, GivesWhatARunKeepingEachTextInTurnGives)
{
    const struct {
        const char* name;
        OverwritePolicy policy;
    } cases[] = {{"replace all", kPolicyReplaceAll}, {"skip all", kPolicySkipAll}, {"ask", kPolicyAsk}};
    for (const auto& c : cases) {
        RunSeen inTurn = RunOverTree(c.policy, FALSE);
        RunSeen background = RunOverTree(c.policy, TRUE);
        EXPECT_EQ(background.shown, inTurn.shown) << c.name;
        EXPECT_EQ(background.texts, inTurn.texts) << c.name;
        EXPECT_EQ(background.examined, inTurn.examined) << c.name;
        EXPECT_EQ(background.found, inTurn.found) << c.name;
        // The run kept texts at all.
        EXPECT_GT(inTurn.found, 40) << c.name;
    }
}

TEST(BackgroundKeep, StoppedRunListsEveryTextThatGotItsName)
{
    for (int ticks : {3, 10, 25}) {
        TempTree tree;
        for (int i = 0; i < 40; i++)
            tree.File("s" + std::to_string(i) + ".mid", songs::Kept());
        CFakeRun run;
        run.m_bKeepInBackground = TRUE;
        ASSERT_TRUE(run.StartRun(tree.Root().c_str(), FALSE, kPolicyReplaceAll));
        for (int i = 0; i < ticks; i++)
            run.ScanTick();
        run.StopRun();
        std::vector<std::string> onDisk;
        for (const auto& text : Texts(tree))
            onDisk.push_back(text.first);
        EXPECT_EQ(run.list, onDisk) << ticks;
        EXPECT_EQ(run.LyricsFound(), ticks) << ticks;
    }
}

// Asked between the blocks of each scan: what the list and the folder held
// when the scan of the long song began.
const CFakeRun* g_pWatched = nullptr;
int g_nListedBeforeLongScan = -1;
bool g_bNamedBeforeLongScan = false;

BOOL NoteLongScan()
{
    if (g_pWatched && std::string(g_pWatched->CurrentFile()) == "long.kar" && g_nListedBeforeLongScan < 0) {
        g_nListedBeforeLongScan = static_cast<int>(g_pWatched->kept.size());
        g_bNamedBeforeLongScan = fs::Exists("a.txt") && fs::Exists("b.txt");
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
    CFakeRun run;
    run.m_bKeepInBackground = TRUE;
    run.m_pfnStopRequested = NoteLongScan;
    g_pWatched = &run;
    ASSERT_TRUE(run.StartRun(tree.Root().c_str(), FALSE, kPolicyReplaceAll));
    run.RunToEnd();
    g_pWatched = nullptr;
    EXPECT_EQ(g_nListedBeforeLongScan, 2);
    EXPECT_TRUE(g_bNamedBeforeLongScan);
}

}  // namespace
