// The parts of the singers' finding, on values: the marks in the words and
// the XF cue points, the voices of word tracks, the singers marks give, a
// syllable over a held note, the lead first.
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "song/singer_finder.h"

namespace {

struct MarkCase {
    const char* text;
    SingerMark mark;
    size_t nLen;

    friend std::ostream& operator<<(std::ostream& os, const MarkCase& c) { return os << '"' << c.text << '"'; }
};

const MarkCase kMarkCases[] = {
    {"(BOY)Pag ibig", kMarkMale, 5},  {"(girl)sing", kMarkFemale, 6}, {"[Both]la", kMarkTogether, 6},
    {"M: la la", kMarkMale, 2},       {"F:la", kMarkFemale, 2},       {"Duet: oh", kMarkTogether, 5},
    {"(SABAY)sinta", kMarkTogether, 7}, {"(ALL)", kMarkTogether, 5},  {"She: yeah", kMarkFemale, 4},
    {"(Chorus)", kMarkNone, 0},       {"(ooh) ", kMarkNone, 0},       {"Boy ", kMarkNone, 0},
    {"(BOY", kMarkNone, 0},           {"Mama: hi", kMarkNone, 0},     {"(M)(F)", kMarkMale, 3},
    {"", kMarkNone, 0},               {"(TOGETHERNESS)", kMarkNone, 0},
};

class Marks : public ::testing::TestWithParam<MarkCase> {};

TEST_P(Marks, ReadAtTheStart)
{
    const MarkCase& c = GetParam();
    size_t len = 0;
    EXPECT_EQ(ReadSingerMark(c.text, std::string(c.text).size(), &len), c.mark);
    EXPECT_EQ(len, c.nLen);
}

INSTANTIATE_TEST_SUITE_P(Words, Marks, ::testing::ValuesIn(kMarkCases));

TEST(XfCues, EachLetter)
{
    const struct {
        const char* text;
        SingerMark mark;
    } kCues[] = {{"&m", kMarkMale}, {"&f", kMarkFemale}, {"&c", kMarkTogether}, {"&p", kMarkTogether},
                 {"&s", kMarkNone}, {"&w", kMarkNone},   {"&x", kMarkNone},     {"&mm", kMarkNone},
                 {"m", kMarkNone}};
    for (const auto& c : kCues)
        EXPECT_EQ(XfCueMark(c.text, std::string(c.text).size()), c.mark) << c.text;
}

TEST(XfCues, FoundInTheFile)
{
    const std::string file = std::string("MTrk\x00\xFF\x07\x02&m\x00\xFF\x07\x02&s\x10\xFF\x07\x02&c\x00\xFF\x07", 23);
    std::vector<uint64_t> offsets;
    std::vector<SingerMark> marks;
    FindXfCues(reinterpret_cast<const unsigned char*>(file.data()), 0, file.size(), offsets, marks);
    EXPECT_EQ(offsets, (std::vector<uint64_t>{8, 20}));
    EXPECT_EQ(marks, (std::vector<SingerMark>{kMarkMale, kMarkTogether}));
}

struct VoiceCase {
    const char* name;
    std::vector<int> tracks;
    std::vector<int64_t> times;
    size_t nVoices;
    std::vector<int> voices;   // when two or more

