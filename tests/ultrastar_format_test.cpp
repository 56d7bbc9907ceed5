// UltraStar songs: every note read back as the games read it lies within 15 ms
// of its time, with its pitch and syllable; and the whole text of a small song.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "forms/ultrastar_format.h"
#include "tests/case_name.h"
#include "tests/tempo_map.h"

namespace {

const int64_t kToleranceUs = 15000;

// A note of a fixture, in ticks, as the karaoke file holds it.
struct TickNote {
    uint64_t nStart;
    uint64_t nEnd;
    int nPitch;
    const char* text;   // "" for a melisma's further notes
    bool bLineEnd;
};

struct TimingCase {
    const char* name;
    uint32_t ppqn;
    std::vector<std::pair<uint64_t, uint32_t>> tempos;   // tick, microseconds per quarter note
    std::vector<TickNote> notes;
};

void PrintTo(const TimingCase& c, std::ostream* os) { *os << c.name; }

// Quarter notes of 480 ticks at 120, 97 and 140 beats a minute.
const uint32_t k120 = 500000;
const uint32_t k97 = 618557;
const uint32_t k140 = 428571;

const TimingCase kTimingCases[] = {
    {"steady tempo on its own grid", 480, {},
     {{0, 240, 67, "Vo", false}, {240, 480, 65, "la", false}, {480, 960, 64, "re ", true},
      {1440, 1800, 60, "oh", true}}},
    {"tempo changes between and inside lines", 480, {{0, k120}, {1000, k97}, {2900, k140}, {40000, k97}},
     {{0, 200, 62, "Nel ", false}, {230, 470, 64, "blu ", false}, {900, 1150, 65, "di", false},
      {1160, 1500, 67, "pin", true}, {2800, 3000, 69, "to ", false}, {3010, 3333, 67, "di ", true},
      {39990, 40470, 72, "blu", false}, {40500, 41113, 71, "e ", true}, {120000, 121917, 60, "fine", true}}},
    {"a melisma: one syllable over three notes", 480, {{0, k97}},
     {{100, 300, 60, "Vo", false}, {300, 420, 62, "", false}, {420, 700, 64, "", true},
      {960, 1200, 65, "la", true}}},
    {"legato into the next phrase", 384, {{0, k140}},
     {{0, 383, 60, "a", true}, {383, 700, 62, "b", true}, {700, 701, 64, "c", true}}},
    {"notes that overlap the next", 480, {{0, k120}},
     {{0, 600, 60, "la", false}, {480, 1000, 59, "la", false}, {960, 980, 57, "la", true}}},
    {"staccato notes and notes a few milliseconds apart", 960, {{0, 600000}},
     {{0, 12, 70, "ta", false}, {10, 20, 70, "ta", false}, {21, 22, 71, "ta", true}, {60, 60, 72, "ta", false},
      {61, 200, 50, "ta", true}}},
    {"a low note below the reference and a late one", 96, {{0, 2000000}},
     {{0, 96, 36, "down", true}, {96 * 900, 96 * 901, 84, "up", true}}},
};

std::vector<UltraStarNote> ToNotes(const TimingCase& c)
{
    smf::TempoMap map(c.ppqn);
    for (const auto& t : c.tempos)
        map.Change(t.first, t.second);
    std::vector<UltraStarNote> notes;
    for (const TickNote& n : c.notes)
        notes.push_back({map.Us(n.nStart), map.Us(n.nEnd), n.nPitch, n.text, n.bLineEnd});
    return notes;
}

// A song's body as a game reads it: the time of a beat is #GAP (in
// milliseconds) plus the beat times 60 / (4 * #BPM) seconds.
struct ReadNote {
    int64_t nBeat;
    int64_t nLength;
    int nPitch;
    std::string strText;
    int64_t nPhraseEnd;   // the beat of the phrase end that follows, or -1
};

struct ReadSong {
    double dBpm = 0;
    double dGapMs = -1;
    std::vector<ReadNote> notes;
    bool bClosed = false;

    double Us(int64_t beat) const { return dGapMs * 1000 + static_cast<double>(beat) * 15e6 / dBpm; }
};

ReadSong Read(const std::string& text)
{
    ReadSong song;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("#BPM:", 0) == 0)
            song.dBpm = std::atof(line.c_str() + 5);
        else if (line.rfind("#GAP:", 0) == 0)
            song.dGapMs = std::atof(line.c_str() + 5);
        else if (line.rfind(": ", 0) == 0) {
            ReadNote note = {0, 0, 0, "", -1};
            std::istringstream fields(line.substr(2));
            fields >> note.nBeat >> note.nLength >> note.nPitch;
            fields.get();
            std::getline(fields, note.strText);
            song.notes.push_back(note);
        } else if (line.rfind("- ", 0) == 0 && !song.notes.empty())
            song.notes.back().nPhraseEnd = std::atoll(line.c_str() + 2);
        else if (line == "E")
            song.bClosed = true;
    }
    return song;
}

class UltraStarTiming : public ::testing::TestWithParam<TimingCase> {};

