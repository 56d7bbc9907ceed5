// A timed song's syllables and melody as UltraStar notes: a note for each
// note sung, the syllable on its first, the melisma's further notes empty,
// syllables without a note joined to a neighbour, phrase ends at line ends.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "forms/ultrastar_song.h"
#include "tests/case_name.h"

namespace {

// Builds small timed songs from tables of syllables and checks the notes made of them, and whether
// a melody carries enough of the words. Timed turns a case into TimedLyrics, the function under
// test runs on that, and Shown flattens the resulting notes into one string to compare. Line makes
// longer cases for the second test, whose sizes follow kMinSungSyllables rather than fixed
// numbers.
struct Syllable {
    const char* text;
    int nNotes;   // sung on that many notes of its own, from pitch 60 up in song order
};

struct SongCase {
    const char* name;
    std::vector<std::vector<Syllable>> lines;
    bool bMelody;
    std::string expected;   // each note "<pitch>[<text>]", "/" after a phrase's last
};

void PrintTo(const SongCase& c, std::ostream* os) { *os << c.name; }

// Notes are numbered through the whole song, and the number gives both pitch and time: note 2 has
// pitch 62 and runs from 200000 to 290000. A wrong or misplaced note therefore shows in the
// expected text by its pitch.
TimedLyrics Timed(const SongCase& c)
{
    TimedLyrics timed;
    for (const auto& syllables : c.lines) {
        TimedLine line = {timed.strText.size(), 0, timed.syllables.size(), syllables.size(), 0, 0};
        for (const Syllable& s : syllables) {
            // A syllable without notes gets the time and index of the note that comes next, which
            // belongs to a later syllable or does not exist yet; its count of 0 tells it apart.
            const int64_t at = static_cast<int64_t>(timed.notes.size()) * 100000;
            // Must come before the text and notes are added: the syllable's offset is the line's
            // length so far, and its first note is the number of notes so far.
            timed.syllables.push_back({line.nLen, at, at + 90000, timed.notes.size(), static_cast<size_t>(s.nNotes)});
            for (int n = 0; n < s.nNotes; n++) {
                const int64_t start = static_cast<int64_t>(timed.notes.size()) * 100000;
                timed.notes.push_back({60 + static_cast<int>(timed.notes.size()), start, start + 90000, 100});
            }
            timed.strText += s.text;
            line.nLen += std::string(s.text).size();
        }
        timed.lines.push_back(line);
    }
    // Without this the notes are still there, but no track or channel is named as the melody.
    if (c.bMelody)
        timed.nMelodyTrack = timed.nMelodyChannel = 1;
    return timed;
}

std::string Shown(const UltraStarSong& song)
{
    std::string shown;
    for (const UltraStarNote& note : song.notes)
        shown += std::to_string(note.nPitch) + "[" + note.strText + "]" + (note.bLineEnd ? "/" : "") + " ";
    return shown;
}

// In the row with "c" unsung at the end, "b" holds notes 61 and 62; "c" joins it on 61, where its
// text stands, and not on the melisma's further note 62.
const SongCase kCases[] = {
    {"a note a syllable", {{{"Can", 1}, {"ta ", 1}}, {{"oh", 1}}}, true, "60[Can] 61[ta ]/ 62[oh]/ "},
    {"a melisma", {{{"Ah", 3}}}, true, "60[Ah] 61[] 62[]/ "},
    {"a syllable without a note goes before the next", {{{"a", 0}, {"b", 1}}}, true, "60[ab]/ "},
    {"at a line's end, after its last syllable sung", {{{"a", 1}, {"b", 2}, {"c", 0}}}, true, "60[a] 61[bc] 62[]/ "},
    {"a line without notes ends no phrase", {{{"x ", 0}}, {{"y", 1}}}, true, "60[y]/ "},
    {"no melody", {{{"a", 1}}}, false, ""},
    {"no syllable on a note", {{{"a", 0}}}, true, ""},
};

class UltraStarSongTest : public ::testing::TestWithParam<SongCase> {};

TEST_P(UltraStarSongTest, NotesOfTheSyllables)
{
    const SongCase& c = GetParam();
    // Starts with a leftover note, so that a result of "" proves the old notes are cleared even
    // when nothing can be made.
    UltraStarSong song = {"Title", "Artist", "a.ogg", {{0, 1, 60, "old", true}}};
    const bool bMade = MakeUltraStarNotes(Timed(c), "Singer %d", song);
    // An empty expected text doubles as the expectation that the call returns false.
    EXPECT_EQ(bMade, !c.expected.empty());
    EXPECT_EQ(Shown(song), c.expected);
    EXPECT_EQ(song.strTitle, "Title");
}

INSTANTIATE_TEST_SUITE_P(Songs, UltraStarSongTest, ::testing::ValuesIn(kCases), CaseName());

// A line of `nSung` syllables on a note each, then `nUnsung` without one,
// their text `unsung`.
SongCase Line(const char* name, int nSung, int nUnsung, const char* unsung, bool bMelody = true)
{
    std::vector<Syllable> line(static_cast<size_t>(nSung), Syllable{"la ", 1});
    line.insert(line.end(), static_cast<size_t>(nUnsung), Syllable{unsung, 0});
    return {name, {line}, bMelody, ""};
}

struct CarryCase {
    SongCase song;
    bool bCarries;
};

void PrintTo(const CarryCase& c, std::ostream* os) { *os << c.song.name; }

// The rows sit on both sides of each limit: as many unsung as sung is exactly half and passes, one
// more unsung fails. The blank row has 5 more unsung than sung and would fail if blanks counted.
const CarryCase kCarryCases[] = {
    {Line("every syllable sung", kMinSungSyllables, 0, ""), true},
    {Line("too few sung", kMinSungSyllables - 1, 0, ""), false},
    {Line("half sung", kMinSungSyllables, kMinSungSyllables, "na "), true},
    {Line("less than half sung", kMinSungSyllables, kMinSungSyllables + 1, "na "), false},
    {Line("blank syllables do not count", kMinSungSyllables, kMinSungSyllables + 5, "  "), true},
    {Line("no melody", kMinSungSyllables, 0, "", false), false},
};

class MelodyCarriesWordsTest : public ::testing::TestWithParam<CarryCase> {};

TEST_P(MelodyCarriesWordsTest, HalfTheWordsAndAFewSungOnNotes)
{
    EXPECT_EQ(MelodyCarriesWords(Timed(GetParam().song)), GetParam().bCarries);
}

// The name lies one level down, in the song, so the suite needs a lambda of its own to reach it.
INSTANTIATE_TEST_SUITE_P(Songs, MelodyCarriesWordsTest, ::testing::ValuesIn(kCarryCases),
                         [](const ::testing::TestParamInfo<CarryCase>& info) { return CaseNameOf(info.param.song.name); });

}  // namespace
