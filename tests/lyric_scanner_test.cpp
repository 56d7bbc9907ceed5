// Scanner behaviour over small byte fixtures: every kind of write, the flags
// that hold for a whole file, and the three ways a scan stops.
#include <gtest/gtest.h>

#if defined(_WIN32)
#include <io.h>
#else
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <thread>
#endif

#include <algorithm>
#include <cstdio>
#include <ostream>
#include <string>
#include <type_traits>
#include <vector>

#include "tests/case_name.h"
#include "tests/midi_bytes.h"
#include "tests/multibyte_songs.h"
#include "tests/scan_bytes.h"
#include "tests/temp_tree.h"

using midi::Bytes;
using midi::Lyric;
using midi::Repeat;
using midi::Text;

namespace {

struct ScanCase {
    const char* name;
    std::string input;
    std::string expected;
    long long nChars;
    BOOL bLineWritten;
};

std::string Escaped(const std::string& bytes)
{
    std::string s;
    for (unsigned char c : bytes) {
        if (c >= 0x20 && c < 0x7F && c != '\\') {
            s += static_cast<char>(c);
        } else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            s += hex;
        }
    }
    return s;
}

// A failing row reads as its name and its bytes.
void PrintTo(const ScanCase& c, std::ostream* os)
{
    *os << c.name << ": \"" << Escaped(c.input) << "\"";
}

std::string Nul(const std::string& s) { return s + std::string(1, '\0'); }

std::string SixCountedLines()
{
    std::string s;
    for (int i = 0; i < 6; i++)
        s += Lyric(Repeat(static_cast<char>('a' + i), 19) + "\r");
    return s;
}

// Short raw runs: 100 characters written that do not set the line-written flag.
std::string TwentyShortRawRuns()
{
    std::string s;
    for (int i = 0; i < 20; i++)
        s += Bytes({'$', 0, 0x04}) + Nul("abcde");
    return s;
}

std::string TwentyShortRawRunsOut()
{
    std::string s;
    for (int i = 0; i < 20; i++)
        s += "abcde\r\n";
    return s;
}

std::string SixCountedLinesOut()
{
    std::string s;
    for (int i = 0; i < 6; i++)
        s += Repeat(static_cast<char>('a' + i), 19) + "\r\n";
    return s;
}

