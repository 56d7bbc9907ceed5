// The extraction job asked for UTF-8 text and timed lyrics: the .lrc beside
// the .txt, its lines and times, and the overwrite policy for it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "tests/case_name.h"
#include "tests/fake_window.h"
#include "tests/smf_bytes.h"
#include "tests/temp_tree.h"

using smf::File;
using smf::Header;
using smf::Track;

#if !defined(_WIN32)
#include <sys/stat.h>
#include <unistd.h>

#include "tests/file_size_limit.h"
#endif

namespace {

// Six lines of about twenty letters, two of them with accented letters in
// Windows-1252, and the same in UTF-8.
const char* const kLines[6] = {"Nel blu dipinto di blu", "felice di stare lass\xF9", "e volavo volavo felice",
                               "pi\xF9 in alto del sole", "ed ancora pi\xF9 su", "mentre il mondo pian piano"};
// U+00F9 is the single byte F9 in Windows-1252 and the pair C3 B9 here. A hex escape swallows the
// hex digits that follow it, so an accented letter must be followed by something else, like the
// space in "pi\xC3\xB9 in".
const char* const kLinesUtf8[6] = {"Nel blu dipinto di blu", "felice di stare lass\xC3\xB9", "e volavo volavo felice",
                                   "pi\xC3\xB9 in alto del sole", "ed ancora pi\xC3\xB9 su",
                                   "mentre il mondo pian piano"};
// 480 ticks per quarter note at 600,000 us per quarter note: line i begins at
// tick 480 (i + 1), that is 0.6 (i + 1) seconds.
const char* const kStamps[6] = {"[00:00.60]", "[00:01.20]", "[00:01.80]", "[00:02.40]", "[00:03.00]", "[00:03.60]"};

// A format 1 song in two tracks, tempo in the first and words in the second, so right times need
// the two tracks read together. The two @T texts become the title and the artist that LrcOf
// expects.
std::string KaraokeSong()
{
    Track words;
    words.Text(0, "@KMIDI KARAOKE FILE").Text(0, "@TVolare").Text(0, "@TDomenico Modugno");
    // Each 480 counts from the event before it, so the lines fall at ticks 480, 960 and so on to
    // 2880. In karaoke files a backslash opens a page and a slash opens a line.
    for (int i = 0; i < 6; i++)
        words.Text(480, std::string(i == 0 ? "\\" : "/") + kLines[i]);
    // This bare slash, at tick 3360, carries no words: neither TextOf nor LrcOf has a seventh line
    // for it.
    words.Text(480, "/").End();
    File f(Header(1, 2, 480));
    f.Add(Track().Tempo(0, 600000).End()).Add(words);
    return f.Bytes();
}

// The whole .txt expected: the six lines in the bytes given, CR LF after the last one too, and
// nothing of the @ texts.
std::string TextOf(const char* const* lines)
{
    std::string s;
    for (int i = 0; i < 6; i++)
        s += std::string(lines[i]) + "\r\n";
    return s;
}

// The whole .lrc expected, with LF alone at the line ends. Callers pass the UTF-8 lines even where
// the .txt stays in Windows-1252.
std::string LrcOf(const char* const* lines)
{
    std::string s = "[ti:Volare]\n[ar:Domenico Modugno]\n";
    for (int i = 0; i < 6; i++)
        s += std::string(kStamps[i]) + lines[i] + "\n";
    return s;
}

// The lines of a text, and of a timed-lyrics text without tags and stamps.
std::vector<std::string> Lines(const std::string& text, bool bTimed)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        // The .txt ends its lines in CR LF and the .lrc in LF; dropping the CR lets the two be
        // compared line by line.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (bTimed) {
            if (line.compare(0, 4, "[ti:") == 0 || line.compare(0, 4, "[ar:") == 0)
                continue;
            // The stamp goes up to its bracket: in "[00:00.60]Nel" that is at 9, and the words
            // start at 10. In a line without a bracket, npos + 1 wraps to 0 and the line stays
            // whole.
            line = line.substr(line.find(']') + 1);
        }
        lines.push_back(line);
    }
    return lines;
}

