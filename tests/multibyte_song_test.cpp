// Songs in the multi-byte codes of Japanese, Chinese and Korean words come
// out whole: in UTF-8 with the code named or detected, in their own bytes with
// the code named, and in a folder run's text and timed lyrics.
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "forms/song_pipeline.h"
#include "tests/fake_window.h"
#include "tests/multibyte_songs.h"
#include "tests/smf_bytes.h"
#include "tests/temp_tree.h"

using multibyte::Event;
using multibyte::Line;
using multibyte::Song;

namespace {

// The code's name on this system.
const char* CodeName(const Song& song)
{
#if defined(_WIN32)
    return song.codePage;
#else
    return song.code;
#endif
}

// Windows' EUC-JP (code page 20932) decodes no characters of three bytes
// (JIS X 0212): their lines are whole, but their UTF-8 is not that of iconv.
bool DecodesOnThisSystem(const Song& song)
{
#if defined(_WIN32)
    return std::string(song.code) != "EUC-JP";
#else
    (void)song;
    return true;
#endif
}

// A karaoke file: a title, then the song's text events, 480 ticks apart, a
// line mark opening each line.
std::string KaraokeSong(const Song& song)
{
    smf::Track words;
    words.Text(0, "@KMIDI KARAOKE FILE").Text(0, "@TCanzone");
    const char* mark = "\\";
    for (const Event& event : song.events) {
        words.Text(480, event.bNewLine ? mark + event.bytes : event.bytes);
        if (event.bNewLine)
            mark = "/";
    }
    words.Text(480, "/").End();
    smf::File f(smf::Header(1, 2, 480));
    f.Add(smf::Track().Tempo(0, 600000).End()).Add(words);
    return f.Bytes();
}

std::string TextOf(const Song& song, bool bUtf8)
{
    std::string s;
    for (const Line& line : song.lines)
        s += (bUtf8 ? line.utf8 : line.bytes) + "\r\n";
    return s;
}

struct Form {
    const char* name;
    bool bUtf8;
    bool bNamed;   // --from names the song's code; else "auto"
};

const Form kForms[] = {
    {"UTF-8 from the code named", true, true},
    {"the song's own bytes", false, true},
#if !defined(_WIN32)
    // Only Linux has a detector; on Windows "auto" is Windows-1252.
    {"UTF-8 from the code detected", true, false},
#endif
};

struct SongCase {
    Song song;
    Form form;
};

void PrintTo(const SongCase& c, std::ostream* os) { *os << c.song.name << ", " << c.form.name; }

std::vector<SongCase> SongCases()
{
    std::vector<SongCase> cases;
    for (const Song& song : multibyte::Songs())
        for (const Form& form : kForms)
            cases.push_back({song, form});
    return cases;
}

class SongTable : public ::testing::TestWithParam<SongCase> {};

TEST_P(SongTable, GivesExactlyTheSongsLines)
{
    const SongCase& c = GetParam();
    if (c.form.bUtf8 && !DecodesOnThisSystem(c.song))
        GTEST_SKIP() << "no decoder for all the characters";
    SongOptions options;
    options.bUtf8 = c.form.bUtf8;
    ASSERT_TRUE(options.SetFromCode(c.form.bNamed ? CodeName(c.song) : "auto"));
    const std::string bytes = KaraokeSong(c.song);
    FILE* in = std::tmpfile();
    std::fwrite(bytes.data(), 1, bytes.size(), in);
    std::rewind(in);
    SongOutputs song;
    CSongPipeline(options).Run(in, "song.kar", song);
    std::fclose(in);
    EXPECT_EQ(song.bytes[kFileText], TextOf(c.song, c.form.bUtf8));
    EXPECT_TRUE(song.scan.bLineWritten);
}

INSTANTIATE_TEST_SUITE_P(MultiByte, SongTable, ::testing::ValuesIn(SongCases()),
                         [](const ::testing::TestParamInfo<SongCase>& info) {
                             std::string n = std::string(info.param.song.name) + "_" + info.param.form.name;
                             for (char& ch : n)
                                 ch = isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
                             return n;
                         });

// The lines of a timed-lyrics file without its tags and stamps.
std::vector<std::string> TimedLines(const std::string& lrc)
{
    std::vector<std::string> lines;
    std::istringstream in(lrc);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.compare(0, 4, "[ti:") != 0 && line.compare(0, 4, "[ar:") != 0)
            lines.push_back(line.substr(line.find(']') + 1));
    }
    return lines;
}

TEST(MultiByte, FolderRunTextAndTimedLyrics)
{
    for (const Song& song : multibyte::Songs()) {
        if (!DecodesOnThisSystem(song))
            continue;
        TempTree tree;
        ASSERT_TRUE(fs::SetCurrentDir(tree.Root().c_str()));
        tree.File("song.kar", KaraokeSong(song));
        SongOptions options;
        options.bUtf8 = TRUE;
        options.bLrc = TRUE;
#if defined(_WIN32)
        ASSERT_TRUE(options.SetFromCode(song.codePage));
#else
        ASSERT_TRUE(options.SetFromCode("auto"));
#endif
        RunSettings settings;
        settings.songOptions = options;
        CFakeRun run(settings);
        run.m_strStartFolder = run.m_strCurFolder = tree.Root().c_str();
        EXPECT_TRUE(run.ExtractLyrics("song.kar").IsKept()) << song.name;
        EXPECT_EQ(tree.Read("song.txt"), TextOf(song, true)) << song.name;
        std::vector<std::string> lines;
        for (const Line& line : song.lines)
            lines.push_back(line.utf8);
        EXPECT_EQ(TimedLines(tree.Read("song.lrc")), lines) << song.name;
    }
}

}  // namespace
