// A karaoke song's timed forms read back as a player reads them: every
// syllable stamp of the enhanced .lrc and every sweep start of the .ass lies
// on its lyric event's time, worked out here from the fixture's ticks and its
// tempo changes over two tracks; the syllables make up the text lines; a line
// of spaces is sung by no one.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "forms/song_pipeline.h"
#include "tests/smf_bytes.h"
#include "tests/tempo_map.h"

using smf::File;
using smf::Header;
using smf::TempoMap;
using smf::Track;

namespace {

const uint32_t kPpqn = 120;

struct Syllable {
    const char* text;
    uint64_t tick;
};

// Each line's syllables; the last one of a line ends it with CR.
const std::vector<std::vector<Syllable>> kLines = {
    {{"Nel ", 240}, {"blu ", 300}, {"di", 420}, {"pin", 450}, {"to ", 480}, {"di ", 540}, {"blu", 600}},
    {{"fe", 840}, {"li", 880}, {"ce ", 930}, {"di ", 1000}, {"sta", 1080}, {"re ", 1150}, {"las", 1200}, {"s\xF9", 1260}},
    {{"e ", 1500}, {"vo", 1560}, {"la", 1620}, {"vo ", 1700}, {"vo", 1790}, {"la", 1880}, {"vo", 1960}},
    {{"fe", 2400}, {"li", 2480}, {"ce", 2560}},
};

TempoMap Tempos()
{
    return TempoMap(kPpqn).Change(0, 600000).Change(500, 450000).Change(1300, 800000).Change(900, 300000).Change(
        1900, 350000);
}

std::string Song()
{
    Track conductor;
    conductor.Tempo(0, 600000).Tempo(500, 450000).Tempo(800, 800000).End();
    Track words;
    words.Text(0, "@TVolare").Text(0, "@TModugno");
    uint64_t last = 0;
    for (const auto& line : kLines) {
        for (size_t i = 0; i < line.size(); i++) {
            if (line[i].tick > 900 && last < 900) {
                words.Tempo(static_cast<uint32_t>(900 - last), 300000);
                last = 900;
            }
            if (line[i].tick > 1900 && last < 1900) {
                words.Tempo(static_cast<uint32_t>(1900 - last), 350000);
                last = 1900;
            }
            words.Lyric(static_cast<uint32_t>(line[i].tick - last),
                        std::string(line[i].text) + (i + 1 == line.size() ? "\r" : ""));
            last = line[i].tick;
        }
    }
    return File(Header(1, 2, kPpqn)).Add(conductor).Add(words.End()).Bytes();
}

// Parses "mm:ss.xx" into hundredths.
int64_t Hundredths(const std::string& stamp)
{
    return std::atoll(stamp.substr(0, stamp.find(':')).c_str()) * 6000
           + std::atoll(stamp.substr(stamp.find(':') + 1, 2).c_str()) * 100 + std::atoll(stamp.substr(stamp.find('.') + 1).c_str());
}

// A line of a form as a player reads it: the syllables and when each begins.
struct ReadLine {
    std::vector<std::string> syllables;
    std::vector<int64_t> starts;   // hundredths
};

// "[start]<t1>syl1<t2>syl2...<end>" lines.
std::vector<ReadLine> ReadEnhancedLrc(const std::string& lrc)
{
    std::vector<ReadLine> lines;
    size_t pos = 0;
    while (pos < lrc.size()) {
        size_t end = lrc.find('\n', pos);
        std::string line = lrc.substr(pos, end - pos);
        pos = end + 1;
        if (line.compare(0, 4, "[ti:") == 0 || line.compare(0, 4, "[ar:") == 0)
            continue;
        ReadLine read;
        size_t at = line.find(']') + 1;
        while (at < line.size() && line[at] == '<') {
            size_t close = line.find('>', at);
            size_t next = line.find('<', close);
            std::string text = line.substr(close + 1, (next == std::string::npos ? line.size() : next) - close - 1);
            if (next != std::string::npos || !text.empty()) {
                read.starts.push_back(Hundredths(line.substr(at + 1, close - at - 1)));
                read.syllables.push_back(text);
            }
            at = next == std::string::npos ? line.size() : next;
        }
        lines.push_back(read);
    }
    return lines;
}

// Dialogue lines: the start, the lead-in, then the sweeps one after another.
std::vector<ReadLine> ReadAss(const std::string& ass)
{
    std::vector<ReadLine> lines;
    size_t pos = 0;
    while ((pos = ass.find("\nDialogue: ", pos)) != std::string::npos) {
        pos++;
        std::string line = ass.substr(pos, ass.find('\n', pos) - pos);
        size_t comma = line.find(',');
        int64_t h = std::atoll(line.substr(comma + 1).c_str());
        int64_t t = h * 360000 + Hundredths(line.substr(line.find(':', comma) + 1));
        size_t at = 0;
        for (int i = 0; i < 9; i++)
            at = line.find(',', at) + 1;
        ReadLine read;
        while (at < line.size()) {
            size_t close = line.find('}', at);
            std::string tag = line.substr(at + 2, close - at - 2);
            size_t next = line.find("{\\", close);
            std::string text = line.substr(close + 1, (next == std::string::npos ? line.size() : next) - close - 1);
            int64_t n = std::atoll(tag.substr(tag[1] == 'f' ? 2 : 1).c_str());
            if (tag[1] == 'f') {
                read.starts.push_back(t);
                read.syllables.push_back(text);
            }
            t += n;
            at = next == std::string::npos ? line.size() : next;
        }
        lines.push_back(read);
    }
    return lines;
}

class TimedForms : public ::testing::Test {
protected:
    void Make(int64_t offset)
    {
        options.bLrc = TRUE;
        options.lrcForm = kLrcWords;
        options.bAss = TRUE;
        options.nOffset = offset;
        options.bShortTexts = TRUE;
        const std::string file = Song();
        FILE* in = std::tmpfile();
        std::fwrite(file.data(), 1, file.size(), in);
        std::rewind(in);
        CSongPipeline(options).Run(in, "song.kar", song);
        std::fclose(in);
        ASSERT_EQ(song.outcomes[kFileLrc], kOutcomeKept);
        lrc = song.bytes[kFileLrc];
        ass = song.bytes[kFileAss];
    }

