// The song pipeline as a function: a song's bytes and the options in, every
// file it gives out, with its name and outcome; the same from a stream and from
// memory, and from one song to the next. A UTF-8 character at the scanner's
// line capacity moves whole to the next line; words that are not UTF-8 keep the
// lines they have without --utf8.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "forms/song_pipeline.h"
#include "tests/case_name.h"
#include "tests/midi_bytes.h"
#include "tests/multibyte_songs.h"
#include "tests/smf_bytes.h"
#include "tests/songs.h"

using midi::Lyric;
using midi::Repeat;

namespace {

struct FormsCase {
    const char* name;
    std::string input;
    std::string expected;   // the text file's bytes with --utf8
};

void PrintTo(const FormsCase& c, std::ostream* os) { *os << c.name; }

// The files a song gives, read from a stream as a run reads it.
SongOutputs RunFromStream(const SongOptions& options, const std::string& song, long long nSize = -1,
                          long long padTo = 0)
{
    FILE* in = std::tmpfile();
    std::fwrite(song.data(), 1, song.size(), in);
    std::fflush(in);
    if (padTo > 0) {
        EXPECT_EQ(ftruncate(fileno(in), padTo), 0);
    }
    std::rewind(in);
    SongOutputs out;
    CSongPipeline(options).Run(in, "song.kar", out, nullptr, nullptr, nSize);
    std::fclose(in);
    return out;
}

std::string Utf8Text(const std::string& input)
{
    SongOptions options;
    options.bUtf8 = TRUE;
    EXPECT_TRUE(options.SetFromCode("windows-1252"));
    return RunFromStream(options, input).bytes[kFileText];
}

const FormsCase kCases[] = {
    {"a UTF-8 letter at the capacity begins the next line", Lyric(Repeat('x', 158) + "\xC3\xA9 ok\r"),
     Repeat('x', 158) + "\r\n\xC3\xA9 ok\r\n"},
    {"a UTF-8 sign at the capacity begins the next line", Lyric(Repeat('x', 157) + "\xE2\x82\xAC" "5\r"),
     Repeat('x', 157) + "\r\n\xE2\x82\xAC" "5\r\n"},
    // C3 A9 is "\xC3\xA9" in Windows-1252 too, but the song also holds E8,
    // so it is no UTF-8: its lines are cut byte by byte, the 160th byte dropped.
    {"words that are not UTF-8 keep their byte lines", Lyric(Repeat('x', 158) + "\xC3\xA9 ok\r") + Lyric("\xE8\r"),
     Repeat('x', 158) + "\xC3\x83\r\n ok\r\n\xC3\xA8\r\n"},
};

class FormsTable : public ::testing::TestWithParam<FormsCase> {};

TEST_P(FormsTable, NeverCutsAUtf8Character)
{
    EXPECT_EQ(Utf8Text(GetParam().input), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(SongPipeline, FormsTable, ::testing::ValuesIn(kCases),
                         CaseName());

struct SizedRead {
    std::string text;
    std::string lrc;
    ScanResult result;
    BOOL bTimed;
    BOOL bTooBig;
};

// Timed lyrics of a song file read with the size it is said to have; with
// padTo, the file is made that long with a hole after its bytes.
SizedRead ReadWithSize(const std::string& file, long long nSize, long long padTo = 0)
{
    SongOptions options;
    options.bLrc = TRUE;
    options.bShortTexts = TRUE;
    const SongOutputs out = RunFromStream(options, file, nSize, padTo);
    SizedRead read;
    read.result = out.scan;
    read.bTimed = out.outcomes[kFileLrc] == kOutcomeKept;
    read.bTooBig = out.outcomes[kFileLrc] == kOutcomeTooBigForTimes;
    read.text = out.bytes[kFileText];
    read.lrc = out.bytes[kFileLrc];
    return read;
}

TEST(SongPipeline, FileOfKnownSizeIsReadUpToThatSize)
{
    // Two lines of words with sysex data between them, more than the blocks
    // the file is read in; the size when the file was opened bounds the read.
    smf::Track words;
    words.Lyric(0, "\\Prima riga del canto per il test\r")
        .Event(96, "\xF0" + smf::Vlq(3000000) + std::string(3000000, 0x11))
        .Lyric(96, "Seconda riga del canto, letta fin qui\r")
        .End();
    const std::string file = smf::File(smf::Header(0, 1, 96)).Add(words).Bytes();
    const long long size = static_cast<long long>(file.size());
    const SizedRead whole = ReadWithSize(file, -1);
    ASSERT_NE(whole.text.find("Seconda"), std::string::npos);
    ASSERT_NE(whole.lrc.find("[00:01.00]Seconda"), std::string::npos);

    const long long sizes[] = {size, size + 1000};
    for (long long nSize : sizes) {
        const SizedRead read = ReadWithSize(file, nSize);
        EXPECT_EQ(read.text, whole.text) << nSize;
        EXPECT_EQ(read.lrc, whole.lrc) << nSize;
        EXPECT_FALSE(read.result.bReadError) << nSize;
    }
    // A file that grew after it was opened: only what it held then.
    const SizedRead before = ReadWithSize(file, size - 50);
    EXPECT_EQ(before.text.find("Seconda"), std::string::npos);
    EXPECT_NE(before.text.find("Prima"), std::string::npos);
    EXPECT_FALSE(before.result.bReadError);
}

TEST(SongPipeline, SongTooBigToHoldGetsItsTextOnly)
{
    smf::Track words;
    words.Lyric(0, "\\Prima riga del canto per il test\r").End();
    const std::string file = smf::File(smf::Header(0, 1, 96)).Add(words).Bytes();
    const SizedRead small = ReadWithSize(file, static_cast<long long>(file.size()));
    ASSERT_TRUE(small.bTimed);
    EXPECT_FALSE(small.bTooBig);

    // Its size known when opened, or found by reading.
    const long long big = static_cast<long long>(kMaxHeldSong) + 1;
    const long long sizes[] = {big, -1};
    for (long long nSize : sizes) {
        const SizedRead read = ReadWithSize(file, nSize, big);
        EXPECT_EQ(read.text, small.text) << nSize;
        EXPECT_FALSE(read.bTimed) << nSize;
        EXPECT_TRUE(read.bTooBig) << nSize;
        EXPECT_FALSE(read.result.bReadError) << nSize;
    }
}

// A karaoke song of six lines, one with an accented letter in Windows-1252,
// 480 ticks per quarter note at 600,000 us: line i begins at 0.6 (i + 1) s.
const char* const kVolare[6] = {"Nel blu dipinto di blu", "felice di stare lass\xF9", "e volavo volavo felice",
                                "pi\xF9 in alto del sole", "ed ancora pi\xF9 su", "mentre il mondo pian piano"};

std::string Volare()
{
    smf::Track words;
    words.Text(0, "@KMIDI KARAOKE FILE").Text(0, "@TVolare").Text(0, "@TDomenico Modugno");
    for (int i = 0; i < 6; i++)
        words.Text(480, std::string(i == 0 ? "\\" : "/") + kVolare[i]);
    words.Text(480, "/").End();
    smf::File f(smf::Header(1, 2, 480));
    f.Add(smf::Track().Tempo(0, 600000).End()).Add(words);
    return f.Bytes();
}

std::string VolareText(bool bUtf8)
{
    std::string s;
    for (const char* line : kVolare) {
        for (const char* p = line; *p; p++)
            s += bUtf8 && *p == '\xF9' ? std::string("\xC3\xB9") : std::string(1, *p);
        s += "\r\n";
    }
    return s;
}

std::string VolareLrc(bool bUtf8)
{
    const char* const stamps[6] = {"[00:00.60]", "[00:01.20]", "[00:01.80]", "[00:02.40]", "[00:03.00]", "[00:03.60]"};
    const std::string text = VolareText(bUtf8);
    std::string s = "[ti:Volare]\n[ar:Domenico Modugno]\n";
    size_t at = 0;
    for (const char* stamp : stamps) {
        size_t end = text.find("\r\n", at);
        s += stamp + text.substr(at, end - at) + "\n";
        at = end + 2;
    }
    return s;
}

int Dialogues(const std::string& ass)
{
    int n = 0;
    for (size_t at = ass.find("\nDialogue: "); at != std::string::npos; at = ass.find("\nDialogue: ", at + 1))
        n++;
    return n;
}

// The options of one row: plain, --utf8, --from=CODE, the timed forms.
SongOptions Options(bool bUtf8, const char* code, bool bLrc, bool bAss, bool bShortTexts = false)
{
    SongOptions options;
    options.bUtf8 = bUtf8;
    EXPECT_TRUE(options.SetFromCode(code));
    options.bLrc = bLrc;
    options.bAss = bAss;
    options.bShortTexts = bShortTexts;
    return options;
}

const multibyte::Song& ShiftJisSong()
{
    static const multibyte::Song song = multibyte::Songs()[0];
    return song;
}

std::string ShiftJisKaraoke()
{
    smf::Track words;
    words.Text(0, "@KMIDI KARAOKE FILE");
    const char* mark = "\\";
    for (const multibyte::Event& event : ShiftJisSong().events) {
        words.Text(480, event.bNewLine ? mark + event.bytes : event.bytes);
        if (event.bNewLine)
            mark = "/";
    }
    words.End();
    return smf::File(smf::Header(0, 1, 480)).Add(words).Bytes();
}

std::string ShiftJisText()
{
    std::string s;
    for (const multibyte::Line& line : ShiftJisSong().lines)
        s += line.bytes + "\r\n";
    return s;
}

struct PipelineCase {
    const char* name;
    std::string song;
    SongOptions options;
    ExtractOutcome outcomes[kSongFiles];
    std::string text;
    std::string lrc;
    int nDialogues;   // of the .ass
};

void PrintTo(const PipelineCase& c, std::ostream* os) { *os << c.name; }

std::vector<PipelineCase> PipelineCases()
{
    const ExtractOutcome kept = kOutcomeKept;
    const ExtractOutcome none = kOutcomeNotAsked;
    return {
        {"plain text in the song's bytes", Volare(), Options(false, "auto", false, false), {kept, none, none, none},
         VolareText(false), "", 0},
        {"text in UTF-8", Volare(), Options(true, "auto", false, false), {kept, none, none, none}, VolareText(true), "", 0},
        {"a code of one byte a character alone keeps the bytes", Volare(), Options(false, "windows-1251", false, false),
         {kept, none, none, none}, VolareText(false), "", 0},
        {"timed lyrics in UTF-8 whatever the text's code", Volare(), Options(false, "auto", true, false),
         {kept, kept, none, none}, VolareText(false), VolareLrc(true), 0},
        {"every form", Volare(), Options(true, "auto", true, true), {kept, kept, kept, none}, VolareText(true),
         VolareLrc(true), 6},
        {"subtitles alone", Volare(), Options(false, "auto", false, true), {kept, none, kept, none}, VolareText(false), "",
         6},
        {"too little text has no timed forms", songs::Short(), Options(false, "auto", true, true),
         {kOutcomeTooShort, none, none, none}, "troppo poco\r\n", "", 0},
        {"no track: the text and a notice", songs::Kept(), Options(true, "auto", true, true),
         {kept, kOutcomeNoTimes, kOutcomeNoTimes, none}, songs::KeptText(), "", 0},
        {"the timed forms of a short text when asked", songs::Short(), Options(false, "auto", false, true, true),
         {kOutcomeTooShort, none, kOutcomeNoTimes, none}, "troppo poco\r\n", "", 0},
        {"a code of two bytes a character read whole", ShiftJisKaraoke(), Options(false, "SHIFT_JIS", false, false),
         {kept, none, none, none}, ShiftJisText(), "", 0},
    };
}

class PipelineTable : public ::testing::TestWithParam<PipelineCase> {};

void ExpectOutputs(const PipelineCase& c, const SongOutputs& out, const char* how)
{
    SCOPED_TRACE(how);
    for (int i = 0; i < kSongFiles; i++) {
        EXPECT_EQ(out.outcomes[i], c.outcomes[i]) << kSongFileExtensions[i];
        const bool bMade = i == kFileText || c.outcomes[i] == kOutcomeKept;
        EXPECT_EQ(std::string(out.names[i]), bMade ? "song" + std::string(kSongFileExtensions[i]) : "")
            << kSongFileExtensions[i];
    }
    EXPECT_EQ(out.bytes[kFileText], c.text);
    EXPECT_EQ(out.bytes[kFileLrc], c.lrc);
    EXPECT_EQ(Dialogues(out.bytes[kFileAss]), c.nDialogues);
}

TEST_P(PipelineTable, GivesTheFilesAskedFor)
{
    const PipelineCase& c = GetParam();
    ExpectOutputs(c, RunFromStream(c.options, c.song), "from a stream");

    // From memory, by a pipeline and outputs that read another song first.
    CSongPipeline pipeline(c.options);
    SongOutputs out;
    const std::string other = songs::Kept('z');
    pipeline.Run(reinterpret_cast<const unsigned char*>(other.data()), other.size(), "altra.mid", out);
    pipeline.Run(reinterpret_cast<const unsigned char*>(c.song.data()), c.song.size(), "song.kar", out);
    ExpectOutputs(c, out, "from memory, after another song");

    // A text in the song's own bytes goes to the caller's sink as it is read.
    std::string streamed;
    CStringSink sink(streamed);
    pipeline.Run(reinterpret_cast<const unsigned char*>(c.song.data()), c.song.size(), "song.kar", out, &sink);
    EXPECT_EQ(streamed + out.bytes[kFileText], c.text);
    EXPECT_EQ(streamed.empty(), !!c.options.IsNeeded());
}

INSTANTIATE_TEST_SUITE_P(SongPipeline, PipelineTable, ::testing::ValuesIn(PipelineCases()), CaseName());

// Stops a scan as soon as it asks.
class CStopNow : public CStopCheck {
public:
    BOOL StopRequested() override { return TRUE; }
};

TEST(SongPipeline, StopGivesNoFile)
{
    CStopNow stop;
    for (bool bTimed : {false, true}) {
        FILE* in = std::tmpfile();
        const std::string song = Volare();
        std::fwrite(song.data(), 1, song.size(), in);
        std::rewind(in);
        SongOutputs out;
        CSongPipeline(Options(false, "auto", bTimed, bTimed)).Run(in, "song.kar", out, nullptr, &stop);
        std::fclose(in);
        EXPECT_EQ(out.outcomes[kFileText], kOutcomeStopped) << bTimed;
        EXPECT_EQ(out.outcomes[kFileLrc], kOutcomeNotAsked) << bTimed;
        EXPECT_EQ(out.bytes[kFileLrc], "") << bTimed;
    }
}

// A Yamaha XF song: its name and performer in its XF song line, no "@T" lines;
// with bOwnTrack the texts are in a track of their own, which holds no tempo.
std::string XfSong(const std::vector<std::string>& texts, bool bOwnTrack = false)
{
    smf::Track track;
    smf::Track info;
    track.Tempo(0, 500000);
    for (const std::string& text : texts)
        (bOwnTrack ? info : track).Text(0, text);
    // Enough words for a text worth keeping.
    for (int i = 0; i < 8; i++)
        track.Lyric(480, "Tage ").Lyric(240, "wie ").Lyric(240, "die").Lyric(240, "se\r");
    track.End();
    if (!bOwnTrack)
        return smf::File(smf::Header(0, 1, 480)).Add(track).Bytes();
    return smf::File(smf::Header(1, 2, 480)).Add(track).Add(info.End()).Bytes();
}

TEST(SongPipeline, XfSongLineNamesASongWithoutTitleLines)
{
    const struct {
        const char* name;
        std::vector<std::string> texts;
        const char* lrcTags;    // the .lrc's lines before its first stamp
        const char* jsonNames;  // the JSON's title and artist
        bool bOwnTrack;
    } cases[] = {
        {"XF", {"XFhd:::Rock:8 Beat:1:m1:-:-:-:-:DD", "XFln:L1:Tage wie diese:von Holst:von Holst:-:Toten Hosen:DD"},
         "[ti:Tage wie diese]\n[ar:Toten Hosen]\n", "\"title\":\"Tage wie diese\",\"artist\":\"Toten Hosen\"", false},
        {"XF in a track of its own", {"XFln:L1:Tage wie diese:von Holst:von Holst:-:Toten Hosen:DD"},
         "[ti:Tage wie diese]\n[ar:Toten Hosen]\n", "\"title\":\"Tage wie diese\",\"artist\":\"Toten Hosen\"", true},
        {"no performer", {"XFln:L1:Tage wie diese:von Holst:von Holst:-:-:DD"}, "[ti:Tage wie diese]\n",
         "\"title\":\"Tage wie diese\",\"artist\":null", false},
        {"fewer fields", {"XFln:L1: Tage wie diese "}, "[ti:Tage wie diese]\n",
         "\"title\":\"Tage wie diese\",\"artist\":null", false},
        {"title lines first", {"XFln:L1:Tage wie diese:a:b:c:Toten Hosen", "@TVolare", "@TModugno"},
         "[ti:Volare]\n[ar:Modugno]\n", "\"title\":\"Volare\",\"artist\":\"Modugno\"", false},
        {"XF header alone", {"XFhd:::Rock:8 Beat:1:m1:-:-:-:Toten Hosen:DD"}, "", "\"title\":null,\"artist\":null", false},
    };
    for (const auto& c : cases) {
        SongOptions options = Options(false, "auto", true, false);
        options.bJson = TRUE;
        SongOutputs out;
        const std::string song = XfSong(c.texts, c.bOwnTrack);
        CSongPipeline(options).Run(reinterpret_cast<const unsigned char*>(song.data()), song.size(), "song.mid", out);
        ASSERT_EQ(out.outcomes[kFileLrc], kOutcomeKept) << c.name;
        const std::string& lrc = out.bytes[kFileLrc];
        EXPECT_EQ(lrc.substr(0, lrc.find("[00:")), c.lrcTags) << c.name;
        EXPECT_NE(out.bytes[kFileJson].find(c.jsonNames), std::string::npos) << c.name << ": " << out.bytes[kFileJson];
    }
}

// The timed forms name a song alike: its title lines read past their
// credits, and the artist its file's name gives.
TEST(SongPipeline, EveryTimedFormNamesTheSongAlike)
{
    SongOptions options = Options(false, "auto", true, true);
    options.bJson = TRUE;
    SongOutputs out;
    const std::string song = XfSong({"@TVIVA FOREVER - KAR BY ABC", "@TKAR BY ABC  - 1998", "@TANN@EXAMPLE.COM"});
    CSongPipeline(options).Run(reinterpret_cast<const unsigned char*>(song.data()), song.size(),
                               "songs/Spice Girls - Viva Forever.kar", out);
    ASSERT_EQ(out.outcomes[kFileLrc], kOutcomeKept);
    const std::string& lrc = out.bytes[kFileLrc];
    EXPECT_EQ(lrc.substr(0, lrc.find("[00:")), "[ti:VIVA FOREVER]\n[ar:Spice Girls]\n");
    EXPECT_NE(out.bytes[kFileAss].find("\nTitle: VIVA FOREVER\n"), std::string::npos) << out.bytes[kFileAss];
    EXPECT_NE(out.bytes[kFileJson].find("\"title\":\"VIVA FOREVER\",\"artist\":\"Spice Girls\""), std::string::npos)
        << out.bytes[kFileJson];
}

// The Shift-JIS song and a line of kana longer than the line capacity, with
// no byte of a line mark in it: read as UTF-8, a full line meets a byte of a
// character and keeps it whole, so the words are read again byte by byte.
std::string ShiftJisLongLineKaraoke()
{
    smf::Track words;
    words.Text(0, "@KMIDI KARAOKE FILE");
    const char* mark = "\\";
    for (const multibyte::Event& event : ShiftJisSong().events) {
        words.Text(480, event.bNewLine ? mark + event.bytes : event.bytes);
        if (event.bNewLine)
            mark = "/";
    }
    std::string kana;
    for (int i = 0; i < 30; i++)
        kana += std::string("\x82") + static_cast<char>(0xA0 + i);
    words.Text(480, "/" + kana).Text(480, kana).Text(480, kana).End();
    return smf::File(smf::Header(0, 1, 480)).Add(words).Bytes();
}

struct ScansCase {
    const char* name;
    std::string song;
    SongOptions options;
    int nScans;
};

void PrintTo(const ScansCase& c, std::ostream* os) { *os << c.name; }

std::vector<ScansCase> ScansCases()
{
    const std::string notUtf8 = Lyric(Repeat('x', 158) + "\xC3\xA9 ok\r") + Lyric("\xE8\r");
    return {
        {"plain text", Volare(), Options(false, "auto", false, false), 1},
        {"Latin words in UTF-8", Volare(), Options(true, "auto", false, false), 1},
        {"every form", Volare(), Options(true, "auto", true, true), 1},
        {"words that prove not to be UTF-8", notUtf8, Options(true, "auto", false, false), 2},
        {"words that prove not to be UTF-8, their code named", notUtf8, Options(true, "windows-1252", false, false), 2},
        {"a code of two bytes a character named", ShiftJisKaraoke(), Options(true, "SHIFT_JIS", false, false), 1},
        // Before, three: in UTF-8, whole in any such code, whole in the code detected.
        {"a code of two bytes a character guessed", ShiftJisKaraoke(), Options(true, "auto", false, false), 2},
        {"a code of two bytes a character guessed, every form", ShiftJisKaraoke(), Options(true, "auto", true, true),
         2},
        // Before, four: byte by byte as well.
        {"a code of two bytes a character guessed, a line past the capacity", ShiftJisLongLineKaraoke(),
         Options(true, "auto", false, false), 2},
        {"a code of two bytes a character guessed, a line past the capacity, every form", ShiftJisLongLineKaraoke(),
         Options(true, "auto", true, true), 2},
    };
}

class ScansTable : public ::testing::TestWithParam<ScansCase> {};

TEST_P(ScansTable, ScansASongAtMostTwice)
{
    const ScansCase& c = GetParam();
    const SongOutputs fromStream = RunFromStream(c.options, c.song);
    EXPECT_EQ(fromStream.nScans, c.nScans) << "from a stream";
    EXPECT_EQ(fromStream.outcomes[kFileText], kOutcomeKept);

    CSongPipeline pipeline(c.options);
    SongOutputs fromMemory;
    pipeline.Run(reinterpret_cast<const unsigned char*>(c.song.data()), c.song.size(), "song.kar", fromMemory);
    EXPECT_EQ(fromMemory.nScans, c.nScans) << "from memory";
    EXPECT_EQ(fromMemory.bytes[kFileText], fromStream.bytes[kFileText]);
}

INSTANTIATE_TEST_SUITE_P(SongPipeline, ScansTable, ::testing::ValuesIn(ScansCases()), CaseName());

}  // namespace
