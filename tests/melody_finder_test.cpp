// The lines of a track scored against the syllables as its notes are read,
// and the bound that leaves a track once none of its lines can be chosen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <vector>

#include "song/melody_finder.h"
#include "tests/case_name.h"

namespace {

const int64_t kMs = 1000;

// Ten syllables, 100 ms apart; channel 1 on the first three, channel 2 50 ms
// off the first (outside the window), channel 3 once on the fifth.
const std::vector<int64_t> kSyllables = {0, 100 * kMs, 200 * kMs, 300 * kMs, 400 * kMs,
                                         500 * kMs, 600 * kMs, 700 * kMs, 800 * kMs, 900 * kMs};

std::vector<SmfNote> Notes()
{
    return {{0, 0, 60, 90}, {50 * kMs, 1, 48, 70}, {100 * kMs, 0, 62, 90}, {200 * kMs, 0, 64, 90},
            {200 * kMs, 0, 64, 0}, {410 * kMs, 2, 50, 80}};
}

TEST(MelodyFinder, ALineCanStillMeetOnlySyllablesItHasNotMetNorPassed)
{
    CLineScore score;
    score.Begin(3, kSyllables.data(), kSyllables.size(), 900 * kMs);
    const std::vector<SmfNote> notes = Notes();
    score.Add(notes.data(), 3);
    score.Add(notes.data() + 3, notes.size() - 3);
    EXPECT_EQ(score.MostMet(), 3u);
    // Channel 1 has met the first three; a channel without notes, or channel
    // 2, at most every syllable not passed; channel 3 its one and those after
    // it.
    EXPECT_EQ(score.MostReachable(0), 10u);
    EXPECT_EQ(score.MostReachable(3), 10u);
    EXPECT_EQ(score.MostReachable(5), 8u);
    EXPECT_EQ(score.MostReachable(10), 3u);
    std::vector<MelodyLine> lines;
    score.AppendLines(lines);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].nMatched, 3u);
    EXPECT_EQ(lines[1].nMatched, 0u);
    EXPECT_EQ(lines[2].nMatched, 1u);
    EXPECT_EQ(lines[2].nTrack, 3);
    EXPECT_EQ(lines[2].nChannel, 2);
}

struct ChosenCase {
    const char* name;
    size_t nMost;
    size_t nMet;
    size_t nSyllables;
    BOOL bMay;
};

void PrintTo(const ChosenCase& c, std::ostream* os) { *os << c.name; }

class ChosenTable : public ::testing::TestWithParam<ChosenCase> {};

// Each bound as tight as ChooseMelody's rules: beside the best line it could
// be read with (meeting nMet, or half the syllables at the least), chords on
// half its notes, a line that may be chosen and sounds one note at a time is
// chosen; one that may not, never.
TEST_P(ChosenTable, OnlyALineNearTheBestOfHalfTheSyllables)
{
    const ChosenCase& c = GetParam();
    EXPECT_EQ(MayBeChosen(c.nMost, c.nMet, c.nSyllables), c.bMay);
    const MelodyLine best = {1, 0, std::max(c.nMet, (c.nSyllables + 1) / 2), 20, 0, 10};
    const MelodyLine line = {2, 0, c.nMost, 20, 0, 0};
    EXPECT_EQ(ChooseMelody({best, line}, c.nSyllables) == 1, c.bMay);
}

INSTANTIATE_TEST_SUITE_P(MelodyFinder, ChosenTable,
                         ::testing::ValuesIn(std::vector<ChosenCase>{
                             {"19 in 20 of half the syllables", 19, 0, 40, TRUE},
                             {"fewer than 19 in 20 of half", 18, 0, 40, FALSE},
                             {"19 in 20 of the best line", 19, 20, 40, TRUE},
                             {"fewer than 19 in 20 of the best line", 37, 39, 40, FALSE},
                             {"as many as the best line", 39, 39, 40, TRUE},
                         }),
                         CaseName());

}  // namespace
