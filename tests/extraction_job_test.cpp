// The extraction job: output names, the keep rule, the overwrite policy, and
// the outcome it gives for each file.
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
    // Start folder and current folder are both the root here, so list entries are bare names such
    // as song.txt. The working directory moves there too, because the tests create and remove
    // files by relative names. A failed assertion here keeps the test body from running.
    void SetUp() override
    {
        run.m_strStartFolder = tree.Root().c_str();
        run.m_strCurFolder = tree.Root().c_str();
        ASSERT_TRUE(fs::SetCurrentDir(tree.Root().c_str()));
    }
    // Declared before the run, so it is destroyed after it: the folder outlives the job that works
    // in it.
    TempTree tree;
    CFakeRun run;
};

// A song's file name and the names expected for its text and its timed lyrics.
struct NameCase {
    std::string song, text, lrc;
};

TEST(OutputName, FromTheLastFullStop)
{
    // Only the part after the last full stop is replaced, so my.song.kar gives my.song.txt, and
    // the stem keeps its case. A name without a full stop gives the stem Error. The 300-letter
    // stem must come through whole, not cut to a fixed length.
    const NameCase cases[] = {
        {"song.mid", "song.txt", "song.lrc"},
        {"my.song.kar", "my.song.txt", "my.song.lrc"},
        {".mid", ".txt", ".lrc"},
        {"senza punto", "Error.txt", "Error.lrc"},
        {"SONG.KAR", "SONG.txt", "SONG.lrc"},
        {"canzone.karaoke", "canzone.txt", "canzone.lrc"},
        {Repeat('n', 300) + ".kar", Repeat('n', 300) + ".txt", Repeat('n', 300) + ".lrc"},
    };
    for (const NameCase& c : cases) {
        EXPECT_EQ(std::string(SongFileName(c.song.c_str())), c.text) << c.song;
        // The second argument chooses the form; left out, as above, it gives the text's name.
        EXPECT_EQ(std::string(SongFileName(c.song.c_str(), kFileLrc)), c.lrc) << c.song;
    }
}

// The bytes written as song.mid and the outcome expected for its text.
struct KeepCase {
    const char* name;
    std::string content;
    ExtractOutcome outcome;
};

TEST_F(ExtractionJob, KeepsAtLeastMinCharsOfCountingText)
{
    // The limit is tried from both sides: 50 + 50 letters are kept, 50 + 49 are not. The \r ending
    // each line cannot count, or the 99 case would reach 101 and pass. The 150 letters have no \r
    // after them, and although they exceed the limit they do not count towards it.
    const KeepCase cases[] = {
        {"114 counting", songs::Kept(), kOutcomeKept},
        {"exactly 100", Lyric(Repeat('x', 50) + "\r") + Lyric(Repeat('y', 50) + "\r"), kOutcomeKept},
        {"99", Lyric(Repeat('x', 50) + "\r") + Lyric(Repeat('y', 49) + "\r"), kOutcomeTooShort},
        {"150 from the final write only", Lyric(Repeat('z', 150)), kOutcomeTooShort},
        {"nothing", "MThd", kOutcomeTooShort},
    };
    int nKept = 0;
    for (const KeepCase& c : cases) {
        tree.File("song.mid", c.content);
        // The expected text comes from scanning the same bytes directly, so the job must write
        // just what the scan puts out.
        std::string expectedText = ScanBytes(c.content).output;
        bool bKept = c.outcome == kOutcomeKept;

        // One run serves all the cases. Its list is emptied for each, but its count of lyrics goes
        // on, which is why it is compared with a running nKept: 1 after the first case, 2 after
        // the second.
        run.list.clear();
        ExtractResult r = run.ExtractLyrics("song.mid");
        EXPECT_EQ(r.outcomes[kFileText], c.outcome) << c.name;
        EXPECT_EQ(r.outcomes[kFileLrc], kOutcomeNotAsked) << c.name;
        EXPECT_EQ(std::string(r.names[kFileText]), "song.txt") << c.name;
        EXPECT_EQ(tree.Exists("song.txt"), bKept) << c.name;
        if (bKept) {
            EXPECT_EQ(tree.Read("song.txt"), expectedText) << c.name;
            EXPECT_EQ(run.list, std::vector<std::string>{"song.txt"}) << c.name;
            EXPECT_EQ(run.LyricsFound(), ++nKept) << c.name;
        }
        EXPECT_EQ(tree.CountEntries(""), bKept ? 2 : 1) << c.name << ": nothing else is left behind";
        // A text left here would make the next case ask about replacing it, and no prompt is
        // expected at the end. After a case that kept nothing there is no file, and the failed
        // removal does not matter.
        std::remove("song.txt");
    }
    EXPECT_TRUE(run.prompts.empty());
}