    friend std::ostream& operator<<(std::ostream& os, const VoiceCase& c) { return os << c.name; }
};

// Ten syllables from `start`, `step` apart.
std::vector<int64_t> Times(int64_t start, int64_t step, int n = 10)
{
    std::vector<int64_t> t;
    for (int i = 0; i < n; i++)
        t.push_back(start + i * step);
    return t;
}

template <typename T>
std::vector<T> Join(std::vector<T> a, const std::vector<T>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

const VoiceCase kVoiceCases[] = {
    {"TwoVoicesInTurn", Join(std::vector<int>(10, 2), std::vector<int>(10, 3)),
     Join(Times(0, 1000000), Times(500000, 1000000)), 2, Join(std::vector<int>(10, 0), std::vector<int>(10, 1))},
    {"TheSameWordsAgain", Join(std::vector<int>(10, 2), std::vector<int>(10, 3)),
     Join(Times(0, 1000000), Times(10000, 1000000)), 1, {}},
    {"TooFewSyllables", Join(std::vector<int>(10, 2), std::vector<int>(9, 3)),
     Join(Times(0, 1000000), Times(500000, 1000000, 9)), 1, {}},
    {"CreditsAllAtTheStart", Join(std::vector<int>(10, 0), std::vector<int>(10, 2)),
     Join(std::vector<int64_t>(10, 0), Times(500000, 1000000)), 1, {}},
    {"OneTrack", std::vector<int>(20, 1), Times(0, 100000, 20), 1, {}},
    {"ADuetAndItsWordsAgain", Join(Join(std::vector<int>(10, 2), std::vector<int>(10, 3)), std::vector<int>(10, 4)),
     Join(Join(Times(0, 1000000), Times(500000, 1000000)), Times(0, 1000000)), 2,
     Join(Join(std::vector<int>(10, 0), std::vector<int>(10, 1)), std::vector<int>(10, -1))},
};

class Voices : public ::testing::TestWithParam<VoiceCase> {};

TEST_P(Voices, OfTheWordTracks)
{
    const VoiceCase& c = GetParam();
    std::vector<int> voices;
    const size_t n = FindTrackVoices(c.tracks.data(), c.times.data(), c.tracks.size(), voices);
    EXPECT_EQ(n < 2 ? 1 : n, c.nVoices);
    if (c.nVoices >= 2) {
        EXPECT_EQ(voices, c.voices);
    }
}

INSTANTIATE_TEST_SUITE_P(Tracks, Voices, ::testing::ValuesIn(kVoiceCases),
                         [](const ::testing::TestParamInfo<VoiceCase>& info) { return info.param.name; });

TEST(MarkedSingers, EachSyllableFromTheMarkBefore)
{
    const std::vector<SingerMark> marks = {kMarkNone,   kMarkFemale, kMarkNone, kMarkMale,
                                           kMarkNone,   kMarkTogether, kMarkNone, kMarkFemale};
    std::vector<SingerSet> sets;
    size_t first[2] = {0, 0};
    ASSERT_EQ(SingersFromMarks(marks, sets, first), 2u);
    EXPECT_EQ(sets, (std::vector<SingerSet>{3, 1, 1, 2, 2, 3, 3, 1}));
    EXPECT_EQ(first[0], 1u);
    EXPECT_EQ(first[1], 3u);
    // One singer marked alone, or only lines of both, make no duet.
    EXPECT_EQ(SingersFromMarks({kMarkNone, kMarkFemale, kMarkTogether}, sets, first), 0u);
}

TEST(HeldNotes, ASyllableOverOne)
{
    const std::vector<TimedNote> notes = {{60, 0, 400000, 90}, {62, 500000, 600000, 90}, {64, 700000, 1500000, 90}};
    const struct {
        int64_t t;
        BOOL bHeld;
    } kCases[] = {{200000, TRUE},  {20000, FALSE},   {390000, FALSE}, {450000, FALSE},
                  {690000, FALSE}, {1000000, TRUE}, {1480000, FALSE}, {2000000, FALSE}};
    for (const auto& c : kCases)
        EXPECT_EQ(IsOverHeldNote(notes, c.t), c.bHeld) << c.t;
}

TEST(Lead, WhoSingsTheMost)
{
    EXPECT_EQ(LeadFirst({3, 9, 5}), (std::vector<size_t>{2, 0, 1}));
    EXPECT_EQ(LeadFirst({4, 4}), (std::vector<size_t>{0, 1}));
    EXPECT_EQ(Renumber(1 | 4, {2, 0, 1}), SingerSet(4 | 2));
}

}  // namespace