const ScanCase kCases[] = {
    {"final write does not count", Lyric("Hello"), "Hello\r\n", 5, FALSE},
    {"break write counts", Lyric("Hello\r"), "Hello\r\n", 5, TRUE},
    {"CR LF ends two lines", Lyric("Hello\r\n"), "Hello\r\n\r\n", 5, TRUE},
    {"empty lines are written", Lyric("\r\n"), "\r\n\r\n", 0, TRUE},
    {"text events skipped before a mark", Text("Hello\r"), "", 0, FALSE},
    {"marked karaoke text",
     Text("Titolo") + Text("\\Sole ") + Text("mio") + Text("/Ciao ") + Text("a ") + Text("te"),
     "Sole mio\r\nCiao a te\r\n", 17, TRUE},
    {"first mark opens no line; later events need none", Text("\\la") + Text("Hello"),
     "laHello\r\n", 7, FALSE},
    {"NUL-ended events continue the output line",
     Lyric(Nul("Hel")) + Lyric(Nul("lo")) + Lyric(Nul("/Wor")) + Lyric(Nul("ld")),
     "Hello\r\nWorld", 10, TRUE},
    {"angle mark makes every event a line",
     Lyric("Hel") + Lyric("lo<") + Lyric("Wor") + Lyric("ld"), "Hello\r\nWor\r\nld\r\n", 10, TRUE},
    {"percent drops the line and its event", Lyric("Hello ") + Lyric("wo%rld") + Lyric("Again"),
     "Again\r\n", 5, FALSE},
    {"length of 128 and more is used unchanged",
     Bytes({0x00, 0xFF, 0x05, 0x81, 0x10}) + Repeat('A', 20), "\r\n" + Repeat('a', 20) + "\r\n", 20, TRUE},
    {"raw run", Bytes({'$', 0, 0x04}) + Nul("Hello world"), "Hello world\r\n", 11, TRUE},
    {"short raw run written, not counted", Bytes({'$', 0, 0x04}) + Nul("abc"), "abc\r\n", 3, FALSE},
    {"raw run of two dropped", Bytes({'$', 0, 0x04}) + Nul("ab"), "", 0, FALSE},
    {"raw run ends at a non-printable", Bytes({'$', 0, 0x05}) + "abcdefgh{ij", "abcdefgh\r\n", 8, TRUE},
    {"FF ending a raw run starts no event",
     Bytes({'$', 0, 0x07}) + "abcdefg" + Bytes({0xFF, 0x05, 0x03}) + "xyz", "abcdefg\r\n", 7, TRUE},
    {"no raw run without the NUL", Bytes({'$', 'x', 0x04}) + Nul("Hello world"), "", 0, FALSE},
    {"full event line breaks, 160th byte dropped", Lyric(Repeat('x', 200)),
     Repeat('x', 159) + "\r\n" + Repeat('x', 40) + "\r\n", 199, TRUE},
    {"full raw-run line breaks, next byte dropped", Bytes({'$', 0, 0x04}) + Nul(Repeat('x', 170)),
     Repeat('x', 159) + "\r\n" + Repeat('x', 10) + "\r\n", 169, TRUE},
    {"capitals are lowered", Lyric("HELLO WORLD\r"), "hello world\r\n", 11, TRUE},
    {"rejected line sets nothing", Lyric("Titolo @\r"), "", 0, FALSE},
    {"empty text event passes the mark check on", Bytes({0x00, 0xFF, 0x01, 0x00}) + Lyric("/ab"),
     "ab\r\n", 2, FALSE},
    {"FF inside event text is a character", Lyric("a\xFF" "b\r"), "a\xFF" "b\r\n", 3, TRUE},
    {"high bytes copied as they are", Lyric("Perch\xE9 no\r"), "Perch\xE9 no\r\n", 9, TRUE},
    {"FF where a length is due starts a new event", Bytes({0xFF, 0x05, 0xFF, 0x05, 0x03}) + "abc",
     "abc\r\n", 3, FALSE},
    {"bytes between events are ignored", Bytes({0x90, 0x40, 0x7F, 0x00, 0x80, 0x40}) + "plain text",
     "", 0, FALSE},
    {"track end below the threshold scans on",
     Lyric("short\r") + midi::TrackEnd() + Lyric("next\r"), "short\r\nnext\r\n", 9, TRUE},
    {"track end stop writes the pending line once",
     SixCountedLines() + Lyric("pending") + midi::TrackEnd() + Lyric("further track\r"),
     SixCountedLinesOut() + "pending\r\n", 121, TRUE},
    {"NUL-ended event in angle mode ends its line", Lyric("<") + Lyric(Nul("Hello")) + Lyric("World\r"),
     "Hello\r\nWorld\r\n", 10, TRUE},
    {"no line for an empty event end", Lyric("<") + Lyric(Nul("")), "", 0, FALSE},
    {"dollar opens a raw run only on an empty line", Lyric("ab") + Bytes({'$', 0, 0x04}) + Nul("Hello world"),
     "ab\r\n", 2, FALSE},
    {"raw run of six does not count", Bytes({'$', 0, 0x04}) + Nul("abcdef"), "abcdef\r\n", 6, FALSE},
    {"z belongs to a raw run", Bytes({'$', 0, 0x04}) + Nul("abcdefgz"), "abcdefgz\r\n", 8, TRUE},
    {"03 opens no raw run", Bytes({'$', 0, 0x03}) + Nul("Hello world"), "", 0, FALSE},
    {"08 opens no raw run", Bytes({'$', 0, 0x08}) + Nul("Hello world"), "", 0, FALSE},
    {"06 opens a raw run", Bytes({'$', 0, 0x06}) + Nul("Hello world"), "Hello world\r\n", 11, TRUE},
    {"track end stops at exactly 100",
     Lyric(Repeat('x', 50) + "\r") + Lyric(Repeat('y', 50) + "\r") + midi::TrackEnd() + Lyric("further\r"),
     Repeat('x', 50) + "\r\n" + Repeat('y', 50) + "\r\n", 100, TRUE},
    {"track end write counts", TwentyShortRawRuns() + Lyric("pending") + midi::TrackEnd() + Lyric("more\r"),
     TwentyShortRawRunsOut() + "pending\r\n", 107, TRUE},
    {"1F ends a line", Lyric("ab\x1F" "cd\r"), "ab\r\ncd\r\n", 4, TRUE},
    {"FF 01 FF 05 is a lyric event", Bytes({0xFF, 0x01, 0xFF, 0x05, 0x03}) + "abc", "abc\r\n", 3, FALSE},
    {"full line ends before a percent sign", Lyric(Repeat('x', 159) + "%abc\r"),
     Repeat('x', 159) + "\r\nabc\r\n", 162, TRUE},
    {"full line ends before a less-than sign", Lyric(Repeat('x', 159) + "<abc\r"),
     Repeat('x', 159) + "\r\nabc\r\n", 162, TRUE},
    {"track end matcher restarts on a second 2F",
     SixCountedLines() + Bytes({0x2F, 0x2F, 0x00}) + "MTrk" + Lyric("further\r"), SixCountedLinesOut(), 114,
     TRUE},
};