TEST_F(ExtractionJob, InputThatCannotBeOpened)
{
    // A folder with a song's name exists but cannot be read as a file; x.mid does not exist at
    // all. Both must give the same outcome.
    tree.Folder("cartella.mid");
    for (const char* name : {"x.mid", "cartella.mid"}) {
        ExtractResult r = run.ExtractLyrics(name);
        EXPECT_EQ(r.outcomes[kFileText], kOutcomeCannotOpen) << name;
        EXPECT_EQ(std::string(r.strFile), name);
        EXPECT_TRUE(r.names[kFileText].IsEmpty()) << name << ": no output name is built";
        // The name is recorded even though the file could not be opened.
        EXPECT_EQ(std::string(run.CurrentFile()), name);
    }
    EXPECT_EQ(tree.CountEntries(""), 1);
}

// Two songs whose text files exist; the answers decide what becomes of them.
struct PolicyCase {
    const char* name;
    // Given to the prompts in order. A "to all" answer settles both songs, so those rows hold one
    // answer and one prompt.
    std::vector<OverwriteAnswer> answers;
    std::vector<std::string> prompts;
    bool bFirstReplaced, bSecondReplaced;
    // The policy the run is left with: only the "to all" answers change it.
    OverwritePolicy after;
};

TEST_F(ExtractionJob, OverwritePolicy)
{
    const PolicyCase cases[] = {
        {"yes asks again", {kAnswerYes, kAnswerYes}, {"a.txt", "b.txt"}, true, true, kPolicyAsk},
        {"yes to all", {kAnswerYesAll}, {"a.txt"}, true, true, kPolicyReplaceAll},
        {"no asks again", {kAnswerNo, kAnswerYes}, {"a.txt", "b.txt"}, false, true, kPolicyAsk},
        {"no to all", {kAnswerNoAll}, {"a.txt"}, false, false, kPolicySkipAll},
        {"closed prompt is no", {kAnswerCancel, kAnswerNo}, {"a.txt", "b.txt"}, false, false, kPolicyAsk},
    };
    for (const PolicyCase& c : cases) {
        tree.File("a.mid", songs::Kept('a'));
        tree.File("b.kar", songs::Kept('b'));
        tree.File("a.txt", "old a");
        tree.File("b.txt", "old b");
        // A new run for each case, because an answer may have changed the policy of the last one.
        // No policy is set, so this also relies on a run starting out with asking.
        CFakeRun fresh;
        fresh.m_strStartFolder = fresh.m_strCurFolder = tree.Root().c_str();
        fresh.answers.assign(c.answers.begin(), c.answers.end());
        EXPECT_EQ(fresh.ExtractLyrics("a.mid").outcomes[kFileText], c.bFirstReplaced ? kOutcomeKept : kOutcomeSkipped)
            << c.name;
        EXPECT_EQ(fresh.ExtractLyrics("b.kar").outcomes[kFileText], c.bSecondReplaced ? kOutcomeKept : kOutcomeSkipped)
            << c.name;
        EXPECT_EQ(fresh.prompts, c.prompts) << c.name;
        EXPECT_EQ(tree.Read("a.txt"), c.bFirstReplaced ? songs::KeptText('a') : "old a") << c.name;
        EXPECT_EQ(tree.Read("b.txt"), c.bSecondReplaced ? songs::KeptText('b') : "old b") << c.name;
        EXPECT_EQ(fresh.m_policy, c.after) << c.name;
        // Two songs and two texts: a temporary file left over would make five.
        EXPECT_EQ(tree.CountEntries(""), 4) << c.name;
    }
}