class ExtractionForms : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(fs::SetCurrentDir(tree.Root().c_str()));
        options.bLrc = TRUE;
        ASSERT_TRUE(options.SetFromCode("auto"));
        Ask();
        tree.File("song.kar", KaraokeSong());
    }
    // A run of the options as changed by a test, in the root of the tree.
    void Ask(StopRequest pfnStop = nullptr)
    {
        RunSettings settings = StopSettings(pfnStop);
        settings.songOptions = options;
        run.reset(new CFakeRun(settings));
        run->m_strStartFolder = run->m_strCurFolder = tree.Root().c_str();
    }
    TempTree tree;
    std::unique_ptr<CFakeRun> run;
    SongOptions options;
};

TEST_F(ExtractionForms, TimedLyricsBesideTheTextListedOnTheirOwn)
{
    ExtractResult r = run->ExtractLyrics("song.kar");
    EXPECT_EQ(r.outcomes[kFileText], kOutcomeKept);
    EXPECT_EQ(r.outcomes[kFileLrc], kOutcomeKept);
    EXPECT_EQ(std::string(r.names[kFileLrc]), "song.lrc");
    EXPECT_EQ(tree.Read("song.txt"), TextOf(kLines));
    EXPECT_EQ(tree.Read("song.lrc"), LrcOf(kLinesUtf8));
    EXPECT_EQ(Lines(tree.Read("song.lrc"), true), Lines(TextOf(kLinesUtf8), false));
    EXPECT_EQ(run->kept, (std::vector<std::string>{"song.txt", "song.lrc"}));
    // One song, whose words were kept in two files.
    EXPECT_EQ(run->LyricsFound(), 1);
    EXPECT_EQ(run->FilesWritten(), 2);
    EXPECT_EQ(run->FilesLeft(), 0);
    EXPECT_EQ(tree.CountEntries(""), 3);
}

TEST_F(ExtractionForms, Utf8TextAndTimedLyrics)
{
    options.bUtf8 = TRUE;
    Ask();
    EXPECT_TRUE(run->ExtractLyrics("song.kar").IsKept());
    EXPECT_EQ(tree.Read("song.txt"), TextOf(kLinesUtf8));
    EXPECT_EQ(tree.Read("song.lrc"), LrcOf(kLinesUtf8));
}

#if !defined(_WIN32)
TEST_F(ExtractionForms, CodeThatChangesLineEndsKeepsTheLines)
{
    // In EBCDIC the bytes of CR LF are other characters: each line still
    // ends in CR LF, and each line of the timed lyrics is a line of the text.
    options.bUtf8 = TRUE;
    ASSERT_TRUE(options.SetFromCode("IBM037"));
    Ask();
    EXPECT_TRUE(run->ExtractLyrics("song.kar").IsKept());
    const std::string text = tree.Read("song.txt");
    EXPECT_EQ(Lines(text, false).size(), 6u);
    EXPECT_EQ(text.size() >= 2 ? text.substr(text.size() - 2) : text, "\r\n");
    EXPECT_EQ(Lines(tree.Read("song.lrc"), true), Lines(text, false));
}
#endif

TEST_F(ExtractionForms, TitleNotInUtf8BesideUtf8WordsIsDecoded)
{
    // Words in plain ASCII, kept as UTF-8; a title and an artist in Windows-1252.
    Track words;
    words.Text(0, "@TPerch\xE8 no").Text(0, "@TCitt\xE0");
    for (int i = 0; i < 6; i++)
        words.Text(480, std::string(i == 0 ? "\\" : "/") + kLines[0]);
    words.End();
    tree.File("song.kar", File(Header(0, 1, 480)).Add(words).Bytes());
    options.bUtf8 = TRUE;
    Ask();
    EXPECT_TRUE(run->ExtractLyrics("song.kar").IsKept());
    const std::string lrc = tree.Read("song.lrc");
    EXPECT_EQ(lrc.substr(0, lrc.find("\n[00")), "[ti:Perch\xC3\xA8 no]\n[ar:Citt\xC3\xA0]");
}

