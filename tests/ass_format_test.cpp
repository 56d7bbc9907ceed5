// Karaoke subtitles: times, the script's header, and each line's Dialogue
// with its lead-in, its row and its sweeps.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "forms/ass_format.h"
#include "tests/timed_song.h"

namespace {

std::string Name(const char* text)
{
    // GoogleTest takes only letters, digits and underscores in a parameter's name, and each name
    // must be unique in the suite: two cases whose names differ in punctuation alone would clash
    // here.
    std::string n;
    for (const char* p = text; *p; p++)
        n += isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    return n;
}

// The Dialogue lines of a script.
std::vector<std::string> Dialogues(const std::string& script)
{
    std::vector<std::string> lines;
    std::istringstream in(script);
    std::string line;
    // The header, style and format lines are dropped, so the table's cases compare nothing but the
    // events, in script order.
    while (std::getline(in, line))
        if (line.compare(0, 10, "Dialogue: ") == 0)
            lines.push_back(line);
    return lines;
}

TEST(Ass, TimesInHundredths)
{
    // The input is in hundredths of a second: 6123 is 61.23 seconds, a minute and 1.23. The rows
    // on either side of 360000 check the carry into the hour, which is not padded, and the last
    // one that it may take two digits.
    const std::pair<int64_t, const char*> rows[] = {
        {0, "0:00:00.00"}, {6123, "0:01:01.23"}, {359999, "0:59:59.99"}, {360000, "1:00:00.00"}, {3600000, "10:00:00.00"}};
    for (const auto& r : rows) {
        std::string out;
        AppendAssTime(out, r.first);
        EXPECT_EQ(out, r.second) << r.first;
    }
}

TEST(Ass, HeaderHoldsTitleCanvasAndOneStyle)
{
    std::string out;
    WriteAss(timed::Song({{{"Vo"}, {100}, 150}}, "Volare"), 0, out);
    EXPECT_EQ(out.compare(0, 14, "[Script Info]\n"), 0);
    for (const char* field : {"\nTitle: Volare\n", "\nScriptType: v4.00+\n", "\nPlayResX: 1280\n", "\nPlayResY: 720\n",
                              "\n[V4+ Styles]\n", "\n[Events]\n"})
        EXPECT_NE(out.find(field), std::string::npos) << field;
    EXPECT_EQ(out.find('\r'), std::string::npos);
    // The first and the last match are at the same place only if no second style follows.
    EXPECT_EQ(out.find("\nStyle: "), out.rfind("\nStyle: "));
}

struct AssCase {
    const char* name;
    TimedLyrics song;
    int64_t offset;
    std::vector<std::string> expected;   // the Dialogue lines
};

// GoogleTest finds this by the argument's type and prints the case's name in a failure, instead of
// the raw bytes of the struct.
void PrintTo(const AssCase& c, std::ostream* os) { *os << c.name; }

// Times are in hundredths: the syllables start at 1.50, 1.75 and 2.00 seconds, and the line ends
// at 2.60.
const timed::Line kVolare = {{"Vo", "la", "re"}, {150, 175, 200}, 260};
const timed::Line kEmpty = {{}, {260}, 260};
const timed::Line kOh = {{"oh ", "oh"}, {300, 340}, 400};
const timed::Line kLate = {{"blu"}, {1000}, 1100};

std::vector<AssCase> AssCases()
{
    // In the first case \k150 is the silent lead-in up to the first syllable, and the sweeps are
    // 175-150, 200-175 and 260-200: together 260, the Dialogue's length. The 141 and 60 are the
    // vertical margins of the two rows; an empty line takes neither. "blu", at 1000, comes up at
    // 500 although its row is free from 260, while "a", at 270, has only the 10 left after 260.
    // The offset of -1600000 microseconds puts "Vo" at -10 to 15, so only 15 of its sweep remain.
    return {
        {"a line comes up with a lead-in and stays until it is sung", timed::Song({kVolare}), 0,
         {"Dialogue: 0,0:00:00.00,0:00:02.60,Karaoke,,0,0,141,,{\\k150}{\\kf25}Vo{\\kf25}la{\\kf60}re"}},
        {"lines take the two rows in turn, each up once its row is free", timed::Song({kVolare, kEmpty, kOh, kLate}),
         0,
         {"Dialogue: 0,0:00:00.00,0:00:02.60,Karaoke,,0,0,141,,{\\k150}{\\kf25}Vo{\\kf25}la{\\kf60}re",
          "Dialogue: 0,0:00:00.00,0:00:04.00,Karaoke,,0,0,60,,{\\k300}{\\kf40}oh {\\kf60}oh",
          "Dialogue: 0,0:00:05.00,0:00:11.00,Karaoke,,0,0,141,,{\\k500}{\\kf100}blu"}},
        {"where the song leaves no room the lead-in is shorter",
         timed::Song({kVolare, {{"x"}, {265}, 270}, {{"a"}, {270}, 300}}), 0,
         {"Dialogue: 0,0:00:00.00,0:00:02.60,Karaoke,,0,0,141,,{\\k150}{\\kf25}Vo{\\kf25}la{\\kf60}re",
          "Dialogue: 0,0:00:00.00,0:00:02.70,Karaoke,,0,0,60,,{\\k265}{\\kf5}x",
          "Dialogue: 0,0:00:02.60,0:00:03.00,Karaoke,,0,0,141,,{\\k10}{\\kf30}a"}},
        {"a syllable at the line's first moment gets no lead-in", timed::Song({{{"a", "b"}, {0, 10}, 20}}), 0,
         {"Dialogue: 0,0:00:00.00,0:00:00.20,Karaoke,,0,0,141,,{\\kf10}a{\\kf10}b"}},
        {"an earlier offset stops at the start", timed::Song({kVolare}), -1600000,
         {"Dialogue: 0,0:00:00.00,0:00:01.00,Karaoke,,0,0,141,,{\\kf15}Vo{\\kf25}la{\\kf60}re"}},
        {"a later offset moves all", timed::Song({kVolare}), 250000,
         {"Dialogue: 0,0:00:00.00,0:00:02.85,Karaoke,,0,0,141,,{\\k175}{\\kf25}Vo{\\kf25}la{\\kf60}re"}},
        {"braces and backslashes show as they are", timed::Song({{{"a{b}", "\\N"}, {100, 200}, 300}}), 0,
         {"Dialogue: 0,0:00:00.00,0:00:03.00,Karaoke,,0,0,141,,{\\k100}{\\kf100}a\\{b}{\\kf100}\\\xE2\x81\xA0N"}},
    };
}

class AssTable : public ::testing::TestWithParam<AssCase> {};

TEST_P(AssTable, WritesTheDialogues)
{
    std::string out;
    WriteAss(GetParam().song, GetParam().offset, out);
    EXPECT_EQ(Dialogues(out), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Ass, AssTable, ::testing::ValuesIn(AssCases()),
                         [](const ::testing::TestParamInfo<AssCase>& info) { return Name(info.param.name); });

// Times between hundredths: each sweep is the difference of rounded times,
// so the sweeps of a line add up to its Dialogue's length exactly.
TEST(Ass, RoundingNeverDriftsAlongALine)
{
    // The helper takes hundredths, too coarse for this test, so the zeros only hold the places of
    // the microsecond times set below.
    TimedLyrics song = timed::Song({{{"a", "b", "c", "d"}, {0, 0, 0, 0}, 0}});
    const int64_t times[] = {1004999, 1015001, 1024999, 1035001};
    const int64_t end = 1045001;
    for (int i = 0; i < 4; i++) {
        song.syllables[static_cast<size_t>(i)].nTime = times[i];
        song.syllables[static_cast<size_t>(i)].nEnd = i < 3 ? times[i + 1] : end;
    }
    // The line keeps its own start and end beside its syllables', so both must be moved to agree
    // with them.
    song.lines[0].nStart = times[0];
    song.lines[0].nEnd = end;
    std::string out;
    WriteAss(song, 0, out);
    // The times round to 100, 102, 102, 104 and 105, which gives sweeps of 2, 0, 2 and 1: with the
    // lead-in of 100 they make 105, the Dialogue's end. Rounding each duration by itself would
    // give 1 four times and fall one short.
    EXPECT_EQ(Dialogues(out),
              std::vector<std::string>{"Dialogue: 0,0:00:00.00,0:00:01.05,Karaoke,,0,0,141,,{\\k100}{\\kf2}a{\\kf0}b{\\kf2}c{\\kf1}d"});
}

}  // namespace
