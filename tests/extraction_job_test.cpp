// The extraction job: output names, the keep rule, the overwrite policy, and
// the failures it reports.
#include <gtest/gtest.h>

#include <string>

#include "platform/fs.h"
#include "tests/fake_window.h"
#include "tests/scan_bytes.h"
#include "tests/songs.h"
#include "tests/temp_tree.h"

#if !defined(_WIN32)
#include <sys/stat.h>
#include <unistd.h>

#include "tests/file_size_limit.h"
#endif

using midi::Lyric;
using midi::Repeat;

namespace {

// A job in the root of a temporary tree, as the driver sets it for the start folder.
class ExtractionJob : public ::testing::Test {
protected:
    void SetUp() override
    {
        run.m_strStartFolder = tree.Root().c_str();
        run.m_strCurFolder = tree.Root().c_str();
        ASSERT_TRUE(fs::SetCurrentDir(tree.Root().c_str()));
    }
    TempTree tree;
    CFakeRun run;
};

TEST(OutputName, FromTheLastFullStop)
{
    const std::pair<std::string, std::string> cases[] = {
        {"song.mid", "song.txt"},     {"my.song.kar", "my.song.txt"}, {".mid", ".txt"},
        {"senza punto", "Error.txt"}, {"SONG.KAR", "SONG.txt"},
        {Repeat('n', 300) + ".kar", Repeat('n', 300) + ".txt"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(std::string(CExtractionJob::MakeOutputName(c.first.c_str())), c.second) << c.first;
}

struct KeepCase {
    const char* name;
    std::string content;
    bool bKept;
};

TEST_F(ExtractionJob, KeepsAtLeastMinCharsOfCountingText)
{
    const KeepCase cases[] = {
        {"114 counting", songs::Kept(), true},
        {"exactly 100", Lyric(Repeat('x', 50) + "\r") + Lyric(Repeat('y', 50) + "\r"), true},
        {"99", Lyric(Repeat('x', 50) + "\r") + Lyric(Repeat('y', 49) + "\r"), false},
        {"150 from the final write only", Lyric(Repeat('z', 150)), false},
        {"nothing", "MThd", false},
    };
    for (const KeepCase& c : cases) {
        tree.File("song.mid", c.content);
        std::string expectedText = ScanBytes(c.content).output;

        run.list.clear();
        EXPECT_EQ(!!run.ExtractLyrics("song.mid"), c.bKept) << c.name;
        EXPECT_EQ(tree.Exists("song.txt"), c.bKept) << c.name;
        if (c.bKept) {
            EXPECT_EQ(tree.Read("song.txt"), expectedText) << c.name;
            EXPECT_EQ(run.list, std::vector<std::string>{"song.txt"}) << c.name;
            EXPECT_EQ(std::string(run.m_strLyricsFound), "1") << c.name;
        }
        EXPECT_EQ(tree.CountEntries(""), c.bKept ? 2 : 1) << c.name << ": nothing else is left behind";
        std::remove("song.txt");
    }
    EXPECT_TRUE(run.errors.empty());
    EXPECT_TRUE(run.prompts.empty());
    EXPECT_FALSE(run.ErrorShown());
}

TEST_F(ExtractionJob, InputThatCannotBeOpened)
{
    tree.Folder("cartella.mid");
    for (const char* name : {"x.mid", "cartella.mid"}) {
        run.errors.clear();
        EXPECT_FALSE(run.ExtractLyrics(name));
        ASSERT_EQ(run.errors.size(), 1u);
        EXPECT_EQ(run.errors[0], std::string("ERRORE: impossibile aprire il file ") + name);
        EXPECT_EQ(std::string(run.m_strCurFile), name);
    }
    EXPECT_EQ(tree.CountEntries(""), 1);
    EXPECT_TRUE(run.ErrorShown());
}

// Two songs whose text files exist; the answers decide what becomes of them.
struct PolicyCase {
    const char* name;
    std::vector<int> answers;
    std::vector<std::string> prompts;
    bool bFirstReplaced, bSecondReplaced;
    BOOL bAskAfter, bSkipAfter;
};

TEST_F(ExtractionJob, OverwritePolicy)
{
    const PolicyCase cases[] = {
        {"yes asks again", {kAnswerYes, kAnswerYes}, {"a.txt", "b.txt"}, true, true, TRUE, FALSE},
        {"yes to all", {kAnswerYesAll}, {"a.txt"}, true, true, FALSE, FALSE},
        {"no asks again", {kAnswerNo, kAnswerYes}, {"a.txt", "b.txt"}, false, true, TRUE, FALSE},
        {"no to all", {kAnswerNoAll}, {"a.txt"}, false, false, FALSE, TRUE},
        {"closed prompt is no", {kAnswerCancel, kAnswerNo}, {"a.txt", "b.txt"}, false, false, TRUE, FALSE},
        {"a prompt that failed is no", {-1, kAnswerNo}, {"a.txt", "b.txt"}, false, false, TRUE, FALSE},
    };
    for (const PolicyCase& c : cases) {
        tree.File("a.mid", songs::Kept('a'));
        tree.File("b.kar", songs::Kept('b'));
        tree.File("a.txt", "old a");
        tree.File("b.txt", "old b");
        CFakeRun fresh;
        fresh.m_strStartFolder = fresh.m_strCurFolder = tree.Root().c_str();
        fresh.answers.assign(c.answers.begin(), c.answers.end());
        fresh.ExtractLyrics("a.mid");
        fresh.ExtractLyrics("b.kar");
        EXPECT_EQ(fresh.prompts, c.prompts) << c.name;
        EXPECT_EQ(tree.Read("a.txt"), c.bFirstReplaced ? songs::KeptText('a') : "old a") << c.name;
        EXPECT_EQ(tree.Read("b.txt"), c.bSecondReplaced ? songs::KeptText('b') : "old b") << c.name;
        EXPECT_EQ(!!fresh.m_bAskOverwrite, !!c.bAskAfter) << c.name;
        EXPECT_EQ(!!fresh.m_bSkipExisting, !!c.bSkipAfter) << c.name;
        EXPECT_EQ(tree.CountEntries(""), 4) << c.name;
    }
}

TEST_F(ExtractionJob, NoQuestionWithoutAnExistingFile)
{
    tree.File("song.mid", songs::Kept());
    EXPECT_TRUE(run.ExtractLyrics("song.mid"));
    EXPECT_TRUE(run.prompts.empty());
}

TEST_F(ExtractionJob, ReplacementThatYieldsTooLittleKeepsTheOldFile)
{
    tree.File("song.mid", songs::Short());
    tree.File("song.txt", "il testo di prima");
    run.answers = {kAnswerYes};
    EXPECT_FALSE(run.ExtractLyrics("song.mid"));
    EXPECT_EQ(tree.Read("song.txt"), "il testo di prima");
    EXPECT_EQ(tree.CountEntries(""), 2);
    EXPECT_TRUE(run.errors.empty());
}

TEST_F(ExtractionJob, AnythingBearingTheOutputNameIsAskedAbout)
{
    // Not openable as a file, yet it exists: the user is asked, and a refusal
    // to put the text in its place is reported.
    tree.Folder("song.txt/dentro");
    tree.File("song.mid", songs::Kept());
    run.answers = {kAnswerYes};
    EXPECT_FALSE(run.ExtractLyrics("song.mid"));
    EXPECT_EQ(run.prompts, std::vector<std::string>{"song.txt"});
    EXPECT_EQ(run.errors, std::vector<std::string>{"ERRORE: impossibile scrivere il file song.txt"});
    EXPECT_TRUE(run.list.empty());
    EXPECT_EQ(tree.CountEntries(""), 2);
}

TEST_F(ExtractionJob, SkipAllLeavesExistingFilesWithoutAsking)
{
    run.m_bAskOverwrite = FALSE;
    run.m_bSkipExisting = TRUE;
    tree.File("song.mid", songs::Kept());
    tree.File("song.txt", "old");
    tree.File("nuova.mid", songs::Kept());
    EXPECT_FALSE(run.ExtractLyrics("song.mid"));
    EXPECT_TRUE(run.ExtractLyrics("nuova.mid"));
    EXPECT_EQ(tree.Read("song.txt"), "old");
    EXPECT_TRUE(run.prompts.empty());
}

TEST_F(ExtractionJob, LongOutputNames)
{
    // Longer than the 160-byte name buffers of old, short enough for any platform.
    std::string stem = Repeat('L', 170);
    tree.File(stem + ".kar", songs::Kept());
    EXPECT_TRUE(run.ExtractLyrics((stem + ".kar").c_str()));
    EXPECT_EQ(tree.Read(stem + ".txt"), songs::KeptText());
    EXPECT_EQ(run.list, std::vector<std::string>{stem + ".txt"});
}

TEST_F(ExtractionJob, SameTextNameFromMidAndKar)
{
    tree.File("song.mid", songs::Kept('m'));
    tree.File("song.kar", songs::Kept('k'));
    run.answers = {kAnswerYes};
    EXPECT_TRUE(run.ExtractLyrics("song.mid"));
    EXPECT_TRUE(run.ExtractLyrics("song.kar"));
    EXPECT_EQ(run.prompts, std::vector<std::string>{"song.txt"});
    EXPECT_EQ(run.list, (std::vector<std::string>{"song.txt", "song.txt"}));
    EXPECT_EQ(std::string(run.m_strLyricsFound), "2");
    EXPECT_EQ(tree.Read("song.txt"), songs::KeptText('k'));
}

TEST_F(ExtractionJob, EntriesAreRelativeToTheStartFolder)
{
    tree.File("Rock/song.mid", songs::Kept());
    run.m_strCurFolder = tree.Path("Rock").c_str();
    ASSERT_TRUE(fs::SetCurrentDir(run.m_strCurFolder));
    EXPECT_TRUE(run.ExtractLyrics("song.mid"));
    EXPECT_EQ(run.list, std::vector<std::string>{std::string("Rock") + fs::kSep + "song.txt"});
}

// A stop request that first plays another program writing song.txt while the
// scan runs, then asks nothing.
BOOL g_bStopNow = FALSE;
BOOL g_bWriteMeanwhile = FALSE;
BOOL Meanwhile()
{
    if (g_bWriteMeanwhile) {
        g_bWriteMeanwhile = FALSE;
        if (FILE* f = std::fopen("song.txt", "wb")) {
            std::fputs("altrui", f);
            std::fclose(f);
        }
    }
    return g_bStopNow;
}

struct AppearCase {
    const char* name;
    OverwritePolicy policy;
    std::vector<std::string> errors;
};

TEST_F(ExtractionJob, TextFileThatAppearsMeanwhileIsNotClobbered)
{
    const AppearCase cases[] = {
        {"ask", kPolicyAsk, {"ERRORE: impossibile scrivere il file song.txt"}},
        {"replace all", kPolicyReplaceAll, {"ERRORE: impossibile scrivere il file song.txt"}},
        {"skip all: left alone as any existing file", kPolicySkipAll, {}},
    };
    for (const AppearCase& c : cases) {
        tree.File("song.mid", songs::Kept());
        CFakeRun fresh;
        fresh.m_strStartFolder = fresh.m_strCurFolder = tree.Root().c_str();
        fresh.m_bAskOverwrite = c.policy == kPolicyAsk;
        fresh.m_bSkipExisting = c.policy == kPolicySkipAll;
        fresh.m_pfnStopRequested = Meanwhile;
        g_bWriteMeanwhile = TRUE;
        EXPECT_FALSE(fresh.ExtractLyrics("song.mid")) << c.name;
        EXPECT_EQ(tree.Read("song.txt"), "altrui") << c.name;
        EXPECT_EQ(fresh.errors, c.errors) << c.name;
        EXPECT_TRUE(fresh.list.empty()) << c.name;
        EXPECT_TRUE(fresh.prompts.empty()) << c.name;
        EXPECT_EQ(tree.CountEntries(""), 2) << c.name;
        std::remove("song.txt");
    }
}

TEST_F(ExtractionJob, StoppedScanThrowsItsTextAway)
{
    tree.File("song.mid", songs::Kept());
    tree.File("song.txt", "il testo di prima");
    run.m_bAskOverwrite = FALSE;
    run.m_pfnStopRequested = Meanwhile;
    g_bStopNow = TRUE;
    BOOL bKept = run.ExtractLyrics("song.mid");
    g_bStopNow = FALSE;
    EXPECT_FALSE(bKept);
    EXPECT_EQ(tree.Read("song.txt"), "il testo di prima");
    EXPECT_TRUE(run.errors.empty());
    EXPECT_TRUE(run.list.empty());
    EXPECT_EQ(tree.CountEntries(""), 2);
}

TEST_F(ExtractionJob, ReadOnlyTextFileIsNotReplaced)
{
#if !defined(_WIN32)
    if (geteuid() == 0)
        GTEST_SKIP() << "root may write any file";
#endif
    tree.File("song.mid", songs::Kept());
    tree.File("song.txt", "protetto");
    std::filesystem::permissions(tree.Path("song.txt"), std::filesystem::perms::owner_read);
    run.m_bAskOverwrite = FALSE;
    EXPECT_FALSE(run.ExtractLyrics("song.mid"));
    std::filesystem::permissions(tree.Path("song.txt"), std::filesystem::perms::owner_all);
    EXPECT_EQ(run.errors, std::vector<std::string>{"ERRORE: impossibile scrivere il file song.txt"});
    EXPECT_EQ(tree.Read("song.txt"), "protetto");
    EXPECT_TRUE(run.list.empty());
    EXPECT_TRUE(run.ErrorShown());
}

#if !defined(_WIN32)
// Gives a scan up after a few blocks, so that an endless input ends the test.
int g_nBlocks = 0;
BOOL StopAfterAFewBlocks()
{
    return ++g_nBlocks > 100;
}

struct SpecialCase {
    const char* name;
    const char* entry;
    const char* linkTo;   // null: a named pipe
};

TEST_F(ExtractionJob, OnlyPlainFilesAreRead)
{
    // None of these may block the job or feed it for ever.
    const SpecialCase cases[] = {
        {"named pipe", "pipe.mid", nullptr},
        {"link to an endless device", "zero.kar", "/dev/zero"},
        {"link to a random device", "caso.mid", "/dev/urandom"},
        {"link to a terminal device", "tty.mid", "/dev/tty"},
    };
    for (const SpecialCase& c : cases) {
        ASSERT_EQ(c.linkTo ? symlink(c.linkTo, c.entry) : mkfifo(c.entry, 0644), 0) << c.name;
        run.errors.clear();
        run.m_pfnStopRequested = StopAfterAFewBlocks;
        g_nBlocks = 0;
        EXPECT_FALSE(run.ExtractLyrics(c.entry)) << c.name;
        EXPECT_EQ(run.errors, std::vector<std::string>{std::string("ERRORE: impossibile aprire il file ") + c.entry})
            << c.name;
        EXPECT_FALSE(tree.Exists(static_cast<const char*>(CExtractionJob::MakeOutputName(c.entry)))) << c.name;
    }
}

TEST_F(ExtractionJob, ReadErrorPartWayIsReportedAndKeepsTheOldFile)
{
    // Reading the process's own memory from offset 0 fails at once with EIO.
    ASSERT_EQ(symlink("/proc/self/mem", "memoria.mid"), 0);
    tree.File("memoria.txt", "il testo di prima");
    run.m_bAskOverwrite = FALSE;
    EXPECT_FALSE(run.ExtractLyrics("memoria.mid"));
    EXPECT_EQ(run.errors, std::vector<std::string>{"ERRORE: impossibile leggere il file memoria.mid"});
    EXPECT_EQ(tree.Read("memoria.txt"), "il testo di prima");
    EXPECT_TRUE(run.list.empty());
    EXPECT_EQ(tree.CountEntries(""), 2);
}

TEST_F(ExtractionJob, ReplacedTextFileKeepsItsModeAndLink)
{
    tree.File("song.mid", songs::Kept());
    tree.File("testi/song.txt", "vecchio");
    ASSERT_EQ(chmod(tree.Path("testi/song.txt").c_str(), 0600), 0);
    ASSERT_EQ(symlink("testi/song.txt", "song.txt"), 0);
    run.m_bAskOverwrite = FALSE;
    EXPECT_TRUE(run.ExtractLyrics("song.mid"));
    struct stat st;
    ASSERT_EQ(lstat("song.txt", &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    ASSERT_EQ(stat("song.txt", &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    EXPECT_EQ(tree.Read("testi/song.txt"), songs::KeptText());
    EXPECT_EQ(tree.CountEntries("testi"), 1);
}

TEST_F(ExtractionJob, FailedWriteIsReportedAndKeepsTheOldFile)
{
    // A file-size limit makes the text file's writes fail, as a full disk would.
    tree.File("song.mid", songs::Kept());
    tree.File("song.txt", "old");
    run.answers = {kAnswerYes};
    BOOL bKept;
    {
        FileSizeLimit limit(50);
        bKept = run.ExtractLyrics("song.mid");
    }

    EXPECT_FALSE(bKept);
    EXPECT_EQ(run.errors, std::vector<std::string>{"ERRORE: impossibile scrivere il file song.txt"});
    EXPECT_TRUE(run.list.empty());
    EXPECT_EQ(tree.Read("song.txt"), "old");
    EXPECT_EQ(tree.CountEntries(""), 2);
}
#endif

}  // namespace