TEST_F(ExtractionJob, NoQuestionWithoutAnExistingFile)
{
    tree.File("song.mid", songs::Kept());
    EXPECT_TRUE(run.ExtractLyrics("song.mid").IsKept());
    EXPECT_TRUE(run.prompts.empty());
}

TEST_F(ExtractionJob, ReplacementThatYieldsTooLittleKeepsTheOldFile)
{
    tree.File("song.mid", songs::Short());
    tree.File("song.txt", "il testo di prima");
    // The yes allows the replacement but does not carry it out: the old text goes only if the new
    // one is long enough to keep.
    run.answers = {kAnswerYes};
    EXPECT_EQ(run.ExtractLyrics("song.mid").outcomes[kFileText], kOutcomeTooShort);
    EXPECT_EQ(tree.Read("song.txt"), "il testo di prima");
    EXPECT_EQ(tree.CountEntries(""), 2);
}

TEST_F(ExtractionJob, AnythingBearingTheOutputNameIsAskedAbout)
{
    // Not openable as a file, yet it exists: the user is asked, and a refusal
    // to put the text in its place is reported.
    tree.Folder("song.txt/dentro");
    tree.File("song.mid", songs::Kept());
    // Even with a yes the text cannot take the folder's place, so the outcome is a failed write
    // and not a skip.
    run.answers = {kAnswerYes};
    ExtractResult r = run.ExtractLyrics("song.mid");
    EXPECT_EQ(r.outcomes[kFileText], kOutcomeCannotWrite);
    EXPECT_EQ(std::string(r.names[kFileText]), "song.txt");
    EXPECT_EQ(run.prompts, std::vector<std::string>{"song.txt"});
    EXPECT_TRUE(run.list.empty());
    EXPECT_EQ(tree.CountEntries(""), 2);
}

TEST_F(ExtractionJob, SkipAllLeavesExistingFilesWithoutAsking)
{
    // This policy concerns only texts that already exist: song.mid is skipped, while nuova.mid has
    // no text yet and is written.
    run.m_policy = kPolicySkipAll;
    tree.File("song.mid", songs::Kept());
    tree.File("song.txt", "old");
    tree.File("nuova.mid", songs::Kept());
    EXPECT_EQ(run.ExtractLyrics("song.mid").outcomes[kFileText], kOutcomeSkipped);
    EXPECT_TRUE(run.ExtractLyrics("nuova.mid").IsKept());
    EXPECT_EQ(tree.Read("song.txt"), "old");
    EXPECT_TRUE(run.prompts.empty());
}

TEST_F(ExtractionJob, LongOutputNames)
{
    // Longer than the 160-byte name buffers of old, short enough for any platform.
    std::string stem = Repeat('L', 170);
    // With its extension the name has 174 bytes. The 300-letter name tried in OutputName is only
    // built, never created, since common file systems stop at 255.
    tree.File(stem + ".kar", songs::Kept());
    EXPECT_TRUE(run.ExtractLyrics((stem + ".kar").c_str()).IsKept());
    EXPECT_EQ(tree.Read(stem + ".txt"), songs::KeptText());
    EXPECT_EQ(run.list, std::vector<std::string>{stem + ".txt"});
}