TEST_P(UltraStarTiming, EveryNoteLiesWithinFifteenMillisecondsWithItsPitchAndSyllable)
{
    const std::vector<UltraStarNote> notes = ToNotes(GetParam());
    UltraStarSong song = {"Title", "Artist", "Artist - Title.ogg", notes};
    std::string text;
    WriteUltraStar(song, text);
    const ReadSong read = Read(text);
    ASSERT_GT(read.dBpm, 0) << text;
    ASSERT_EQ(read.dGapMs, 0) << text;
    ASSERT_TRUE(read.bClosed) << text;
    ASSERT_EQ(read.notes.size(), notes.size()) << text;
    for (size_t i = 0; i < notes.size(); i++) {
        const UltraStarNote& want = notes[i];
        const ReadNote& got = read.notes[i];
        const bool bLast = i + 1 == notes.size();
        // An end past the next note's start is heard as that start.
        const int64_t end = bLast ? want.nEnd : std::min(want.nEnd, notes[i + 1].nStart);
        SCOPED_TRACE("note " + std::to_string(i) + " in\n" + text);
        EXPECT_NEAR(read.Us(got.nBeat), static_cast<double>(want.nStart), kToleranceUs);
        EXPECT_NEAR(read.Us(got.nBeat + got.nLength), static_cast<double>(std::max(end, want.nStart)), kToleranceUs);
        EXPECT_GE(got.nLength, 1);
        EXPECT_EQ(got.nPitch, want.nPitch - 60);
        EXPECT_EQ(got.strText, want.strText.empty() ? "~" : want.strText);
        if (!bLast) {
            const ReadNote& next = read.notes[i + 1];
            EXPECT_LE(got.nBeat + got.nLength, next.nBeat);
            if (want.bLineEnd) {
                EXPECT_EQ(got.nPhraseEnd, got.nBeat + got.nLength);
                EXPECT_LT(got.nPhraseEnd, next.nBeat);
            } else {
                EXPECT_EQ(got.nPhraseEnd, -1);
            }
        } else {
            EXPECT_EQ(got.nPhraseEnd, -1);   // no phrase end after the last note
        }
    }
}

INSTANTIATE_TEST_SUITE_P(UltraStar, UltraStarTiming, ::testing::ValuesIn(kTimingCases), CaseName());

struct TextCase {
    const char* name;
    std::vector<UltraStarNote> notes;
    std::string expectedBody;   // after the header, from #BPM on
};

void PrintTo(const TextCase& c, std::ostream* os) { *os << c.name; }

// 120 beats a minute, 480 ticks a quarter note: 240 ticks are 250 ms.
const TextCase kTextCases[] = {
    {"a phrase with a melisma, a rest, and a phrase",
     {{0, 250000, 67, "Vo", false},
      {250000, 500000, 65, "la", false},
      {500000, 1000000, 64, "re", false},
      {1000000, 1250000, 62, "", true},
      {1500000, 2000000, 60, "oh", true}},
     "#BPM:120\n"
     "#GAP:0\n"
     ": 0 2 7 Vo\n"
     ": 2 2 5 la\n"
     ": 4 4 4 re\n"
     ": 8 2 2 ~\n"
     "- 10\n"
     ": 12 4 0 oh\n"
     "E\n"},
    // The first phrase's last note gives up its last beat to the phrase end:
    // #BPM 896 is the first on which that end still lies within 15 ms
    // (beat 29 is 485.5 ms) and the rest within 5 ms (beat 30 is 502.2 ms).
    {"two phrases sung legato",
     {{0, 500000, 60, "a", true}, {500000, 1000000, 62, "b", false}},
     "#BPM:896\n"
     "#GAP:0\n"
     ": 0 29 0 a\n"
     "- 29\n"
     ": 30 30 2 b\n"
     "E\n"},
};

class UltraStarText : public ::testing::TestWithParam<TextCase> {};

TEST_P(UltraStarText, SmallSongIsWrittenWhole)
{
    UltraStarSong song = {"Volare", "Domenico Modugno", "Domenico Modugno - Volare.ogg", GetParam().notes};
    std::string text;
    WriteUltraStar(song, text);
    EXPECT_EQ(text,
              "#VERSION:1.0.0\n"
              "#TITLE:Volare\n"
              "#ARTIST:Domenico Modugno\n"
              "#MP3:Domenico Modugno - Volare.ogg\n"
              "#AUDIO:Domenico Modugno - Volare.ogg\n"
              + GetParam().expectedBody);
}

INSTANTIATE_TEST_SUITE_P(UltraStar, UltraStarText, ::testing::ValuesIn(kTextCases), CaseName());

TEST(UltraStar, ControlCharactersInTextsBecomeSpaces)
{
    UltraStarSong song = {"Vol\tare\r\n", "Mod\x01ugno", "a.ogg", {{0, 125000, 60, "la\rla", false}}};
    std::string text;
    WriteUltraStar(song, text);
    EXPECT_NE(text.find("#TITLE:Vol are  \n#ARTIST:Mod ugno\n"), std::string::npos) << text;
    EXPECT_NE(text.find(" 0 la la\nE\n"), std::string::npos) << text;
}

}  // namespace