TEST_F(ExtractionForms, Utf8WithoutTimedLyrics)
{
    options.bUtf8 = TRUE;
    options.bLrc = FALSE;
    Ask();
    EXPECT_TRUE(run->ExtractLyrics("song.kar").IsKept());
    EXPECT_EQ(tree.Read("song.txt"), TextOf(kLinesUtf8));
    EXPECT_FALSE(tree.Exists("song.lrc"));
    EXPECT_EQ(run->kept, std::vector<std::string>{"song.txt"});
}

// Song files that give no timed lyrics: the text alone is kept, and a notice
// (no error) says why.
TEST_F(ExtractionForms, NoTimesOnlyTheTextAndANotice)
{
    struct NoTimesCase {
        const char* name;
        void (*make)(TempTree& tree);
        ExtractOutcome outcome;
    };
    const NoTimesCase cases[] = {
        {"no readable track",
         [](TempTree& tree) { tree.File("song.kar", "MTrx" + KaraokeSong().substr(4)); },
         kOutcomeNoTimes},
        // Grown by a byte written past its end: the Windows runtime's
        // resize_file first asks the volumes for their free space, and under
        // Wine on a busy machine it once failed ("File too large").
        {"too big to be held",
         [](TempTree&) {
             std::fstream song("song.kar", std::ios::in | std::ios::out | std::ios::binary);
             song.seekp(static_cast<std::streamoff>(kMaxHeldSong));
             song.put('\0');
         },
         kOutcomeTooBigForTimes},
    };
    for (const NoTimesCase& c : cases) {
        std::filesystem::remove("song.txt");
        tree.File("song.kar", KaraokeSong());
        c.make(tree);
        RunSettings settings;
        settings.songOptions = options;
        CFakeRun fresh(settings);
        fresh.m_strStartFolder = fresh.m_strCurFolder = run->m_strCurFolder;
        ExtractResult r = fresh.ExtractLyrics("song.kar");
        EXPECT_EQ(r.outcomes[kFileText], kOutcomeKept) << c.name;
        EXPECT_EQ(r.outcomes[kFileLrc], c.outcome) << c.name;
        EXPECT_EQ(tree.Read("song.txt"), TextOf(kLines)) << c.name;
        EXPECT_FALSE(tree.Exists("song.lrc")) << c.name;
        EXPECT_EQ(fresh.kept, std::vector<std::string>{"song.txt"}) << c.name;
    }
}

// The notice of a song's forms comes with the song counted: made in turn,
// before its file is done; on threads, at the latest at the end of its folder.
TEST_F(ExtractionForms, NoticeComesWithItsSongCounted)
{
    for (int nThreads : {0, 2}) {
        TempTree own;
        own.File("song.kar", "MTrx" + KaraokeSong().substr(4));
        RunSettings settings;
        settings.songOptions = options;
        settings.nThreads = nThreads;
        CFakeRun fresh(settings);
        ASSERT_TRUE(fresh.StartRun(own.Root().c_str(), FALSE, kPolicyAsk));
        fresh.RunToEnd();
        ASSERT_EQ(fresh.messages.size(), 1u);
        ASSERT_EQ(fresh.boxesAtMessages.size(), 1u);
        if (nThreads == 0)
            EXPECT_EQ(fresh.boxesAtMessages[0], "song.kar 0 1");
        else
            EXPECT_TRUE(fresh.boxesAtMessages[0] == "song.kar 0 1" || fresh.boxesAtMessages[0] == "song.kar 1 1")
                << fresh.boxesAtMessages[0];
        EXPECT_EQ(fresh.told.nExamined, 1);
    }
}