// The first song of a folder that writes a text keeps its name for the run,
// whatever the policy: the second is read, not written, and says whose words
// the text holds. A first song without words leaves the name to the second.
TEST_F(ExtractionJob, SameTextNameFromMidAndKar)
{
    const struct {
        const char* name;
        OverwritePolicy policy;
        bool bMidHasWords;
    } cases[] = {
        {"ask", kPolicyAsk, true},
        {"replace all", kPolicyReplaceAll, true},
        {"skip all", kPolicySkipAll, true},
        {"a .mid without words", kPolicyReplaceAll, false},
    };
    for (const auto& c : cases) {
        // The bare MThd yields too little text, so song.mid writes nothing and does not claim the
        // name song.txt.
        tree.File("song.mid", c.bMidHasWords ? songs::Kept('m') : std::string("MThd"));
        tree.File("song.kar", songs::Kept('k'));
        // The text of the case before would count as an existing file, and the first song would
        // then be asked about or skipped.
        std::remove("song.txt");
        CFakeRun twice;
        twice.m_strStartFolder = twice.m_strCurFolder = tree.Root().c_str();
        twice.m_policy = c.policy;
        twice.ExtractLyrics("song.mid");
        const ExtractResult kar = twice.ExtractLyrics("song.kar");
        EXPECT_EQ(kar.outcomes[kFileText], c.bMidHasWords ? kOutcomeNameOfEarlier : kOutcomeKept) << c.name;
        EXPECT_EQ(std::string(kar.strEarlier), c.bMidHasWords ? "song.mid" : "") << c.name;
        // By the time song.kar is read song.txt exists, yet even the asking policy puts no
        // question: the name is already taken within the run.
        EXPECT_TRUE(twice.prompts.empty()) << c.name;
        EXPECT_EQ(twice.list, std::vector<std::string>{"song.txt"}) << c.name;
        EXPECT_EQ(twice.LyricsFound(), 1) << c.name;
        EXPECT_EQ(tree.Read("song.txt"), songs::KeptText(c.bMidHasWords ? 'm' : 'k')) << c.name;
    }
}

// Text names that differ but for their case are one text only where the
// file system holds them as one.
TEST_F(ExtractionJob, TextNamesThatDifferInCase)
{
    tree.File("Song.mid", songs::Kept('m'));
    tree.File("song.kar", songs::Kept('k'));
    tree.File("song.txt", "old");
    run.m_policy = kPolicyReplaceAll;
    EXPECT_TRUE(run.ExtractLyrics("Song.mid").IsKept());
    // The file system is probed rather than guessed from the platform. If song.txt now reads as
    // the words of Song.mid, both names are one file and the second song must leave it. If it
    // still reads "old", they are two files and the second song replaces its own.
    const bool bOneFile = tree.Read("song.txt") == songs::KeptText('m');
    EXPECT_EQ(run.ExtractLyrics("song.kar").outcomes[kFileText], bOneFile ? kOutcomeNameOfEarlier : kOutcomeKept);
    EXPECT_EQ(tree.Read("Song.txt"), songs::KeptText('m'));
}

TEST_F(ExtractionJob, EntriesAreRelativeToTheStartFolder)
{
    tree.File("Rock/song.mid", songs::Kept());
    // The start folder stays at the root, so the entry in the list must gain the Rock folder and a
    // separator.
    run.m_strCurFolder = tree.Path("Rock").c_str();
    ASSERT_TRUE(fs::SetCurrentDir(run.m_strCurFolder));
    EXPECT_TRUE(run.ExtractLyrics("song.mid").IsKept());
    EXPECT_EQ(run.list, std::vector<std::string>{std::string("Rock") + fs::kSep + "song.txt"});
}

// A stop request that first plays another program writing song.txt while the
// scan runs, then asks nothing.
BOOL g_bStopNow = FALSE;
// Makes the next call of Meanwhile write the file, once. The request is a plain function without
// arguments, so its state has to be global.
BOOL g_bWriteMeanwhile = FALSE;
BOOL Meanwhile()
{
    if (g_bWriteMeanwhile) {
        // Cleared before writing, so later calls during the same scan do not write the file again.
        g_bWriteMeanwhile = FALSE;
        if (FILE* f = std::fopen("song.txt", "wb")) {
            std::fputs("altrui", f);
            std::fclose(f);
        }
    }
    return g_bStopNow;
}

