// A song's text held whole: the text file's bytes, and its lines timed
// syllable by syllable. Expected times are worked out from the fixtures' own
// ticks and tempo changes (tempo_map.h).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "midi/lyric_scanner.h"
#include "song/song_text.h"
#include "tests/smf_bytes.h"
#include "tests/tempo_map.h"

using smf::File;
using smf::Header;
using smf::TempoMap;
using smf::Track;

namespace {

const uint32_t kPpqn = 96;

const unsigned char* Data(const std::string& s) { return reinterpret_cast<const unsigned char*>(s.data()); }

// Events at absolute ticks.
class AtTicks {
public:
    AtTicks& Lyric(uint64_t tick, const std::string& text) { return Meta(tick, 0x05, text); }
    AtTicks& Text(uint64_t tick, const std::string& text) { return Meta(tick, 0x01, text); }
    AtTicks& Tempo(uint64_t tick, uint32_t us) { return Meta(tick, 0x51, smf::Be(us, 3)); }
    AtTicks& Meta(uint64_t tick, int type, const std::string& data)
    {
        m_track.Meta(static_cast<uint32_t>(tick - m_nLast), type, data);
        m_nLast = tick;
        return *this;
    }
    Track Done() { return m_track.End(); }

private:
    Track m_track;
    uint64_t m_nLast = 0;
};

// Four tempo changes over two tracks: the conductor's at ticks 192 and 480,
// the words' own at 300, and the default before them.
TempoMap SongTempos()
{
    return TempoMap(kPpqn).Change(192, 750000).Change(480, 400000).Change(300, 1000000);
}

// Lyric events, the syllables at the ticks named in the expectations below.
std::string Song(const std::string& accented = "re")
{
    File f(Header(1, 2, kPpqn));
    f.Add(AtTicks().Text(0, "@TVolare").Tempo(192, 750000).Tempo(480, 400000).Done());
    f.Add(AtTicks()
              .Lyric(96, "Vo")
              .Lyric(144, "la")
              .Lyric(240, accented + "\r")
              .Lyric(240, "  \r")      // a line of spaces alone
              .Tempo(300, 1000000)
              .Lyric(400, "nel ")
              .Lyric(460, "blu\r\n")   // the LF ends an empty line in the same event
              .Lyric(600, "di")
              .Lyric(650, "pin")
              .Lyric(700, "to")
              .Lyric(760, "\r")        // the line ends in an event of its own, later
              .Lyric(2000, "di blu\r")
              .Done());
    return f.Bytes();
}


void Scan(const std::string& file, CSongText& text)
{
    text.Clear();
    ScanLyrics(Data(file), file.size(), text, kScanBytes);
}

struct ExpectedLine {
    std::string text;
    std::vector<std::string> syllables;
    std::vector<uint64_t> ticks;
    int64_t nStart;
    int64_t nEnd;
};

TEST(SongText, TextFileBytesAsWritten)
{
    CSongText text;
    Scan(Song(), text);
    std::string out = "left from before";
    text.MakeText(nullptr, out);
    EXPECT_EQ(out, "Volare\r\n  \r\nnel blu\r\n\r\ndipinto\r\ndi blu\r\n");
}

TEST(SongText, SyllablesTimedFromTheTempoMapsOfBothTracks)
{
    const TempoMap tempos = SongTempos();
    const std::string file = Song();
    CSongText text;
    Scan(file, text);
    CSmfTiming timing;
    ASSERT_TRUE(text.TimeLines(Data(file), file.size(), timing));
    TimedLyrics timed;
    text.MakeTimedLyrics(Data(file), timing, nullptr, "song.kar", timed);

    // How each line's last syllable stops: at the cap after it (the line of
    // spaces at its own time is no sung line and gives no bound), at the next
    // sung line (nor does the empty line between), at the later event that
    // ended the line, at the cap again.
    const std::vector<ExpectedLine> expected = {
        {"Volare", {"Vo", "la", "re"}, {96, 144, 240}, tempos.Us(96), tempos.Us(240) + kMaxLastSyllable},
        {"  ", {}, {}, tempos.Us(240), tempos.Us(240)},
        {"nel blu", {"nel ", "blu"}, {400, 460}, tempos.Us(400), tempos.Us(600)},
        {"", {}, {}, tempos.Us(460), tempos.Us(460)},
        {"dipinto", {"di", "pin", "to"}, {600, 650, 700}, tempos.Us(600), tempos.Us(760)},
        {"di blu", {"di blu"}, {2000}, tempos.Us(2000), tempos.Us(2000) + kMaxLastSyllable},
    };
    // The fixture's lines are such that each bound is the nearest.
    ASSERT_LT(tempos.Us(240) + kMaxLastSyllable, tempos.Us(400));
    ASSERT_LT(tempos.Us(600), tempos.Us(460) + kMaxLastSyllable);

    EXPECT_EQ(timed.strTitle, "Volare");
    ASSERT_EQ(timed.lines.size(), expected.size());
    for (size_t i = 0; i < expected.size(); i++) {
        const TimedLine& line = timed.lines[i];
        const ExpectedLine& e = expected[i];
        EXPECT_EQ(timed.strText.substr(line.nText, line.nLen), e.text) << i;
        ASSERT_EQ(line.nCount, e.syllables.size()) << i;
        std::string joined;
        for (size_t k = 0; k < line.nCount; k++) {
            const TimedSyllable& s = timed.syllables[line.nFirst + k];
            size_t next = k + 1 < line.nCount ? timed.syllables[line.nFirst + k + 1].nStart : line.nLen;
            EXPECT_EQ(timed.strText.substr(line.nText + s.nStart, next - s.nStart), e.syllables[k]) << i << "/" << k;
            EXPECT_EQ(s.nTime, tempos.Us(e.ticks[k])) << i << "/" << k;
            joined += timed.strText.substr(line.nText + s.nStart, next - s.nStart);
        }
        if (line.nCount > 0) {
            EXPECT_EQ(joined, e.text) << i;
        }
        EXPECT_EQ(line.nStart, e.nStart) << i;
        EXPECT_EQ(line.nEnd, e.nEnd) << i;
    }
}

TEST(SongText, DecodedSyllablesAreTheDecodedLine)
{
    const std::string file = Song("r\xE8");
    CSongText text;
    Scan(file, text);
    CSongDecoder decoder;
    ASSERT_TRUE(decoder.SetFromCode("windows-1252"));
    decoder.BeginSong(text.Bytes().data(), text.Bytes().size());
    std::string out;
    text.MakeText(&decoder, out);
    EXPECT_EQ(out.substr(0, out.find('\r')), "Volar\xC3\xA8");
    CSmfTiming timing;
    ASSERT_TRUE(text.TimeLines(Data(file), file.size(), timing));
    TimedLyrics timed;
    text.MakeTimedLyrics(Data(file), timing, &decoder, "song.kar", timed);
    const TimedLine& line = timed.lines[0];
    EXPECT_EQ(timed.strText.substr(line.nText, line.nLen), "Volar\xC3\xA8");
    ASSERT_EQ(line.nCount, 3u);
    EXPECT_EQ(timed.syllables[line.nFirst + 2].nStart, 4u);
}

// Syllables after characters that decode to more bytes than they had: a code
// of one byte a character maps them by the lengths of its characters, any
// other by decoding; both find the same starts.
TEST(SongText, SyllablesAfterWiderCharactersKeepTheirStarts)
{
    struct CodeCase {
        const char* code;
        bool bByteWise;
    };
    // Windows decodes every code through the system, one byte a character or not.
#if defined(_WIN32)
    const bool bTable = false;
#else
    const bool bTable = true;
#endif
    const CodeCase cases[] = {{"windows-1252", bTable}, {"CP1258", false}};
    File f(Header(0, 1, kPpqn));
    f.Add(AtTicks().Lyric(96, "Cit").Lyric(144, "t\xE0 ").Lyric(192, "\xE8").Lyric(240, " blu\r").Done());
    const std::string file = f.Bytes();
    for (const CodeCase& c : cases) {
        CSongText text;
        Scan(file, text);
        CSongDecoder decoder;
        ASSERT_TRUE(decoder.SetFromCode(c.code)) << c.code;
        decoder.BeginSong(text.Bytes().data(), text.Bytes().size());
        ASSERT_EQ(!!decoder.IsByteWise(), c.bByteWise) << c.code;
        CSmfTiming timing;
        ASSERT_TRUE(text.TimeLines(Data(file), file.size(), timing));
        TimedLyrics timed;
        text.MakeTimedLyrics(Data(file), timing, &decoder, "song.kar", timed);
        const TimedLine& line = timed.lines[0];
        const std::vector<std::string> expected = {"Cit", "t\xC3\xA0 ", "\xC3\xA8", " blu"};
        ASSERT_EQ(line.nCount, expected.size()) << c.code;
        for (size_t k = 0; k < line.nCount; k++) {
            size_t start = timed.syllables[line.nFirst + k].nStart;
            size_t next = k + 1 < line.nCount ? timed.syllables[line.nFirst + k + 1].nStart : line.nLen;
            EXPECT_EQ(timed.strText.substr(line.nText + start, next - start), expected[k]) << c.code << " " << k;
        }
    }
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
        {"a header alone", "MThd" + std::string("\0\xFF\x05\x06Hello\r", 10), false},
    };
    for (const TimesCase& c : cases) {
        CSongText text;
        Scan(c.file, text);
        CSmfTiming timing;
        EXPECT_EQ(!!text.TimeLines(Data(c.file), c.file.size(), timing), c.bTimes) << c.name;
    }
}

TEST(SongText, ClearedForTheNextSong)
{
    CSongText text;
    Scan(Song(), text);
    Scan("MThd" + std::string("\0\xFF\x05\x04" "due\r", 8), text);
    std::string out;
    text.MakeText(nullptr, out);
    EXPECT_EQ(out, "due\r\n");
}

}  // namespace