class ScanTable : public ::testing::TestWithParam<ScanCase> {};

TEST_P(ScanTable, WritesExpectedBytesAndFigures)
{
    const ScanCase& c = GetParam();
    ScanOutcome o = ScanBytes(c.input);
    EXPECT_EQ(o.output, c.expected);
    EXPECT_EQ(o.result.nCharsWritten, c.nChars);
    EXPECT_EQ(!!o.result.bLineWritten, !!c.bLineWritten);
}

INSTANTIATE_TEST_SUITE_P(Scanner, ScanTable, ::testing::ValuesIn(kCases),
                         CaseName());

// Where reading the file stopped. The scanner reads the file past the
// stream, whose own idea of its position (ftell) may be stale.
long long FilePosition(FILE* f)
{
#if defined(_WIN32)
    return _lseeki64(_fileno(f), 0, SEEK_CUR);
#else
    return lseek(fileno(f), 0, SEEK_CUR);
#endif
}

TEST(Scanner, TrackEndStopReadsNoFurther)
{
    // A long further track: the scan gives up reading well before its end.
    std::string head = SixCountedLines() + midi::Bytes({0x00, 0xFF, 0x2F, 0x00}) + "MTrk";
    FILE* in = std::tmpfile();
    FILE* out = std::tmpfile();
    std::string input = head;
    while (input.size() < 1000000)
        input += Lyric("further track\r");
    std::fwrite(input.data(), 1, input.size(), in);
    std::rewind(in);
    ScanLyrics(in, out);
    EXPECT_LT(FilePosition(in), 100000);
    EXPECT_EQ(ReadAll(out).find("further"), std::string::npos);
    std::fclose(in);
    std::fclose(out);
}

#if !defined(_WIN32)
TEST(Scanner, InputThatAsksToWaitIsWaitedOn)
{
    // Songs are opened without waiting, and a file system that heeds that
    // may answer "try again" before the bytes are there. A pipe whose bytes
    // come late answers so.
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    ASSERT_EQ(fcntl(fds[0], F_SETFL, O_NONBLOCK), 0);
    FILE* in = fdopen(fds[0], "rb");
    ASSERT_NE(in, nullptr);
    std::setvbuf(in, nullptr, _IONBF, 0);
    const std::string input = SixCountedLines();
    std::thread writer([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        EXPECT_EQ(write(fds[1], input.data(), input.size()), static_cast<ssize_t>(input.size()));
        close(fds[1]);
    });
    FILE* out = std::tmpfile();
    ScanResult r = ScanLyrics(in, out);
    writer.join();
    EXPECT_FALSE(r.bReadError);
    EXPECT_EQ(ReadAll(out), SixCountedLinesOut());
    std::fclose(in);
    std::fclose(out);
}
#endif

// A file of 2 GB and more counts its characters past the range of an int.
static_assert(std::is_same<decltype(ScanResult::nCharsWritten), long long>::value, "64-bit count");

