// The remembered options: each value read on its own, anything of the wrong
// type or out of range left as it was; all of them stored again; and the
// forms a run gets from them.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "runner/run_options.h"

namespace {

// A settings store in memory: each value a number or a text.
class CMemorySettings : public CSettingsStore {
public:
    // Numbers and texts are kept apart, so a value read as the wrong type is simply not found.
    // Tests may fill the maps directly, to set up what a save would not write.
    std::map<std::string, unsigned long> numbers;
    std::map<std::string, std::string> texts;
    // When set, both writes return FALSE before they touch either map, so what was stored stays.
    bool bRefuseWrites = false;

    // Where the name is missing, *pValue is left alone; the caller keeps whatever it had there.
    BOOL ReadNumber(const char* name, unsigned long* pValue) const override
    {
        auto found = numbers.find(name);
        if (found == numbers.end())
            return FALSE;
        *pValue = found->second;
        return TRUE;
    }
    BOOL ReadText(const char* name, CString* pValue) const override
    {
        auto found = texts.find(name);
        if (found == texts.end())
            return FALSE;
        *pValue = found->second.c_str();
        return TRUE;
    }
    BOOL WriteNumber(const char* name, unsigned long value) override
    {
        if (bRefuseWrites)
            return FALSE;
        // A name holds one value of one type: writing a number drops a text of the same name, and
        // WriteText does the reverse.
        texts.erase(name);
        numbers[name] = value;
        return TRUE;
    }
    BOOL WriteText(const char* name, const char* value) override
    {
        if (bRefuseWrites)
            return FALSE;
        numbers.erase(name);
        texts[name] = value;
        return TRUE;
    }
};

struct Expected {
    bool bUtf8;
    const char* code;
    TimedLyricsChoice timed;
    bool bSubtitles;
    // The offset as text, just as it was stored: "-0,25" keeps its comma. SongOptionsOf turns it
    // into microseconds later.
    const char* offset;
};

struct LoadCase {
    const char* name;
    std::map<std::string, unsigned long> numbers;
    std::map<std::string, std::string> texts;
    Expected expected;
};

// What a fresh RunOptions holds, and so what a load must leave when no stored value is usable.
const Expected kAsToday = {false, "auto", kTimedNone, false, ""};

void ExpectOptions(const RunOptions& o, const Expected& e)
{
    // The !! brings a BOOL to true or false, so that it compares with the bool expected.
    EXPECT_EQ(!!o.bUtf8, e.bUtf8);
    EXPECT_STREQ(o.strCode, e.code);
    EXPECT_EQ(o.timedLyrics, e.timed);
    EXPECT_EQ(!!o.bKaraokeSubtitles, e.bSubtitles);
    EXPECT_STREQ(o.strOffset, e.offset);
}

TEST(RunOptions, EachValueReadOnItsOwn)
{
    // The bad values sit just past the good ones where they can: 2 for a yes or no, 3 for a timed
    // choice that ends at 2. The last case mixes them: TestoUTF8 of 1 is taken although the timed
    // choice of 9 and the offset of 99999 beside it are refused.
    const LoadCase cases[] = {
        {"no value", {}, {}, kAsToday},
        {"all of them",
         {{"TestoUTF8", 1}, {"TestiSincronizzati", 2}, {"SottotitoliKaraoke", 1}},
         {{"Codice", "windows-1251"}, {"Anticipo", "-0,25"}},
         {true, "windows-1251", kTimedWords, true, "-0,25"}},
        {"timed lyrics by line", {{"TestiSincronizzati", 1}}, {}, {false, "auto", kTimedLines, false, ""}},
        {"zeros", {{"TestoUTF8", 0}, {"TestiSincronizzati", 0}, {"SottotitoliKaraoke", 0}}, {{"Codice", "auto"}},
         kAsToday},
        {"out of range, each alone",
         {{"TestoUTF8", 2}, {"TestiSincronizzati", 3}, {"SottotitoliKaraoke", 0xFFFFFFFF}},
         {{"Codice", "klingon"}, {"Anticipo", "un secondo"}},
         kAsToday},
        {"numbers as texts and texts as numbers",
         {{"Codice", 1251}, {"Anticipo", 2}},
         {{"TestoUTF8", "1"}, {"TestiSincronizzati", "2"}, {"SottotitoliKaraoke", "1"}},
         kAsToday},
        {"one good value among bad ones",
         {{"TestoUTF8", 1}, {"TestiSincronizzati", 9}},
         {{"Codice", ""}, {"Anticipo", "99999"}},
         {true, "auto", kTimedNone, false, ""}},
    };
    for (const LoadCase& c : cases) {
        SCOPED_TRACE(c.name);
        CMemorySettings store;
        store.numbers = c.numbers;
        store.texts = c.texts;
        // Fresh for each case, so a value the load refuses shows up as its default and nothing
        // carries over from the case before.
        RunOptions options;
        LoadRunOptions(store, &options);
        ExpectOptions(options, c.expected);
    }
}

TEST(RunOptions, SavedAsTheyAreReadBack)
{
    CMemorySettings store;
    // The code is not set here, yet "auto" is expected in the store below: a save writes the
    // defaults too, five values in all.
    RunOptions chosen;
    chosen.bUtf8 = TRUE;
    chosen.timedLyrics = kTimedLines;
    chosen.bKaraokeSubtitles = TRUE;
    chosen.strOffset = "1.5";
    ASSERT_TRUE(SaveRunOptions(store, chosen));
    EXPECT_EQ(store.numbers, (std::map<std::string, unsigned long>{
                                 {"TestoUTF8", 1}, {"TestiSincronizzati", 1}, {"SottotitoliKaraoke", 1}}));
    EXPECT_EQ(store.texts, (std::map<std::string, std::string>{{"Codice", "auto"}, {"Anticipo", "1.5"}}));
    // Loaded into a new object, so the values compared can only have come from the store or the
    // defaults.
    RunOptions read;
    LoadRunOptions(store, &read);
    ExpectOptions(read, {true, "auto", kTimedLines, true, "1.5"});

    // One refused write is enough to be reported: the save returns false to its caller.
    store.bRefuseWrites = true;
    EXPECT_FALSE(SaveRunOptions(store, RunOptions()));
}

// The delay is remembered under the name that releases calling the field an
// advance gave it, and each value they stored still moves the stamps as it
// did: later when positive, as --offset does.
TEST(RunOptions, ARememberedDelayKeepsItsStamps)
{
    // Comma and point both serve as the decimal mark, and a leading plus is accepted: "1,5" gives
    // 1500000 microseconds, "-0.25" gives -250000.
    const struct {
        const char* remembered;
        int64_t nOffsetUs;
    } cases[] = {{"1,5", 1500000}, {"+2", 2000000}, {"-0.25", -250000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.remembered);
        CMemorySettings store;
        // Timed lyrics are switched on because an offset without a timed form has nothing to move.
        store.numbers = {{"TestiSincronizzati", 1}};
        store.texts = {{"Anticipo", c.remembered}};
        RunOptions options;
        LoadRunOptions(store, &options);
        EXPECT_EQ(SongOptionsOf(options).nOffset, c.nOffsetUs);
    }
}

// Without UTF-8, timed forms or a code of several bytes a character, a run
// needs no forms: it writes the plain text files, byte for byte as without options.
// With them, the forms write what the command line's options would.
TEST(RunOptions, FormsOnlyForWhatIsChosen)
{
    // Where bForms is false, lrcForm and nOffsetUs are placeholders that are not compared; the row
    // with an offset alone lists 0 although its text is "1,5".
    struct FormsCase {
        const char* name;
        bool bUtf8;
        TimedLyricsChoice timed;
        bool bSubtitles;
        const char* code;
        const char* offset;
        bool bForms;
        LrcForm lrcForm;
        int64_t nOffsetUs;
    } const cases[] = {
        {"nothing chosen", false, kTimedNone, false, "auto", "", false, kLrcLines, 0},
        {"an offset alone", false, kTimedNone, false, "auto", "1,5", false, kLrcLines, 0},
        {"a code of one byte a character alone", false, kTimedNone, false, "windows-1251", "", false, kLrcLines, 0},
        {"a code of two bytes a character alone", false, kTimedNone, false, "shift_jis", "", true, kLrcLines, 0},
        {"UTF-8", true, kTimedNone, false, "auto", "", true, kLrcLines, 0},
        {"timed lyrics by line", false, kTimedLines, false, "auto", "", true, kLrcLines, 0},
        {"by word, moved later", false, kTimedWords, false, "auto", "1,5", true, kLrcWords, 1500000},
        {"karaoke subtitles alone, moved earlier", false, kTimedNone, true, "auto", "-0.25", true, kLrcLines,
         -250000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Filled by hand instead of through a store, so this checks the conversion in
        // SongOptionsOf apart from loading.
        RunOptions options;
        options.bUtf8 = c.bUtf8;
        options.timedLyrics = c.timed;
        options.bKaraokeSubtitles = c.bSubtitles;
        options.strCode = c.code;
        options.strOffset = c.offset;
        const SongOptions song = SongOptionsOf(options);
        // Decides between plain text files and forms. The two code rows show where the line runs:
        // windows-1251 alone needs no forms, shift_jis alone does, even with UTF-8 off.
        EXPECT_EQ(!!song.IsNeeded(), c.bForms);
        if (c.bForms) {
            EXPECT_EQ(!!song.bUtf8, c.bUtf8);
            // Each timed file follows its own choice: subtitles alone must not bring a .lrc along,
            // nor timed lyrics an .ass.
            EXPECT_EQ(!!song.Wants(kFileLrc), c.timed != kTimedNone);
            EXPECT_EQ(!!song.Wants(kFileAss), c.bSubtitles);
            // The form stays kLrcLines unless words are chosen, even in rows that want no timed
            // lyrics at all.
            EXPECT_EQ(song.lrcForm, c.lrcForm);
            EXPECT_EQ(song.nOffset, c.nOffsetUs);
        }
    }
}

}  // namespace
