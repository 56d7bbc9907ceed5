// Each variant of the scanner's search between events, by name, against the
// byte-by-byte scan: the same lines, offsets and figures on every input, in
// memory and as a stream.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <string>
#include <tuple>

#include "midi/lyric_scanner.h"
#include "midi/quiet_search.h"
#include "tests/case_name.h"
#include "tests/midi_bytes.h"

using midi::Bytes;
using midi::Lyric;
using midi::Repeat;

void PrintTo(const QuietSearchVariant& v, std::ostream* os) { *os << v.szName; }

namespace {

// Every line as text, line end, offsets and syllables, one after another.
class CLineRecord : public CLineSink {
public:
    void PutLine(const LyricLine& line) override
    {
        m_str += std::to_string(line.nOffset) + "-" + std::to_string(line.nEndOffset) + (line.bLineEnd ? " [" : " (")
                 + std::string(line.pText, static_cast<size_t>(line.nLen)) + (line.bLineEnd ? "]" : ")");
        for (int i = 0; i < line.nSyllables; i++)
            m_str += " " + std::to_string(line.pSyllables[i].nPos) + "@" + std::to_string(line.pSyllables[i].nOffset);
        m_str += "\n";
    }
    std::string m_str;
};

std::string Figures(const ScanResult& r)
{
    return "chars " + std::to_string(r.nCharsWritten) + (r.bLineWritten ? ", counts" : "")
           + (r.bCharKeptWhole ? ", kept whole" : "") + (r.bReadError ? ", read error" : "");
}

// What a scan gives, its lines and its figures, searching with pfnSearch or,
// where it is null, byte by byte.
std::string InMemory(QuietSearch pfnSearch, const std::string& input, ScanChars chars)
{
    const unsigned char* data = reinterpret_cast<const unsigned char*>(input.data());
    CLineRecord lines;
    ScanResult r = pfnSearch ? ScanLyricsSearching(data, input.size(), lines, chars, pfnSearch)
                             : ScanLyricsByteByByte(data, input.size(), lines, chars);
    return lines.m_str + Figures(r);
}

// The same read as a stream. Told the file's size (nSize, or -1), the scan
// reads a first block of 8 KB from a file larger than 32 KB, and no further
// once a read ends short at that size.
std::string AsStream(QuietSearch pfnSearch, const std::string& input, ScanChars chars, long long nSize)
{
    FILE* in = std::tmpfile();
    std::fwrite(input.data(), 1, input.size(), in);
    std::rewind(in);
    CLineRecord lines;
    ScanResult r = ScanLyricsSearching(in, lines, chars, pfnSearch, nSize);
    std::fclose(in);
    return lines.m_str + Figures(r);
}

// Holds the variant's three readings of an input to the byte-by-byte one in
// memory. (The fuzzers hold the byte-by-byte stream to it as well.)
void ExpectSameAsByteByByte(QuietSearch pfnSearch, const std::string& input)
{
    const long long nSize = static_cast<long long>(input.size());
    for (ScanChars chars : {kScanBytes, kScanUtf8}) {
        std::string expected = InMemory(nullptr, input, chars);
        EXPECT_EQ(InMemory(pfnSearch, input, chars), expected);
        EXPECT_EQ(AsStream(pfnSearch, input, chars, -1), expected);
        EXPECT_EQ(AsStream(pfnSearch, input, chars, nSize), expected);
    }
}

const QuietSearchVariant* const kVariantsEnd = kQuietSearches + kQuietSearchCount;

// The one VERSARO_QUIET_SEARCH names where it is set (the tests' run of each
// variant); the first this processor runs otherwise.
TEST(QuietSearch, TheScanTakesTheVariantNamedOrTheFirstTheProcessorRuns)
{
    const char* szForced = std::getenv("VERSARO_QUIET_SEARCH");
    const QuietSearchVariant* variant =
        szForced ? RunnableQuietSearch(szForced)
                 : std::find_if(kQuietSearches, kVariantsEnd, [](const QuietSearchVariant& v) { return v.pfnRuns(); });
    ASSERT_TRUE(variant != nullptr && variant != kVariantsEnd) << (szForced ? szForced : "no variant runs");
    EXPECT_EQ(ChosenQuietSearch(), variant->pfnSearch) << variant->szName;
}

// splitmix64: the same bytes on every system.
class CRandom {
public:
    explicit CRandom(uint64_t seed) : m_state(seed) {}
    uint64_t Next()
    {
        uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    int Below(int n) { return static_cast<int>(Next() % static_cast<uint64_t>(n)); }

private:
    uint64_t m_state;
};

// Bytes that mean something to the scanner somewhere, and their neighbours.
const unsigned char kTelling[] = {0x00, 0xFF, 0x24, 0x2F, 0x01, 0x05, 0x04, 0x07, 0x08, 0x03, 0x4D, 0x54,
                                  0x72, 0x6B, 0x5C, 0x0D, 0x3C, 0x25, 0x20, 0x7A, 0x7B, 0x80, 0xC3, 0xA9};

// Note data with the telling bytes strewn in, and now and then an event.
std::string RandomSong(CRandom& rnd, size_t size)
{
    std::string s;
    while (s.size() < size) {
        int pick = rnd.Below(100);
        if (pick < 3)
            s += Lyric(Repeat(static_cast<char>('a' + rnd.Below(26)), rnd.Below(12)) + "\r");
        else if (pick < 5)
            s += Bytes({'$', 0, 4 + rnd.Below(4)}) + Repeat('w', rnd.Below(20));
        else if (pick < 35)
            s += static_cast<char>(kTelling[rnd.Below(sizeof kTelling)]);
        else
            s += static_cast<char>(rnd.Below(256));
    }
    return s;
}

// A variant whose instructions the processor lacks is skipped, and named.
class QuietSearchVariants : public ::testing::TestWithParam<QuietSearchVariant> {
protected:
    void SetUp() override
    {
        if (!GetParam().pfnRuns())
            GTEST_SKIP() << GetParam().szName << ": not on this processor";
    }
};

TEST_P(QuietSearchVariants, RandomSongsReadAsByteByByte)
{
    CRandom rnd(18);
    for (int i = 0; i < 300; i++) {
        std::string input = RandomSong(rnd, static_cast<size_t>(1 + rnd.Below(600)));
        SCOPED_TRACE("song " + std::to_string(i));
        ExpectSameAsByteByByte(GetParam().pfnSearch, input);
    }
}

INSTANTIATE_TEST_SUITE_P(QuietSearch, QuietSearchVariants, ::testing::ValuesIn(kQuietSearches, kVariantsEnd),
                         [](const ::testing::TestParamInfo<QuietSearchVariant>& info) {
                             return CaseNameOf(info.param.szName);
                         });

// Each pattern the search must stop for, put at every place in a run of
// quiet note bytes: across the sixteen-byte and eight-byte steps of the
// search, at the very end of the data, and across the ends of the stream's
// reads: 32 KB blocks, or a first read of 8 KB when the size is known.
struct PatternCase {
    const char* name;
    std::string bytes;
};

void PrintTo(const PatternCase& c, std::ostream* os) { *os << c.name; }

std::string Lines(int n)
{
    std::string s;
    for (int i = 0; i < n; i++)
        s += Lyric(Repeat('x', 19) + "\r");
    return s;
}

const PatternCase kPatterns[] = {
    {"lyric event", Lyric("Ciao\r")},
    {"raw run after a dollar", Bytes({'$', 0, 0x04}) + "raw run text" + Bytes({0})},
    {"dollar before a dollar", Bytes({'$', '$', 0, 0x05}) + "raw run text" + Bytes({0})},
    {"dollar before an FF", Bytes({'$', 0xFF, 0x05, 0x03}) + "abc" + Bytes({0, 0x04}) + "raw run text"},
    {"dollar before a 2F", Bytes({'$', 0x2F, 0x00}) + "MTrk" + Lyric("after\r")},
    {"2F before a dollar", Bytes({0x2F, '$', 0, 0x06}) + "raw run text" + Bytes({0})},
    {"2F before a 2F", Bytes({0x2F, 0x2F, 0x00}) + "MTrk" + Lyric("after\r")},
    {"track end with enough text", Bytes({0x2F, 0x00}) + "MTrk" + Lyric("never\r")},
    {"dollars and slashes with quiet followers", Bytes({'$', 0x40, 0x2F, 0x41, '$', 0x2F, 0x42})},
    {"a dollar ends the data", Bytes({'$'})},
    {"a 2F ends the data", Bytes({0x2F})},
    {"a line that the end of the data ends", Lyric("pending")},
};

class QuietSearchPatterns : public ::testing::TestWithParam<std::tuple<QuietSearchVariant, PatternCase>> {
protected:
    void SetUp() override
    {
        if (!std::get<0>(GetParam()).pfnRuns())
            GTEST_SKIP() << std::get<0>(GetParam()).szName << ": not on this processor";
    }
};

TEST_P(QuietSearchPatterns, FoundWhereverTheyFall)
{
    const QuietSearchVariant& variant = std::get<0>(GetParam());
    const PatternCase& c = std::get<1>(GetParam());
    // Enough text before, so that a track end may stop the scan.
    const std::string head = Lines(6);
    for (size_t quiet = 0; quiet < 40; quiet++) {
        SCOPED_TRACE("after " + std::to_string(quiet) + " quiet bytes");
        ExpectSameAsByteByByte(variant.pfnSearch, head + Repeat(0x40, static_cast<int>(quiet)) + c.bytes);
        ExpectSameAsByteByByte(variant.pfnSearch,
                               head + Repeat(0x40, static_cast<int>(quiet)) + c.bytes + Repeat(0x41, 20));
    }
    // Around the ends of the stream's reads, in a file large enough for a
    // short first read.
    for (size_t readEnd : {8192, 32768, 8192 + 32768}) {
        for (size_t before = 0; before < c.bytes.size() + 2; before++) {
            SCOPED_TRACE(std::to_string(before) + " bytes before a read's end at " + std::to_string(readEnd));
            std::string input = head;
            input += Repeat(0x40, static_cast<int>(readEnd - before - input.size()));
            input += c.bytes;
            ExpectSameAsByteByByte(variant.pfnSearch,
                                   input + Repeat(0x41, std::max(20, 32800 - static_cast<int>(input.size()))));
        }
    }
}

// Named after the variant and the pattern: "sse2_lyric_event".
INSTANTIATE_TEST_SUITE_P(
    QuietSearch, QuietSearchPatterns,
    ::testing::Combine(::testing::ValuesIn(kQuietSearches, kVariantsEnd), ::testing::ValuesIn(kPatterns)),
    [](const ::testing::TestParamInfo<std::tuple<QuietSearchVariant, PatternCase>>& info) {
        return CaseNameOf(std::get<0>(info.param).szName) + "_" + CaseNameOf(std::get<1>(info.param).name);
    });

}  // namespace