// What a policy makes of a text that was not there when the extraction began.
struct AppearCase {
    const char* name;
    OverwritePolicy policy;
    ExtractOutcome outcome;
};

// No prompt is expected, as there was nothing to ask about at the start. Replacing all does not
// cover a file that turned up during the scan either: its content stays and the name is reported
// as taken.
TEST_F(ExtractionJob, TextFileThatAppearsMeanwhileIsNotClobbered)
{
    const AppearCase cases[] = {
        {"ask", kPolicyAsk, kOutcomeNameTaken},
        {"replace all", kPolicyReplaceAll, kOutcomeNameTaken},
        {"skip all: left alone as any existing file", kPolicySkipAll, kOutcomeSkipped},
    };
    for (const AppearCase& c : cases) {
        tree.File("song.mid", songs::Kept());
        CFakeRun fresh(StopSettings(Meanwhile));
        fresh.m_strStartFolder = fresh.m_strCurFolder = tree.Root().c_str();
        fresh.m_policy = c.policy;
        // Set again for each case, since the request clears it when it writes.
        g_bWriteMeanwhile = TRUE;
        EXPECT_EQ(fresh.ExtractLyrics("song.mid").outcomes[kFileText], c.outcome) << c.name;
        EXPECT_EQ(tree.Read("song.txt"), "altrui") << c.name;
        EXPECT_TRUE(fresh.list.empty()) << c.name;
        EXPECT_TRUE(fresh.prompts.empty()) << c.name;
        EXPECT_EQ(tree.CountEntries(""), 2) << c.name;
        std::remove("song.txt");
    }
}

TEST_F(ExtractionJob, StoppedScanThrowsItsTextAway)
{
    CFakeRun stopping(StopSettings(Meanwhile));
    stopping.m_strStartFolder = stopping.m_strCurFolder = tree.Root().c_str();
    tree.File("song.mid", songs::Kept());
    tree.File("song.txt", "il testo di prima");
    stopping.m_policy = kPolicyReplaceAll;
    // Set only around this one call, because the flag is global and would stop the scans of later
    // tests that use the same request. Replace all is in force, so only the stop can save the old
    // text.
    g_bStopNow = TRUE;
    ExtractOutcome outcome = stopping.ExtractLyrics("song.mid").outcomes[kFileText];
    g_bStopNow = FALSE;
    EXPECT_EQ(outcome, kOutcomeStopped);
    EXPECT_EQ(tree.Read("song.txt"), "il testo di prima");
    EXPECT_TRUE(stopping.list.empty());
    EXPECT_EQ(tree.CountEntries(""), 2);
}

TEST_F(ExtractionJob, ReadOnlyTextFileIsNotReplaced)
{
#if !defined(_WIN32)
    // Permission bits do not hold root back, so the write this test expects to fail would succeed.
    if (geteuid() == 0)
        GTEST_SKIP() << "root may write any file";
#endif
    tree.File("song.mid", songs::Kept());
    tree.File("song.txt", "protetto");
    std::filesystem::permissions(tree.Path("song.txt"), std::filesystem::perms::owner_read);
    run.m_policy = kPolicyReplaceAll;
    ExtractOutcome outcome = run.ExtractLyrics("song.mid").outcomes[kFileText];
    // Restored before anything is checked, so the tree can be removed afterwards even where a
    // read-only file resists deletion.
    std::filesystem::permissions(tree.Path("song.txt"), std::filesystem::perms::owner_all);
    EXPECT_EQ(outcome, kOutcomeCannotWrite);
    EXPECT_EQ(tree.Read("song.txt"), "protetto");
    EXPECT_TRUE(run.list.empty());
}