TEST(Scanner, ReadErrorEndsTheScanAndIsFlagged)
{
    // Reading from a stream that is open for writing only fails at once.
    TempTree tree;
    FILE* writeOnly = std::fopen(tree.Path("write-only.mid").c_str(), "wb");
    ASSERT_NE(writeOnly, nullptr);
    FILE* out = std::tmpfile();
    ScanResult r = ScanLyrics(writeOnly, out);
    EXPECT_EQ(r.nCharsWritten, 0);
    EXPECT_TRUE(r.bReadError);
    EXPECT_FALSE(r.bStopped);
    EXPECT_EQ(ReadAll(out), "");
    std::fclose(writeOnly);
    std::fclose(out);
}

// Words added to the song file after the scan's first read.
class CGrowBeforeSecondRead : public CStopCheck {
public:
    explicit CGrowBeforeSecondRead(const std::string& path) : m_path(path) {}
    BOOL StopRequested() override
    {
        if (++m_nReads == 2) {
            FILE* f = std::fopen(m_path.c_str(), "ab");
            const std::string later = Lyric("later words\r");
            std::fwrite(later.data(), 1, later.size(), f);
            std::fclose(f);
        }
        return FALSE;
    }

private:
    const std::string m_path;
    int m_nReads = 0;
};

TEST(Scanner, FileOfKnownSizeIsReadAsItWasOpened)
{
    // Once a read ends short at the size the file was opened with, no read
    // follows that would only find the end: what is added later is not read.
    const std::string song = SixCountedLines();
    TempTree tree;
    const std::string path = tree.Path("growing.mid");
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(song.data(), 1, song.size(), f);
    std::fclose(f);
    FILE* in = std::fopen(path.c_str(), "rb");
    std::setvbuf(in, nullptr, _IONBF, 0);
    FILE* out = std::tmpfile();
    CStreamSink sink(out);
    CGrowBeforeSecondRead grow(path);
    ScanResult r = ScanLyrics(in, sink, kScanBytes, &grow, static_cast<long long>(song.size()));
    EXPECT_FALSE(r.bReadError);
    EXPECT_EQ(ReadAll(out), SixCountedLinesOut());
    std::fclose(in);
    std::fclose(out);
}

class CStopAtSecondBlock : public CStopCheck {
public:
    int nQuestions = 0;
    BOOL StopRequested() override { return ++nQuestions > 1; }
};

TEST(Scanner, StopRequestIsAskedBeforeEachBlock)
{
    // Far more than one block of note data, then a lyric that is never reached.
    std::string input = Lyric("Hello\r") + Repeat('\x40', 200000) + Lyric("never\r");
    FILE* in = std::tmpfile();
    FILE* out = std::tmpfile();
    std::fwrite(input.data(), 1, input.size(), in);
    std::rewind(in);
    CStopAtSecondBlock stop;
    ScanResult r = ScanLyrics(in, out, &stop);
    EXPECT_TRUE(r.bStopped);
    EXPECT_FALSE(r.bReadError);
    EXPECT_EQ(stop.nQuestions, 2);
    EXPECT_EQ(ReadAll(out), "Hello\r\n");
    std::fclose(in);
    std::fclose(out);
}

// Every line as its offsets, its line end, its bytes and its syllables.
class CLineRecord : public CLineSink {
public:
    void PutLine(const LyricLine& line) override
    {
        m_str += std::to_string(line.nOffset) + "-" + std::to_string(line.nEndOffset) + (line.bLineEnd ? "+" : "-")
                 + std::to_string(line.nLen) + ":";
        m_str.append(line.pText, static_cast<size_t>(line.nLen));
        for (int i = 0; i < line.nSyllables; i++)
            m_str += "/" + std::to_string(line.pSyllables[i].nPos) + "@" + std::to_string(line.pSyllables[i].nOffset);
        m_str += "\n";
    }
    std::string m_str;
};

std::string Figures(const ScanResult& r)
{
    return std::to_string(r.nCharsWritten) + (r.bLineWritten ? " line" : "") + (r.bCharKeptWhole ? " kept" : "")
           + (r.bReadError ? " error" : "") + (r.bStopped ? " stopped" : "");
}

// Each way a song's characters may be read: byte by byte, UTF-8, any
// multi-byte code, each of them.
std::vector<ScanChars> EveryWay()
{
    std::vector<ScanChars> ways = {kScanBytes, kScanUtf8, ScanCode(AnyDoubleByteCode())};
    for (int i = 0; i < MultiByteCodeCount(); i++)
        ways.push_back(ScanCode(MultiByteCodeAt(i)));
    return ways;
}

