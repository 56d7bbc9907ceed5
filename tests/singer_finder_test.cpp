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

// `nLen` counts the bytes of the mark with its brackets or colon, and is 0 where there is none.
struct MarkCase {
    const char* text;
    SingerMark mark;
    size_t nLen;

    // gtest uses this to print the text of a failing row instead of its raw bytes.
    friend std::ostream& operator<<(std::ostream& os, const MarkCase& c) { return os << '"' << c.text << '"'; }
};

// Letter case does not matter, but the whole word must match and be closed: "Mama:" and
// "(TOGETHERNESS)" merely start like a mark, "(BOY" has no end and "Boy " no colon. "M: la la"
// gives 2, so the space after the colon is not counted. "(M)(F)" gives 3: one call reads the first
// mark alone.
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
    // A cue is exactly an ampersand and one letter, so "&mm" and "m" give no mark. "&c" and "&p"
    // both mean together.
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
    // The length is passed because the bytes include zeros, at which a plain literal would end.
    // MTrk fills 0 to 3, the time byte is at 4 and FF 07 02 at 5 to 7, so the first offset is 8,
    // where the cue's text starts. "&s" at 14 gives no entry, and "&c" starts at 20.
    const std::string file = std::string("MTrk\x00\xFF\x07\x02&m\x00\xFF\x07\x02&s\x10\xFF\x07\x02&c\x00\xFF\x07", 23);
    std::vector<uint64_t> offsets;
    std::vector<SingerMark> marks;
    FindXfCues(reinterpret_cast<const unsigned char*>(file.data()), 0, file.size(), offsets, marks);
    EXPECT_EQ(offsets, (std::vector<uint64_t>{8, 20}));
    EXPECT_EQ(marks, (std::vector<SingerMark>{kMarkMale, kMarkTogether}));
}

// `tracks`, `times` and `words` run in parallel, one entry per syllable. `voices` has the same
// length, with -1 for a syllable that belongs to no voice.
struct VoiceCase {
    const char* name;
    std::vector<int> tracks;
    std::vector<int64_t> times;
    std::vector<std::string> words;
    size_t nVoices;
    std::vector<int> voices;   // when two or more

    friend std::ostream& operator<<(std::ostream& os, const VoiceCase& c) { return os << c.name; }
};

// `n` syllables from `start`, `step` apart.
std::vector<int64_t> Times(int64_t start, int64_t step, int n = 10)
{
    std::vector<int64_t> t;
    for (int i = 0; i < n; i++)
        t.push_back(start + i * step);
    return t;
}