TEST_F(ExtractionForms, TooLittleTextGivesNeitherFile)
{
    tree.File("poco.mid", File(Header(0, 1, 96)).Add(Track().Lyric(0, "poco\r").End()).Bytes());
    ExtractResult r = run->ExtractLyrics("poco.mid");
    EXPECT_EQ(r.outcomes[kFileText], kOutcomeTooShort);
    EXPECT_EQ(r.outcomes[kFileLrc], kOutcomeNotAsked);
    EXPECT_FALSE(tree.Exists("poco.txt"));
    EXPECT_FALSE(tree.Exists("poco.lrc"));
}

TEST_F(ExtractionForms, ReadOnlyTimedLyricsAreNotReplaced)
{
#if !defined(_WIN32)
    if (geteuid() == 0)
        GTEST_SKIP() << "root may write any file";
#endif
    tree.File("song.lrc", "protetto");
    std::filesystem::permissions(tree.Path("song.lrc"), std::filesystem::perms::owner_read);
    run->m_policy = kPolicyReplaceAll;
    ExtractResult r = run->ExtractLyrics("song.kar");
    std::filesystem::permissions(tree.Path("song.lrc"), std::filesystem::perms::owner_all);
    EXPECT_EQ(r.outcomes[kFileText], kOutcomeKept);
    EXPECT_EQ(r.outcomes[kFileLrc], kOutcomeCannotWrite);
    EXPECT_EQ(std::string(r.names[kFileLrc]), "song.lrc");
    EXPECT_EQ(tree.Read("song.lrc"), "protetto");
    EXPECT_EQ(run->kept, std::vector<std::string>{"song.txt"});
}

// Stops the scan as soon as it asks.
BOOL StopNow()
{
    return TRUE;
}

TEST_F(ExtractionForms, StoppedScanLeavesBothFilesAlone)
{
    tree.File("song.txt", "testo di prima");
    tree.File("song.lrc", "tempi di prima");
    Ask(StopNow);
    run->m_policy = kPolicyReplaceAll;
    EXPECT_EQ(run->ExtractLyrics("song.kar").outcomes[kFileText], kOutcomeStopped);
    EXPECT_EQ(tree.Read("song.txt"), "testo di prima");
    EXPECT_EQ(tree.Read("song.lrc"), "tempi di prima");
    EXPECT_EQ(tree.CountEntries(""), 3);
}

#if !defined(_WIN32)
TEST_F(ExtractionForms, ReadErrorPartWayLeavesBothFilesAlone)
{
    // Reading the process's own memory from offset 0 fails at once with EIO.
    ASSERT_EQ(symlink("/proc/self/mem", "memoria.mid"), 0);
    tree.File("memoria.txt", "testo di prima");
    tree.File("memoria.lrc", "tempi di prima");
    run->m_policy = kPolicyReplaceAll;
    EXPECT_EQ(run->ExtractLyrics("memoria.mid").outcomes[kFileText], kOutcomeCannotRead);
    EXPECT_EQ(tree.Read("memoria.txt"), "testo di prima");
    EXPECT_EQ(tree.Read("memoria.lrc"), "tempi di prima");
}

