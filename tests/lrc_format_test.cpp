// Timed-lyrics stamps and header tags.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "forms/lrc_format.h"
#include "tests/case_name.h"
#include "tests/timed_song.h"

namespace {

struct StampCase {
    const char* name;
    // In microseconds, while a stamp counts hundredths of a second, so 10000 of these make one
    // step.
    int64_t us;
    const char* expected;
};

// gtest finds this by argument-dependent lookup, so it must stay in the namespace of its type; a
// failing case then shows its name.
void PrintTo(const StampCase& c, std::ostream* os) { *os << c.name; }

const StampCase kStampCases[] = {
    {"start", 0, "[00:00.00]"},
    {"below half a hundredth", 4999, "[00:00.00]"},
    {"half a hundredth rounds up", 5000, "[00:00.01]"},
    {"seconds and hundredths", 1234567, "[00:01.23]"},
    {"rounding carries into the minute", 59995000, "[01:00.00]"},
    {"minutes", 754320000, "[12:34.32]"},
    {"an hour", 3600000000LL, "[60:00.00]"},
    {"minutes beyond two digits", 6000000000LL, "[100:00.00]"},
    {"a negative time is the start", -20000, "[00:00.00]"},
};

class StampTable : public ::testing::TestWithParam<StampCase> {};

TEST_P(StampTable, FormatsMinutesSecondsHundredths)
{
    // The text already there shows that the stamp is appended and does not replace the string.
    std::string out = "x";
    AppendLrcStamp(out, GetParam().us);
    EXPECT_EQ(out, std::string("x") + GetParam().expected);
    // A syllable's stamp is the same time in angle brackets.
    std::string word;
    AppendWordStamp(word, GetParam().us);
    std::string expected = GetParam().expected;
    expected.front() = '<';
    expected.back() = '>';
    EXPECT_EQ(word, expected);
}

INSTANTIATE_TEST_SUITE_P(Lrc, StampTable, ::testing::ValuesIn(kStampCases),
                         CaseName());

TEST(Lrc, EmptyTagsLeftOut)
{
    std::string out;
    AppendLrcTag(out, "ti", "Volare");
    AppendLrcTag(out, "ar", "");
    EXPECT_EQ(out, "[ti:Volare]\n");
}

}  // namespace

namespace {

struct LrcCase {
    const char* name;
    TimedLyrics song;
    LrcForm form;
    int64_t offset;   // microseconds
    std::string expected;
};

void PrintTo(const LrcCase& c, std::ostream* os) { *os << c.name; }

// Syllables, their starts and the line's end, in hundredths of a second: 150 is stamped 00:01.50.
const timed::Line kVolare = {{"Vo", "la", "re"}, {150, 175, 200}, 260};
const timed::Line kEmpty = {{}, {255}, 255};
const timed::Line kOh = {{"oh ", "oh"}, {300, 340}, 400};

std::vector<LrcCase> LrcCases()
{
    // The empty line starts at 255, before Volare ends at 260. The line form stamps it 02.55, but
    // the word form holds it back to 02.60 so that stamps never go backwards. An offset is added
    // to each stamp and each result is stopped at zero by itself: with -3.20 s, 3.00 becomes 0.00
    // while 3.40 still becomes 0.20.
    return {
        {"lines after their first syllable, tags first", timed::Song({kVolare, kEmpty, kOh}, "Volare", "Modugno"),
         kLrcLines, 0, "[ti:Volare]\n[ar:Modugno]\n[00:01.50]Volare\n[00:02.55]\n[00:03.00]oh oh\n"},
        {"words: each syllable after its stamp, the end closing the line",
         timed::Song({kVolare, kOh}), kLrcWords, 0,
         "[00:01.50]<00:01.50>Vo<00:01.75>la<00:02.00>re<00:02.60>\n"
         "[00:03.00]<00:03.00>oh <00:03.40>oh<00:04.00>\n"},
        {"words: an empty line waits until the line before it is sung", timed::Song({kVolare, kEmpty, kOh}),
         kLrcWords, 0,
         "[00:01.50]<00:01.50>Vo<00:01.75>la<00:02.00>re<00:02.60>\n[00:02.60]\n[00:03.00]<00:03.00>oh <00:03.40>oh<00:04.00>\n"},
        {"a later offset moves every stamp", timed::Song({kOh}), kLrcWords, 1500000,
         "[00:04.50]<00:04.50>oh <00:04.90>oh<00:05.50>\n"},
        {"an earlier offset stops at the start", timed::Song({kOh}), kLrcWords, -3200000,
         "[00:00.00]<00:00.00>oh <00:00.20>oh<00:00.80>\n"},
        {"an offset moves line stamps too", timed::Song({kVolare}), kLrcLines, -250000, "[00:01.25]Volare\n"},
    };
}

class LrcTable : public ::testing::TestWithParam<LrcCase> {};

TEST_P(LrcTable, WritesTheFile)
{
    const LrcCase& c = GetParam();
    std::string out;
    WriteLrc(c.song, c.form, c.offset, out);
    EXPECT_EQ(out, c.expected);
}

INSTANTIATE_TEST_SUITE_P(Lrc, LrcTable, ::testing::ValuesIn(LrcCases()), CaseName());

}  // namespace