    // The expected start of each syllable, moved and rounded to hundredths.
    static int64_t Expected(uint64_t tick, int64_t offset)
    {
        int64_t us = Tempos().Us(tick) + offset;
        return ((us > 0 ? us : 0) + 5000) / 10000;
    }

    SongOptions options;
    SongOutputs song;
    std::string lrc;
    std::string ass;
};

TEST_F(TimedForms, StampsAndSweepsLieOnTheLyricEvents)
{
    const int64_t offsets[] = {0, 1500000, -250000, -3000000};
    for (int64_t offset : offsets) {
        ASSERT_TRUE(options.SetFromCode("windows-1252"));
        Make(offset);
        const std::vector<ReadLine> fromLrc = ReadEnhancedLrc(lrc);
        const std::vector<ReadLine> fromAss = ReadAss(ass);
        ASSERT_EQ(fromLrc.size(), kLines.size()) << offset;
        ASSERT_EQ(fromAss.size(), kLines.size()) << offset;
        for (size_t i = 0; i < kLines.size(); i++) {
            std::vector<std::string> syllables;
            std::vector<int64_t> starts;
            for (const Syllable& s : kLines[i]) {
                // Both forms are in UTF-8, whatever the text file's code.
                std::string text = s.text;
                if (text.back() == '\xF9')
                    text.replace(text.size() - 1, 1, "\xC3\xB9");
                syllables.push_back(text);
                starts.push_back(Expected(s.tick, offset));
            }
            EXPECT_EQ(fromLrc[i].syllables, syllables) << "lrc line " << i << ", offset " << offset;
            EXPECT_EQ(fromLrc[i].starts, starts) << "lrc line " << i << ", offset " << offset;
            EXPECT_EQ(fromAss[i].syllables, syllables) << "ass line " << i << ", offset " << offset;
            EXPECT_EQ(fromAss[i].starts, starts) << "ass line " << i << ", offset " << offset;
        }
    }
}

TEST_F(TimedForms, SyllablesMakeUpTheTextLines)
{
    ASSERT_TRUE(options.SetFromCode("windows-1252"));
    options.bUtf8 = TRUE;
    Make(0);
    std::vector<std::string> textLines;
    const std::string& text = song.bytes[kFileText];
    for (size_t pos = 0; pos < text.size();) {
        size_t end = text.find("\r\n", pos);
        textLines.push_back(text.substr(pos, end - pos));
        pos = end + 2;
    }
    for (const std::vector<ReadLine>& lines : {ReadEnhancedLrc(lrc), ReadAss(ass)}) {
        ASSERT_EQ(lines.size(), textLines.size());
        for (size_t i = 0; i < lines.size(); i++) {
            std::string joined;
            for (const std::string& s : lines[i].syllables)
                joined += s;
            EXPECT_EQ(joined, textLines[i]) << i;
        }
    }
}

// A line of spaces ended in the event time of the syllable before it: the
// text keeps it, the .lrc has it as an empty line, the .ass has no Dialogue
// for it, and the syllable before it is sung as long as it would be without it.
TEST(LineOfSpaces, IsAnEmptyLineInTheTimedForms)
{
    // At the default tempo, 96 ticks a quarter note: 48 ticks are 0.25 s.
    Track words;
    words.Lyric(0, "Vo").Lyric(48, "la").Lyric(48, "re\r").Lyric(0, "  \r").Lyric(384, "blu\r").End();
    const std::string file = File(Header(0, 1, 96)).Add(words).Bytes();
    struct FormCase {
        const char* name;
        SongFile file;
        LrcForm form;
        std::string expected;   // of the .ass, its Dialogue lines
    };
    const FormCase cases[] = {
        {"the text", kFileText, kLrcLines, "Volare\r\n  \r\nblu\r\n"},
        {"lines", kFileLrc, kLrcLines, "[00:00.00]Volare\n[00:00.50]  \n[00:02.50]blu\n"},
        {"words", kFileLrc, kLrcWords,
         "[00:00.00]<00:00.00>Vo<00:00.25>la<00:00.50>re<00:02.00>\n[00:02.00]  \n"
         "[00:02.50]<00:02.50>blu<00:04.00>\n"},
        {"subtitles", kFileAss, kLrcLines,
         "Dialogue: 0,0:00:00.00,0:00:02.00,Karaoke,,0,0,141,,{\\kf25}Vo{\\kf25}la{\\kf150}re\n"
         "Dialogue: 0,0:00:00.00,0:00:04.00,Karaoke,,0,0,60,,{\\k250}{\\kf150}blu\n"},
    };
    for (const FormCase& c : cases) {
        SongOptions options;
        ASSERT_TRUE(options.SetFromCode("windows-1252"));
        options.bLrc = TRUE;
        options.lrcForm = c.form;
        options.bAss = TRUE;
        options.bShortTexts = TRUE;
        SongOutputs song;
        CSongPipeline(options).Run(reinterpret_cast<const unsigned char*>(file.data()), file.size(), "song.kar", song);
        ASSERT_EQ(song.outcomes[kFileLrc], kOutcomeKept) << c.name;
        std::string got = song.bytes[c.file];
        if (c.file == kFileAss)
            got = got.substr(got.find("Dialogue: "));
        EXPECT_EQ(got, c.expected) << c.name;
    }
}

}  // namespace