// `a` is taken by value, so the shared word lists can be joined again and again without being
// changed.
template <typename T>
std::vector<T> Join(std::vector<T> a, const std::vector<T>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The two lists have ten words each and none in common, so a match can come only from using one
// list twice. They must stand above kVoiceCases, because objects in one source file are
// initialised in the order of their definitions.
const std::vector<std::string> kSun = {"sole ", "mare ", "luna ", "vento ", "fiore ",
                                       "cielo ", "notte ", "stella ", "amore ", "cuore "};
const std::vector<std::string> kRain = {"rosa ", "terra ", "acqua ", "fuoco ", "pioggia ",
                                        "nube ", "monte ", "fiume ", "bosco ", "prato "};

// Also builds the expected voices: Track(0) is ten syllables of voice 0, Track(-1) ten of none.
std::vector<int> Track(int track, int n = 10)
{
    return std::vector<int>(static_cast<size_t>(n), track);
}

// "TooFewSyllables" is the first row with one syllable less on track 3: nine do not make a voice
// where ten do. In the last row track 4 repeats the words and times of track 2, so it gets -1 and
// the count stays at two.
const VoiceCase kVoiceCases[] = {
    {"TwoVoicesInTurn", Join(Track(2), Track(3)), Join(Times(0, 1000000), Times(500000, 1000000)), Join(kSun, kRain),
     2, Join(Track(0), Track(1))},
    {"TheSameWordsAtTheSameTimes", Join(Track(2), Track(3)), Join(Times(0, 1000000), Times(10000, 1000000)),
     Join(kSun, kSun), 1, {}},
    {"TheSameWordsAtOtherTimes", Join(Track(2), Track(3)), Join(Times(0, 1000000), Times(400000, 1000000)),
     Join(kSun, kSun), 1, {}},
    {"TooFewSyllables", Join(Track(2), Track(3, 9)), Join(Times(0, 1000000), Times(500000, 1000000, 9)),
     Join(kSun, std::vector<std::string>(kRain.begin(), kRain.end() - 1)), 1, {}},
    {"CreditsAllAtTheStart", Join(Track(0), Track(2)), Join(std::vector<int64_t>(10, 0), Times(500000, 1000000)),
     Join(kSun, kRain), 1, {}},
    {"OneTrack", Track(1, 20), Times(0, 100000, 20), Join(kSun, kRain), 1, {}},
    // Six of ten sung with the first voice, four alone: a duet.
    {"AVoiceThatSingsMostWithTheOther", Join(Track(2), Track(3)),
     Join(Times(0, 1000000), Join(Times(0, 1000000, 6), Times(6500000, 1000000, 4))),
     Join(kSun, Join(std::vector<std::string>(kSun.begin(), kSun.begin() + 6),
                     std::vector<std::string>(kRain.begin(), kRain.begin() + 4))),
     2, Join(Track(0), Track(1))},
    // One in ten at a time of its own: the same words, a little off.
    {"AFewTimesOfItsOwn", Join(Track(2), Track(3)), Join(Times(0, 1000000), Join(Times(0, 1000000, 9), {9500000})),
     Join(kSun, kSun), 1, {}},
    {"ADuetAndItsWordsAgain", Join(Join(Track(2), Track(3)), Track(4)),
     Join(Join(Times(0, 1000000), Times(500000, 1000000)), Times(0, 1000000)), Join(Join(kSun, kRain), kSun), 2,
     Join(Join(Track(0), Track(1)), Track(-1))},
};

class Voices : public ::testing::TestWithParam<VoiceCase> {};

TEST_P(Voices, OfTheWordTracks)
{
    const VoiceCase& c = GetParam();
    std::string text;
    std::vector<size_t> starts, ends;
    // Rebuilds the song's text with the bounds of each syllable: "sole " and "mare " give starts 0
    // and 5, ends 5 and 10, so the closing space belongs to its syllable.
    for (const std::string& w : c.words) {
        starts.push_back(text.size());
        text += w;
        ends.push_back(text.size());
    }
    std::vector<int> voices;
    const size_t n =
        FindTrackVoices(c.tracks.data(), c.times.data(), text, starts.data(), ends.data(), c.tracks.size(), voices);
    // A result of 0 and one of 1 both mean there is nothing to tell apart, so they count as a
    // single voice, and `voices` is then not compared.
    EXPECT_EQ(n < 2 ? 1 : n, c.nVoices);
    if (c.nVoices >= 2) {
        EXPECT_EQ(voices, c.voices);
    }
}

// The row's name becomes part of the test's name, so it must be unique and made of letters, digits
// or underscores, without spaces.
INSTANTIATE_TEST_SUITE_P(Tracks, Voices, ::testing::ValuesIn(kVoiceCases),
                         [](const ::testing::TestParamInfo<VoiceCase>& info) { return info.param.name; });

TEST(Voices, TheSameWordsAgain)
{
    const std::string earlier = "ifyouifyoucouldreturndontletitburn";
    const std::string again = "ifyoucouldreturndontletitburnoh";
    const std::string other = "imsureiwontberudebutitsjust";
    // The flags go with the second text, one per character. The two texts differ at the start and
    // in the final "oh", so a match need not be exact.
    EXPECT_TRUE(MostlyTheSameWords(earlier, again, std::vector<bool>(again.size(), true)));
    EXPECT_FALSE(MostlyTheSameWords(earlier, other, std::vector<bool>(other.size(), true)));
    // Only the runs that begin where counted: the words sung at times of their own.
    const std::string both = again + other;
    // The repeated part is left unflagged, so it must not count, and the verdict rests on the new
    // words behind it.
    std::vector<bool> counted(both.size(), false);
    std::fill(counted.begin() + static_cast<long>(again.size()), counted.end(), true);
    EXPECT_FALSE(MostlyTheSameWords(earlier, both, counted));
    EXPECT_FALSE(MostlyTheSameWords("", "ifyoucould", std::vector<bool>(10, true)));
}

TEST(MarkedSingers, EachSyllableFromTheMarkBefore)
{
    const std::vector<SingerMark> marks = {kMarkNone,   kMarkFemale, kMarkNone, kMarkMale,
                                           kMarkNone,   kMarkTogether, kMarkNone, kMarkFemale};
    std::vector<SingerSet> sets;
    size_t first[2] = {0, 0};
    ASSERT_EQ(SingersFromMarks(marks, sets, first), 2u);
    // A set is a sum of bits, here 1 for the female singer and 2 for the male, so 3 is both. The
    // syllable before the first mark gets 3; each later one keeps the last mark until another
    // comes.
    EXPECT_EQ(sets, (std::vector<SingerSet>{3, 1, 1, 2, 2, 3, 3, 1}));
    // These are the places in `marks` where each of the two is first marked: the female one at 1,
    // the male one at 3.
    EXPECT_EQ(first[0], 1u);
    EXPECT_EQ(first[1], 3u);
    // One singer marked alone, or only lines of both, make no duet.
    EXPECT_EQ(SingersFromMarks({kMarkNone, kMarkFemale, kMarkTogether}, sets, first), 0u);
}

TEST(HeldNotes, ASyllableOverOne)
{
    // The second and third values are the note's start and end. 200000 lies well inside the first
    // note and is held. 20000 and 390000 are inside it too, but so near an edge that they do not
    // count; 450000 falls in a gap.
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
    // Entry i is the new place of singer i, not a list of singers in order: the 9 of singer 1
    // gives place 0, the 5 of singer 2 place 1 and the 3 of singer 0 place 2. Equal counts keep
    // their order.
    EXPECT_EQ(LeadFirst({3, 9, 5}), (std::vector<size_t>{2, 0, 1}));
    EXPECT_EQ(LeadFirst({4, 4}), (std::vector<size_t>{0, 1}));
    // Bits 0 and 2 are set; the places {2, 0, 1} move them to bits 2 and 1, which makes 4 | 2.
    EXPECT_EQ(Renumber(1 | 4, {2, 0, 1}), SingerSet(4 | 2));
}

}  // namespace