TEST_F(ExtractionForms, ReplacedTimedLyricsKeepTheirModeAndLink)
{
    tree.File("tempi/song.lrc", "vecchio");
    ASSERT_EQ(chmod(tree.Path("tempi/song.lrc").c_str(), 0600), 0);
    ASSERT_EQ(symlink("tempi/song.lrc", "song.lrc"), 0);
    run->m_policy = kPolicyReplaceAll;
    EXPECT_EQ(run->ExtractLyrics("song.kar").outcomes[kFileLrc], kOutcomeKept);
    struct stat st;
    ASSERT_EQ(lstat("song.lrc", &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    ASSERT_EQ(stat("song.lrc", &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    EXPECT_EQ(tree.Read("tempi/song.lrc"), LrcOf(kLinesUtf8));
    EXPECT_EQ(tree.CountEntries("tempi"), 1);
}

TEST_F(ExtractionForms, FailedWriteOfTimedLyricsKeepsTheOldOnes)
{
    // A file-size limit that the text file stays under and the timed lyrics
    // do not: their write fails, as on a full disk.
    ASSERT_LT(TextOf(kLines).size(), 200u);
    ASSERT_GT(LrcOf(kLinesUtf8).size(), 200u);
    tree.File("song.lrc", "old");
    run->m_policy = kPolicyReplaceAll;
    ExtractResult r;
    {
        FileSizeLimit limit(200);
        r = run->ExtractLyrics("song.kar");
    }

    EXPECT_EQ(r.outcomes[kFileText], kOutcomeKept);
    EXPECT_EQ(r.outcomes[kFileLrc], kOutcomeCannotWrite);
    EXPECT_EQ(run->kept, std::vector<std::string>{"song.txt"});
    EXPECT_EQ(tree.Read("song.lrc"), "old");
    EXPECT_EQ(tree.CountEntries(""), 3);
}
#endif

// A second run that asks for forms the first did not write: a form that is
// not there replaces nothing, and is written beside the text left as it is,
// unasked under every policy; one that is there follows the policy.
TEST_F(ExtractionForms, SecondRunWritesTheFormsThatAreNotThereYet)
{
    const struct {
        const char* name;
        OverwritePolicy policy;
        std::vector<OverwriteAnswer> answers;
        std::vector<std::string> prompts;
    } rows[] = {
        {"skip all", kPolicySkipAll, {}, {}},
        {"ask, and no for the text and the .ass", kPolicyAsk, {kAnswerNo, kAnswerNo}, {"song.txt", "song.ass"}},
        {"ask, and no to all", kPolicyAsk, {kAnswerNoAll}, {"song.txt"}},
    };
    options.lrcForm = kLrcWords;
    options.bAss = TRUE;
    options.bJson = TRUE;
    Ask();
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        for (const char* form : {"song.lrc", "song.ass", "song.json"})
            std::filesystem::remove(tree.Path(form));
        tree.File("song.txt", "old txt");
        tree.File("song.ass", "old ass");
        RunSettings settings;
        settings.songOptions = options;
        CFakeRun second(settings);
        second.m_strStartFolder = second.m_strCurFolder = tree.Root().c_str();
        second.m_policy = row.policy;
        second.answers.assign(row.answers.begin(), row.answers.end());
        ExtractResult r = second.ExtractLyrics("song.kar");
        EXPECT_EQ(r.outcomes[kFileText], kOutcomeSkipped);
        EXPECT_EQ(r.outcomes[kFileLrc], kOutcomeKept);
        EXPECT_EQ(r.outcomes[kFileAss], kOutcomeSkipped);
        EXPECT_EQ(r.outcomes[kFileJson], kOutcomeKept);
        EXPECT_EQ(second.prompts, row.prompts);
        EXPECT_EQ(tree.Read("song.txt"), "old txt");
        EXPECT_EQ(tree.Read("song.ass"), "old ass");
        EXPECT_EQ(tree.Read("song.lrc").compare(0, 12, "[ti:Volare]\n"), 0);
        EXPECT_EQ(second.kept, (std::vector<std::string>{"song.lrc", "song.json"}));
        EXPECT_EQ(second.LyricsFound(), 1);
        EXPECT_EQ(second.FilesWritten(), 2);
        EXPECT_EQ(second.FilesLeft(), 2);
    }
    // Without forms asked for, the text left is all there is to the song.
    CFakeRun plain;
    plain.m_strStartFolder = plain.m_strCurFolder = tree.Root().c_str();
    plain.m_policy = kPolicySkipAll;
    EXPECT_EQ(plain.ExtractLyrics("song.kar").outcomes[kFileText], kOutcomeSkipped);
    EXPECT_TRUE(plain.kept.empty());
    EXPECT_EQ(plain.LyricsFound(), 0);
    EXPECT_EQ(plain.FilesLeft(), 1);
}

// An existing song.lrc (and maybe song.txt) meets each policy.
struct LrcPolicyCase {
    const char* name;
    OverwritePolicy policy;
    bool bOldText;
    std::vector<OverwriteAnswer> answers;
    // The names the run must ask about, in order; an empty list means that no question may be put.
    std::vector<std::string> prompts;
    bool bTextWritten, bLrcReplaced;
};

// googletest finds this by the argument's type, so it must stay in the namespace of LrcPolicyCase;
// failures then show the case's name.
void PrintTo(const LrcPolicyCase& c, std::ostream* os) { *os << c.name; }

class LrcPolicy : public ExtractionForms, public ::testing::WithParamInterface<LrcPolicyCase> {};

TEST_P(LrcPolicy, TheTimedLyricsFollowThePolicy)
{
    const LrcPolicyCase& c = GetParam();
    tree.File("song.lrc", "old lrc");
    if (c.bOldText)
        tree.File("song.txt", "old txt");
    run->m_policy = c.policy;
    run->answers.assign(c.answers.begin(), c.answers.end());
    ExtractResult r = run->ExtractLyrics("song.kar");
    EXPECT_EQ(r.outcomes[kFileText], c.bTextWritten ? kOutcomeKept : kOutcomeSkipped);
    EXPECT_EQ(r.outcomes[kFileLrc], c.bLrcReplaced ? kOutcomeKept : kOutcomeSkipped);
    EXPECT_EQ(run->prompts, c.prompts);
    EXPECT_EQ(tree.Read("song.txt"), c.bTextWritten ? TextOf(kLines) : std::string(c.bOldText ? "old txt" : ""));
    EXPECT_EQ(tree.Read("song.lrc"), c.bLrcReplaced ? LrcOf(kLinesUtf8) : "old lrc");
    std::vector<std::string> kept;
    if (c.bTextWritten)
        kept.push_back("song.txt");
    if (c.bLrcReplaced)
        kept.push_back("song.lrc");
    EXPECT_EQ(run->kept, kept);
    EXPECT_EQ(run->LyricsFound(), kept.empty() ? 0 : 1);
    EXPECT_EQ(run->FilesLeft(), (c.bOldText && !c.bTextWritten ? 1 : 0) + (c.bLrcReplaced ? 0 : 1));
    EXPECT_EQ(tree.CountEntries(""), 3) << "no temporary file is left";
}

const LrcPolicyCase kLrcPolicyCases[] = {
    {"ask and yes", kPolicyAsk, false, {kAnswerYes}, {"song.lrc"}, true, true},
    {"ask and no", kPolicyAsk, false, {kAnswerNo}, {"song.lrc"}, true, false},
    {"yes to all for the text replaces the timed lyrics unasked", kPolicyAsk, true, {kAnswerYesAll}, {"song.txt"},
     true, true},
    // The text left, its timed lyrics are asked about in turn.
    {"a text left alone, its .lrc replaced", kPolicyAsk, true, {kAnswerNo, kAnswerYes}, {"song.txt", "song.lrc"},
     false, true},
    {"a text left alone, its .lrc too", kPolicyAsk, true, {kAnswerNo, kAnswerNo}, {"song.txt", "song.lrc"}, false,
     false},
    {"no to all for the text leaves the .lrc unasked", kPolicyAsk, true, {kAnswerNoAll}, {"song.txt"}, false, false},
    {"skip all with both there", kPolicySkipAll, true, {}, {}, false, false},
    {"replace all", kPolicyReplaceAll, false, {}, {}, true, true},
    {"skip all", kPolicySkipAll, false, {}, {}, true, false},
};

INSTANTIATE_TEST_SUITE_P(ExtractionForms, LrcPolicy, ::testing::ValuesIn(kLrcPolicyCases),
                         CaseName());

}  // namespace
