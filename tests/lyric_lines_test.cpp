// The scanner's lines as a sink receives them: where in the file each began,
// and characters of more than one byte kept whole at the line capacity.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "midi/lyric_scanner.h"
#include "tests/case_name.h"
#include "tests/midi_bytes.h"

using midi::Bytes;
using midi::Lyric;
using midi::Repeat;
using midi::Text;

namespace {

struct Line {
    std::string text;
    bool bLineEnd;
    uint64_t nOffset;
    // EXPECT_EQ on the vectors of lines needs this; a line matches only if its start offset and
    // its kind of ending match too.
    bool operator==(const Line& o) const { return text == o.text && bLineEnd == o.bLineEnd && nOffset == o.nOffset; }
};

void PrintTo(const Line& l, std::ostream* os)
{
    *os << "{\"" << l.text << "\", " << (l.bLineEnd ? "CR LF" : "no end") << ", at " << l.nOffset << "}";
}

// Keeps three parallel vectors with one entry for each line received, so the same index means the
// same line in all of them.
class CLineList : public CLineSink {
public:
    void PutLine(const LyricLine& line) override
    {
        // The text comes as a pointer and a length, so it is copied by length. The comparison with
        // FALSE turns the BOOL into a bool, which the braces would otherwise refuse as a narrowing
        // conversion.
        lines.push_back({std::string(line.pText, static_cast<size_t>(line.nLen)), line.bLineEnd != FALSE, line.nOffset});
        std::string marks;
        for (int i = 0; i < line.nSyllables; i++)
            marks += (i ? " " : "") + std::to_string(line.pSyllables[i].nPos) + "@"
                     + std::to_string(line.pSyllables[i].nOffset);
        // Pushed for a line without syllables as well, as an empty string, or the vectors would
        // fall out of step.
        syllables.push_back(marks);
        ends.push_back(line.nEndOffset);
    }
    std::vector<Line> lines;
    std::vector<std::string> syllables;   // per line: "position@offset" of each syllable
    std::vector<uint64_t> ends;
};

struct LinesCase {
    const char* name;
    std::string input;
    ScanChars chars;
    std::vector<Line> expected;
    bool bCharKeptWhole;
};

void PrintTo(const LinesCase& c, std::ostream* os) { *os << c.name; }

// The NUL is added as a string of length one, because appending the literal "\0" would add
// nothing: a C string ends at its first NUL.
std::string Nul(const std::string& s) { return s + std::string(1, '\0'); }

// An event's text begins 4 bytes after the event: delta, FF, type, length.
const uint64_t kText = 4;
// Written as bytes so that the lengths, two here and three for the next, do not depend on the
// encoding of the source.
const std::string kEacute = "\xC3\xA9";
const std::string kEuro = "\xE2\x82\xAC";

std::vector<LinesCase> Cases()
{
    // Offsets count from the start of the input: "Titolo" takes 4 + 6 = 10 bytes, the next event's
    // text begins at 14, and its skipped backslash puts the line at 15. The long lines rest on a
    // capacity of 159 bytes, after which one byte is dropped: 200 letters give 159, lose one and
    // leave 40, which begin at text offset 160. In UTF-8 a character that does not fit is neither
    // cut nor dropped but opens the next line, and bCharKeptWhole reports it.
    return {
        {"a line begins at its first character", Lyric("Hello\r"), kScanBytes, {{"Hello", true, kText}}, false},
        {"an empty line begins at the byte that ends it", Lyric("\r\n"), kScanBytes,
         {{"", true, kText}, {"", true, kText + 1}}, false},
        {"a line over two events begins in the first", Lyric("Hel") + Lyric("lo\r"), kScanBytes,
         {{"Hello", true, kText}}, false},
        {"fragments each begin in their event", Lyric(Nul("Hel")) + Lyric(Nul("lo")), kScanBytes,
         {{"Hel", false, kText}, {"lo", false, 8 + kText}}, false},
        {"a skipped line mark is no part of the line", Text("Titolo") + Text("\\Sole ") + Text("mio\r"), kScanBytes,
         {{"Sole mio", true, 10 + kText + 1}}, false},
        {"a raw run begins after its opening", Bytes({'$', 0, 0x04}) + Nul("Hello world"), kScanBytes,
         {{"Hello world", true, 3}}, false},
        {"byte by byte a full line cuts a two-byte letter", Lyric(Repeat('x', 158) + kEacute + "\r"), kScanBytes,
         {{Repeat('x', 158) + "\xC3", true, kText}, {"", true, kText + 160}}, false},
        {"a two-byte letter moves whole to the next line", Lyric(Repeat('x', 158) + kEacute + "\r"), kScanUtf8,
         {{Repeat('x', 158), true, kText}, {kEacute, true, kText + 158}}, true},
        {"a letter after a full line begins the next line", Lyric(Repeat('x', 159) + kEacute + "\r"), kScanUtf8,
         {{Repeat('x', 159), true, kText}, {kEacute, true, kText + 159}}, true},
        {"byte by byte that letter loses its first byte", Lyric(Repeat('x', 159) + kEacute + "\r"), kScanBytes,
         {{Repeat('x', 159), true, kText}, {"\xA9", true, kText + 160}}, false},
        {"a three-byte sign moves whole", Lyric(Repeat('x', 157) + kEuro + "ab\r"), kScanUtf8,
         {{Repeat('x', 157), true, kText}, {kEuro + "ab", true, kText + 157}}, true},
        {"ASCII after a full line is dropped either way", Lyric(Repeat('x', 200) + "\r"), kScanUtf8,
         {{Repeat('x', 159), true, kText}, {Repeat('x', 40), true, kText + 160}}, false},
    };
}

class LinesTable : public ::testing::TestWithParam<LinesCase> {};

TEST_P(LinesTable, HandsEachLineWithItsOffset)
{
    const LinesCase& c = GetParam();
    FILE* in = std::tmpfile();
    std::fwrite(c.input.data(), 1, c.input.size(), in);
    // C requires a repositioning between writing a stream and reading it, and the scan has to
    // begin at the first byte.
    std::rewind(in);
    CLineList sink;
    ScanResult r = ScanLyrics(in, sink, c.chars);
    std::fclose(in);
    EXPECT_EQ(sink.lines, c.expected);
    EXPECT_EQ(!!r.bCharKeptWhole, c.bCharKeptWhole);

    // The file held in memory gives the same.
    CLineList fromMemory;
    const unsigned char* data = reinterpret_cast<const unsigned char*>(c.input.data());
    ScanResult m = ScanLyrics(data, c.input.size(), fromMemory, c.chars);
    EXPECT_EQ(fromMemory.lines, c.expected);
    // These figures have no expected value in the table, so memory is held to what the stream
    // gave.
    EXPECT_EQ(m.nCharsWritten, r.nCharsWritten);
    EXPECT_EQ(m.bLineWritten, r.bLineWritten);
}

// Lines of every kind and the track-end stop, from a stream and from memory.
TEST(ScannerLines, MemoryAndStreamAgree)
{
    // One input mixes complete lines, skipped text, a raw run and NUL-ended fragments, with a
    // lyric after the track end to show that both readers stop alike.
    std::string input = Lyric("Hello\r") + Text("Titolo") + Text("\\Sole ") + Bytes({'$', 0, 0x04}) + "raw run text"
                        + Bytes({0}) + Lyric(Nul("Hel")) + Lyric("lo<") + midi::TrackEnd() + Lyric("again\r");
    FILE* in = std::tmpfile();
    std::fwrite(input.data(), 1, input.size(), in);
    std::rewind(in);
    CLineList fromStream;
    ScanLyrics(in, fromStream, kScanBytes);
    std::fclose(in);
    CLineList fromMemory;
    ScanLyrics(reinterpret_cast<const unsigned char*>(input.data()), input.size(), fromMemory, kScanBytes);
    EXPECT_EQ(fromMemory.lines, fromStream.lines);
    // Agreement alone would also hold if both scans gave nothing, so the number of lines is fixed
    // as well.
    EXPECT_EQ(fromStream.lines.size(), 4u);
}

struct SyllablesCase {
    const char* name;
    std::string input;
    ScanChars chars;
    std::vector<std::string> syllables;   // per line: "position@offset" of each syllable
    std::vector<uint64_t> ends;           // per line: the offset of the byte that ended it
};

void PrintTo(const SyllablesCase& c, std::ostream* os) { *os << c.name; }

std::vector<SyllablesCase> SyllableCases()
{
    // Positions count within the line, offsets within the file. In the first case each event is 4
    // + 2 bytes, so the texts begin at 4, 10 and 16, and the CR at 18 ends the line. In "ab/cd"
    // the slash at 6 ends the first line, and "cd" opens the next at position 0, offset 7. A full
    // line ends at the byte that did not fit: the letter's second byte at 167, or the dropped
    // letter at 163.
    return {
        {"each event that gives a line bytes begins a syllable", Lyric("Vo") + Lyric("la") + Lyric("re\r"),
         kScanBytes, {"0@4 2@10 4@16"}, {18}},
        {"a skipped event gives none", Lyric("Vo") + Text("xx") + Lyric("la\r"), kScanBytes, {"0@4 2@16"}, {18}},
        {"a line ended inside an event goes on in the next line", Lyric("ab/cd") + Lyric("e\r\n"), kScanBytes,
         {"0@4", "0@7 2@13", ""}, {6, 14, 15}},
        {"NUL-ended fragments each begin one", Lyric(Nul("Hel")) + Lyric(Nul("lo")), kScanBytes, {"0@4", "0@12"},
         {7, 14}},
        {"a raw run is one", Bytes({'$', 0, 0x04}) + Nul("Hello world"), kScanBytes, {"0@3"}, {14}},
        {"a syllable inside a character moved whole goes with it",
         Lyric(Repeat('x', 158)) + Lyric(kEacute + "\r"), kScanUtf8, {"0@4", "0@166"}, {167, 168}},
        {"a full line's next byte is dropped, the rest of the event begins a syllable",
         Lyric(Repeat('x', 160) + "ab\r"), kScanBytes, {"0@4", "0@164"}, {163, 166}},
    };
}

class SyllablesTable : public ::testing::TestWithParam<SyllablesCase> {};

TEST_P(SyllablesTable, MarksWhereEachEventsTextBegins)
{
    const SyllablesCase& c = GetParam();
    CLineList sink;
    ScanLyrics(reinterpret_cast<const unsigned char*>(c.input.data()), c.input.size(), sink, c.chars);
    // Whole vectors are compared, so a missing or an extra line fails too.
    EXPECT_EQ(sink.syllables, c.syllables);
    EXPECT_EQ(sink.ends, c.ends);
}

INSTANTIATE_TEST_SUITE_P(ScannerLines, SyllablesTable, ::testing::ValuesIn(SyllableCases()),
                         [](const ::testing::TestParamInfo<SyllablesCase>& info) {
                             // gtest accepts only letters, digits and underscores in a test name,
                             // and names must be unique, so two cases may not differ in
                             // punctuation alone.
                             std::string n;
                             for (const char* p = info.param.name; *p; p++)
                                 n += isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             // The cast matters because isalnum is undefined for negative values,
                             // which a plain char can hold.
                             return n;
                         });

INSTANTIATE_TEST_SUITE_P(ScannerLines, LinesTable, ::testing::ValuesIn(Cases()),
                         CaseName());

}  // namespace
