// The song pipeline: a UTF-8 character at the scanner's line capacity moves
// whole to the next line; words that are not UTF-8 keep the lines they have
// without --utf8; a song file is read up to the size it had when opened, and
// one too big to hold gets its text only.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <string>

#include "extract/song_pipeline.h"
#include "tests/case_name.h"
#include "tests/midi_bytes.h"
#include "tests/smf_bytes.h"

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

}  // namespace