#if !defined(_WIN32)
// Gives a scan up after a few blocks, so that an endless input ends the test.
int g_nBlocks = 0;
// Answers no 100 times and yes from the 101st call on. A special file that was read after all
// would thus end in another outcome than the expected one, instead of running on.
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
    CFakeRun stopping(StopSettings(StopAfterAFewBlocks));
    stopping.m_strStartFolder = stopping.m_strCurFolder = tree.Root().c_str();
    // None of these may block the job or feed it for ever.
    const SpecialCase cases[] = {
        {"named pipe", "pipe.mid", nullptr},
        {"link to an endless device", "zero.kar", "/dev/zero"},
        {"link to a random device", "caso.mid", "/dev/urandom"},
        {"link to a terminal device", "tty.mid", "/dev/tty"},
    };
    for (const SpecialCase& c : cases) {
        // Both calls return 0 on success, so one check covers the link and the pipe.
        ASSERT_EQ(c.linkTo ? symlink(c.linkTo, c.entry) : mkfifo(c.entry, 0644), 0) << c.name;
        // The counter is global and must start afresh, or a later case would be stopped sooner.
        g_nBlocks = 0;
        EXPECT_EQ(stopping.ExtractLyrics(c.entry).outcomes[kFileText], kOutcomeCannotOpen) << c.name;
        EXPECT_FALSE(tree.Exists(static_cast<const char*>(SongFileName(c.entry)))) << c.name;
    }
}

TEST_F(ExtractionJob, ReadErrorPartWayIsReportedAndKeepsTheOldFile)
{
    // Reading the process's own memory from offset 0 fails at once with EIO.
    ASSERT_EQ(symlink("/proc/self/mem", "memoria.mid"), 0);
    tree.File("memoria.txt", "il testo di prima");
    // With everything to be replaced, it is the read error alone that keeps the old text.
    run.m_policy = kPolicyReplaceAll;
    EXPECT_EQ(run.ExtractLyrics("memoria.mid").outcomes[kFileText], kOutcomeCannotRead);
    EXPECT_EQ(tree.Read("memoria.txt"), "il testo di prima");
    EXPECT_TRUE(run.list.empty());
    EXPECT_EQ(tree.CountEntries(""), 2);
}

TEST_F(ExtractionJob, ReplacedTextFileKeepsItsModeAndLink)
{
    tree.File("song.mid", songs::Kept());
    tree.File("testi/song.txt", "vecchio");
    // A mode narrower than new files usually get, so a replacement that did not carry it over
    // would show.
    ASSERT_EQ(chmod(tree.Path("testi/song.txt").c_str(), 0600), 0);
    ASSERT_EQ(symlink("testi/song.txt", "song.txt"), 0);
    run.m_policy = kPolicyReplaceAll;
    EXPECT_TRUE(run.ExtractLyrics("song.mid").IsKept());
    struct stat st;
    // lstat looks at the link itself, to show that it was not replaced by a plain file; the stat
    // below follows it to the text. The mask 07777 leaves out the file type bits.
    ASSERT_EQ(lstat("song.txt", &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    ASSERT_EQ(stat("song.txt", &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    EXPECT_EQ(tree.Read("testi/song.txt"), songs::KeptText());
    // The text was replaced where the link points, and no temporary file stays beside it.
    EXPECT_EQ(tree.CountEntries("testi"), 1);
}

TEST_F(ExtractionJob, FailedWriteIsReportedAndKeepsTheOldFile)
{
    // A file-size limit makes the text file's writes fail, as a full disk would.
    tree.File("song.mid", songs::Kept());
    tree.File("song.txt", "old");
    run.answers = {kAnswerYes};
    ExtractOutcome outcome;
    {
        // The kept text has over 100 letters and cannot fit in 50 bytes. The inner block ends the
        // limit before the checks, which may themselves need to write.
        FileSizeLimit limit(50);
        outcome = run.ExtractLyrics("song.mid").outcomes[kFileText];
    }

    EXPECT_EQ(outcome, kOutcomeCannotWrite);
    EXPECT_TRUE(run.list.empty());
    EXPECT_EQ(tree.Read("song.txt"), "old");
    // The song and its old text: the part written before the failure is gone.
    EXPECT_EQ(tree.CountEntries(""), 2);
}
#endif

}  // namespace
