// A song's text held whole: the text file's bytes, and the timed-lyrics file
// whose lines are the text file's lines after the time of their first byte.
#include <gtest/gtest.h>

#include <string>

#include "extract/song_text.h"
#include "tests/smf_bytes.h"

using smf::File;
using smf::Header;
using smf::Track;

namespace {

// 100 ticks per quarter note at the default tempo: one tick is 5 ms.
const uint32_t kPpqn = 100;

const unsigned char* Data(const std::string& s) { return reinterpret_cast<const unsigned char*>(s.data()); }

// A karaoke song: title lines, then syllables at ticks 100, 200, 300 and 1100
// (0.5 s, 1 s, 1.5 s and, after a tempo change to 1 s per quarter note at
// tick 400, 2 s + 7 s = 9 s).
File KaraokeSong(const std::string& title)
{
    File f(Header(1, 2, kPpqn));
    f.Add(Track().Tempo(400, 1000000).End());
    f.Add(Track()
              .Text(0, "@KMIDI KARAOKE FILE")
              .Text(0, "@T" + title)
              .Text(0, "@TDomenico Modugno")
              .Text(100, "\\Vo")
              .Text(100, "la")
              .Text(100, "/re")
              .Text(800, "/oh oh")
              .End());
    return f;
}

// The scanner's lines for that song, each from the marked text's second byte (after the line mark).
void PutSongLines(CSongText& text, const File& f, const std::string& accented)
{
    const auto& m = f.Marks();
    text.PutLine("Vola", 4, FALSE, m[3] + 1);   // a fragment: the line goes on
    text.PutLine("", 0, TRUE, m[4] + 2);
    text.PutLine(accented.data(), static_cast<int>(accented.size()), TRUE, m[5] + 1);
    text.PutLine("oh oh", 5, TRUE, m[6] + 1);
}

TEST(SongText, TextFileBytesAsWritten)
{
    File f = KaraokeSong("Volare");
    CSongText text;
    PutSongLines(text, f, "re");
    std::string out;
    text.MakeText(nullptr, out);
    EXPECT_EQ(out, "Vola\r\nre\r\noh oh\r\n");
    EXPECT_EQ(text.Bytes(), "Volareoh oh");
}

TEST(SongText, LrcLinesAreTheTextLinesAfterTheirTimes)
{
    File f = KaraokeSong("Volare");
    CSongText text;
    PutSongLines(text, f, "re");
    CSmfTiming timing;
    std::string txt;
    text.MakeText(nullptr, txt);
    std::string lrc;
    ASSERT_TRUE(text.MakeLrc(Data(f.Bytes()), f.Bytes().size(), timing, nullptr, txt, lrc));
    EXPECT_EQ(lrc,
              "[ti:Volare]\r\n"
              "[ar:Domenico Modugno]\r\n"
              "[00:00.50]Vola\r\n"
              "[00:01.50]re\r\n"
              "[00:09.00]oh oh\r\n");
}

TEST(SongText, Utf8TextAndTimedLyrics)
{
    File f = KaraokeSong("Citt\xE0");
    CSongText text;
    PutSongLines(text, f, "r\xE8");
    CSongDecoder decoder;
    ASSERT_TRUE(decoder.SetFromCode("windows-1252"));
    decoder.BeginSong(text.Bytes().data(), text.Bytes().size());
    std::string out;
    text.MakeText(&decoder, out);
    EXPECT_EQ(out, "Vola\r\nr\xC3\xA8\r\noh oh\r\n");
    CSmfTiming timing;
    std::string lrc;
    ASSERT_TRUE(text.MakeLrc(Data(f.Bytes()), f.Bytes().size(), timing, &decoder, out, lrc));
    EXPECT_EQ(lrc,
              "[ti:Citt\xC3\xA0]\r\n"
              "[ar:Domenico Modugno]\r\n"
              "[00:00.50]Vola\r\n"
              "[00:01.50]r\xC3\xA8\r\n"
              "[00:09.00]oh oh\r\n");
}

TEST(SongText, NoTimesWithoutAReadableTrack)
{
    struct TimesCase {
        const char* name;
        std::string file;
        bool bTimes;
    };
    const TimesCase cases[] = {
        {"a readable track", File(Header(0, 1, kPpqn)).Add(Track().Lyric(0, "Hello\r").End()).Bytes(), true},
        {"a header alone", "MThd", false},
    };
    for (const TimesCase& c : cases) {
        CSongText text;
        text.PutLine("Hello", 5, TRUE, 4);
        std::string out;
        text.MakeText(nullptr, out);
        CSmfTiming timing;
        std::string lrc;
        EXPECT_EQ(!!text.MakeLrc(Data(c.file), c.file.size(), timing, nullptr, out, lrc), c.bTimes) << c.name;
    }
}

TEST(SongText, ClearedForTheNextSong)
{
    CSongText text;
    text.PutLine("uno", 3, TRUE, 0);
    text.Clear();
    text.PutLine("due", 3, TRUE, 0);
    std::string out = "left from before";
    text.MakeText(nullptr, out);
    EXPECT_EQ(out, "due\r\n");
}

}  // namespace
