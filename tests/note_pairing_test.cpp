// Each syllable paired with its notes: the first within the window, the
// further ones before the next syllable's window and its limit, its end.
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <vector>

#include "song/note_pairing.h"
#include "tests/case_name.h"

namespace {

// Cases are written in milliseconds and compared in microseconds, so Note(520, 900) spans 520000
// to 900000.
const int64_t kMs = 1000;
// A limit that cuts nothing off. Limits are given in microseconds already; multiplying this one by
// kMs would overflow.
const int64_t kNone = INT64_MAX;

struct Paired {
    size_t nFirst;
    size_t nCount;
    int64_t nEnd;
};

// Syllable starts are in milliseconds, limits and expected ends in microseconds. PairNotes gets
// one count for both arrays, so limits needs an entry for each syllable.
struct PairCase {
    const char* name;
    std::vector<TimedNote> notes;
    std::vector<int64_t> syllables;
    std::vector<int64_t> limits;
    std::vector<Paired> expected;   // nFirst counts only with notes
};

void PrintTo(const PairCase& c, std::ostream* os) { *os << c.name; }

TimedNote Note(int64_t startMs, int64_t endMs)
{
    return {60, startMs * kMs, endMs * kMs, 90};
}

std::vector<PairCase> Cases()
{
    // In the melisma, the notes at 0, 200 and 400 go to the first syllable; the next syllable's
    // start at 680 keeps out the note at 690 and cuts the end from 700 to 680. With three
    // syllables at 0, the limit of 250 keeps the note at 300 from all of them: the first two end
    // at 0, the third with its note at 300.
    return {
        {"one note each, the next within the window",
         {Note(0, 400), Note(520, 900)},
         {0, 500},
         {kNone, 1000 * kMs},
         {{0, 1, 400 * kMs}, {1, 1, 900 * kMs}}},
        {"a melisma, cut by the next syllable's window and ended at its start",
         {Note(0, 200), Note(200, 400), Note(400, 700), Note(690, 800)},
         {0, 680},
         {kNone, 2000 * kMs},
         {{0, 3, 680 * kMs}, {3, 1, 800 * kMs}}},
        {"the line's limit keeps a last syllable's further notes",
         {Note(0, 200), Note(300, 600)},
         {0},
         {250 * kMs},
         {{0, 1, 200 * kMs}}},
        {"no note near: none, ended before it starts never",
         {Note(300, 400)},
         {0, 1000},
         {kNone, kNone},
         {{0, 0, -1}, {0, 0, -1}}},
        {"syllables at one time on the same notes, to the first limit, all but the last ending as they begin",
         {Note(0, 300), Note(300, 450), Note(600, 900)},
         {0, 0, 0, 600},
         {kNone, 250 * kMs, kNone, kNone},
         {{0, 1, 0}, {0, 1, 0}, {0, 1, 300 * kMs}, {2, 1, 900 * kMs}}},
        {"the last syllables at one time",
         {Note(0, 300), Note(500, 800), Note(900, 950)},
         {0, 500, 500},
         {kNone, kNone, kNone},
         {{0, 1, 300 * kMs}, {1, 2, 500 * kMs}, {1, 2, 950 * kMs}}},
    };
}

class PairTable : public ::testing::TestWithParam<PairCase> {};

TEST_P(PairTable, GivesEachSyllableItsNotes)
{
    const PairCase& c = GetParam();
    std::vector<int64_t> syllables;
    for (int64_t ms : c.syllables)
        syllables.push_back(ms * kMs);
    // The stale entry shows that PairNotes replaces what the vector holds instead of adding to it.
    std::vector<SyllableNotes> out = {{9, 9, 9}};
    PairNotes(c.notes, syllables.data(), c.limits.data(), syllables.size(), out);
    ASSERT_EQ(out.size(), c.expected.size());
    for (size_t i = 0; i < out.size(); i++) {
        EXPECT_EQ(out[i].nCount, c.expected[i].nCount) << "syllable " << i;
        if (out[i].nCount > 0) {
            EXPECT_EQ(out[i].nFirst, c.expected[i].nFirst) << "syllable " << i;
        }
        EXPECT_EQ(out[i].nEnd, c.expected[i].nEnd) << "syllable " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(NotePairing, PairTable, ::testing::ValuesIn(Cases()), CaseName());

}  // namespace