// A multi-byte song's words as text events, a line mark opening each line.
std::string WordsOf(const multibyte::Song& song)
{
    std::string bytes;
    const char* mark = "\\";
    for (const multibyte::Event& event : song.events) {
        bytes += Text(event.bNewLine ? mark + event.bytes : event.bytes);
        if (event.bNewLine)
            mark = "/";
    }
    return bytes;
}

// A track end, then a track of words that only a scan short of text reads.
std::string ThenTrack(const std::string& words)
{
    return words + Bytes({0x00, 0xFF, 0x2F, 0x00}) + "MTrk" + Text("\\Ultima riga, dopo la fine della traccia");
}

struct WaysCase {
    std::string name;
    std::string input;
};

void PrintTo(const WaysCase& c, std::ostream* os)
{
    *os << c.name << ": \"" << Escaped(c.input) << "\"";
}

std::vector<WaysCase> WaysCases()
{
    std::vector<WaysCase> cases;
    for (const multibyte::Song& song : multibyte::Songs())
        cases.push_back({song.name, ThenTrack(WordsOf(song))});
    // Forty characters in every way: the track end stops none of them.
    cases.push_back({"Shift-JIS, too little text to stop", ThenTrack(WordsOf(multibyte::Songs()[0]).substr(0, 60))});
    cases.push_back({"a UTF-8 letter and a Windows-1252 one at the line capacity",
                     Lyric(Repeat('x', 158) + "\xC3\xA9 ok\r") + Lyric(Repeat('y', 159) + "\xE8 no\r")});
    // Between events a '$' opens a raw run only after an empty line: here
    // the line is empty byte by byte, which dropped the E8 at the capacity,
    // and holds E8 in the other ways.
    cases.push_back({"a raw run in one way only",
                     Lyric(Repeat('y', 159) + "\xE8") + "$" + Bytes({0x00, 0x05}) + "Riga grezza di testo" + Bytes({0x00})
                         + Lyric("fine\r")});
    cases.push_back({"a GB18030 character of four bytes and a per cent after a lead byte",
                     Lyric("\x81\x30\x81\x30 ab \x95\x5C cd\r") + Lyric("\x83%\x83\x5C fine riga\r")});
    return cases;
}

class WaysTable : public ::testing::TestWithParam<WaysCase> {};

TEST_P(WaysTable, OnePassGivesWhatEachWayAloneGives)
{
    const std::string& input = GetParam().input;
    const auto* data = reinterpret_cast<const unsigned char*>(input.data());
    // The ways in turn and the other way round, so that each is once the first.
    std::vector<ScanChars> ways = EveryWay();
    const int n = static_cast<int>(ways.size());
    ASSERT_LE(n, kMaxScanWays);
    for (int pass = 0; pass < 4; pass++) {
        const bool bStream = pass % 2 == 1;
        if (pass == 2)
            std::reverse(ways.begin(), ways.end());
        std::vector<CLineRecord> lines(ways.size());
        std::vector<CLineSink*> outs;
        for (CLineRecord& record : lines)
            outs.push_back(&record);
        ScanResult results[kMaxScanWays];
        FILE* in = std::tmpfile();
        std::fwrite(input.data(), 1, input.size(), in);
        std::rewind(in);
        if (bStream)
            ScanLyricsInWays(in, nullptr, static_cast<long long>(input.size()), ways.data(), outs.data(), n, results);
        else
            ScanLyricsInWays(data, input.size(), ways.data(), outs.data(), n, results);
        std::fclose(in);
        for (int i = 0; i < n; i++) {
            CLineRecord alone;
            const ScanResult r = ScanLyrics(data, input.size(), alone, ways[static_cast<size_t>(i)]);
            EXPECT_EQ(lines[static_cast<size_t>(i)].m_str, alone.m_str) << "way " << i << ", pass " << pass;
            EXPECT_EQ(Figures(results[i]), Figures(r)) << "way " << i << ", pass " << pass;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Scanner, WaysTable, ::testing::ValuesIn(WaysCases()),
                         [](const ::testing::TestParamInfo<WaysCase>& info) {
                             return CaseNameOf(info.param.name.c_str());
                         });

}  // namespace
