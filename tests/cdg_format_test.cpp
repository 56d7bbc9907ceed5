// CD+G graphics: the packets' bytes, the font, the screen's lines, and the
// timing read back through a small decoder (cdg_screen.h): every syllable
// unsung before its packet and in its singer's colour from it on, late but
// never early in a song faster than the packets, each tile of a line drawn
// once as it changes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <ostream>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "forms/cdg_font.h"
#include "forms/cdg_format.h"
#include "tests/case_name.h"
#include "tests/cdg_screen.h"
#include "tests/cdg_songs.h"

namespace {

const unsigned char* Packet(const std::string& cdg, size_t n)
{
    return reinterpret_cast<const unsigned char*>(cdg.data()) + n * kCdgPacketSize;
}

int Rgb(const CdgColour& c)
{
    return c.r << 8 | c.g << 4 | c.b;
}

enum State { kBlank, kUnsung, kSung, kMixed };

// The colours shown in a syllable's letters, the background aside.
State StateOf(const CCdgScreen& screen, const CdgScreen& layout, const CdgSyllable& s)
{
    const int background = Rgb(kCdgBackgroundColour);
    int seen = -1;
    for (const CdgPiece& piece : s.pieces)
        for (int y = 0; y < kCdgTileHeight; y++)
            for (int x = piece.nX; x < piece.nX + piece.nWidth; x++) {
                const int shown = screen.Shown(x, layout.lines[static_cast<size_t>(piece.nLine)].nRow * kCdgTileHeight + y);
                if (shown == background || shown == seen)
                    continue;
                if (seen >= 0)
                    return kMixed;
                seen = shown;
            }
    if (seen < 0)
        return kBlank;
    return seen == Rgb(kCdgUnsungColour) ? kUnsung : seen == Rgb(CdgSungColour(s.nSinger)) ? kSung : kMixed;
}

struct Encoded {
    std::string cdg;
    CdgSummary summary;
    CdgScreen layout;
};

Encoded Encode(const cdg_songs::Case& c, int64_t length = 0)
{
    Encoded e;
    CdgOptions options;
    options.singers = c.singers;
    options.nLength = length;
    e.summary = WriteCdg(c.song, options, e.cdg);
    e.layout = LayOutCdgScreen(c.song, 0, c.singers);
    return e;
}

// Each syllable's first packet in its sung colour after its line came up
// over the line before it; -1 for one never sung. Only the `ahead` after the
// last that changed, in the song's order, are looked at, at each packet that
// draws: all of them, for a song whose times are out of order.
std::vector<int64_t> ChangePackets(const Encoded& e, size_t ahead = 64)
{
    const std::vector<CdgSyllable>& syllables = e.layout.syllables;
    std::map<int, std::vector<size_t>> onLine;
    for (size_t i = 0; i < syllables.size(); i++)
        for (const CdgPiece& piece : syllables[i].pieces)
            onLine[piece.nLine].push_back(i);
    std::vector<int64_t> changed(syllables.size(), -1);
    std::vector<bool> drawn(syllables.size(), false);
    CCdgScreen screen;
    size_t first = 0;   // the first not yet changed
    for (size_t n = 0; n < e.cdg.size() / kCdgPacketSize; n++) {
        if (Packet(e.cdg, n)[0] == 0)
            continue;
        screen.Play(Packet(e.cdg, n));
        for (size_t i = first; i < syllables.size() && i - first < ahead; i++) {
            if (changed[i] >= 0)
                continue;
            const State state = StateOf(screen, e.layout, syllables[i]);
            if (!drawn[i]) {
                const int before = e.layout.lines[static_cast<size_t>(syllables[i].pieces[0].nLine)].nBefore;
                drawn[i] = state == kUnsung
                           && (before < 0 || std::all_of(onLine[before].begin(), onLine[before].end(),
                                                         [&](size_t j) { return changed[j] >= 0; }));
            } else if (state == kSung) {
                changed[i] = static_cast<int64_t>(n);
            }
        }
        while (first < syllables.size() && changed[first] >= 0)
            first++;
    }
    return changed;
}

TEST(CdgPackets, BytesAreTheFormats)
{
    unsigned char p[kCdgPacketSize];
    const CdgColour colours[8] = {{15, 0, 0}, {0, 15, 0}, {0, 0, 15}, {1, 2, 3}, {}, {}, {}, {15, 15, 15}};
    PutCdgColours(p, true, colours);
    const unsigned char high[kCdgPacketSize] = {9,    31,   0, 0, 0x3C, 0x00, 0x03, 0x30, 0x00, 0x0F, 0x04, 0x23,
                                                0,    0,    0, 0, 0,    0,    0x3F, 0x3F, 0,    0,    0,    0};
    EXPECT_EQ(std::memcmp(p, high, kCdgPacketSize), 0);
    const CdgTileRows rows = {0x3F, 0x21, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x20};
    PutCdgTileBlock(p, true, 1, 9, 17, 49, rows);
    const unsigned char tile[kCdgPacketSize] = {9, 38, 0, 0, 1, 9, 17, 49, 0x3F, 0x21, 0, 0,
                                                0, 0,  0, 0, 0, 0, 0,  0x20, 0, 0, 0, 0};
    EXPECT_EQ(std::memcmp(p, tile, kCdgPacketSize), 0);
    PutCdgMemoryPreset(p, 3);
    EXPECT_EQ(p[0], 9);
    EXPECT_EQ(p[1], kCdgMemoryPreset);
    EXPECT_EQ(p[4], 3);
    PutCdgEmpty(p);
    EXPECT_TRUE(std::all_of(p, p + kCdgPacketSize, [](unsigned char b) { return b == 0; }));
}

TEST(CdgFont, HasAccentedGreekAndCyrillicLettersAndStandsInForTheRest)
{
    const auto same = [](uint32_t a, uint32_t b) {
        return std::memcmp(CdgGlyphRows(a), CdgGlyphRows(b), sizeof(CdgTileRows)) == 0;
    };
    const auto blank = [](uint32_t c) {
        const CdgTileRows& rows = CdgGlyphRows(c);
        return std::all_of(std::begin(rows), std::end(rows), [](unsigned char r) { return r == 0; });
    };
    for (uint32_t c : {0x41u, 0xE9u, 0x142u, 0x3BBu, 0x416u, 0x5D0u, 0x1E0Cu, 0x20ACu}) {
        SCOPED_TRACE(c);
        EXPECT_FALSE(blank(c));
        EXPECT_FALSE(same(c, 0xFFFD));
    }
    EXPECT_FALSE(same(0x65, 0xE9)) << "e and e acute";
    EXPECT_TRUE(same(0x4E2D, 0xFFFD)) << "a letter the font lacks";
    EXPECT_TRUE(blank(0x20));
    EXPECT_TRUE(blank(0x09));
}

TEST(CdgLayout, WideLinesBreakAtASpaceElseASyllableAndEveryLineIsCentred)
{
    const CdgScreen screen = LayOutCdgScreen(cdg_songs::Wide().song, 0, {});
    ASSERT_EQ(screen.lines.size(), 4u);
    // 72 letters, "trala " twelve times, broken after the eighth space,
    // each line without its last; then a word of 60, broken after 48.
    const int widths[4] = {47, 23, 48, 12};
    for (size_t i = 0; i < screen.lines.size(); i++) {
        SCOPED_TRACE(i);
        const CdgScreenLine& line = screen.lines[i];
        EXPECT_EQ(line.nWidth, widths[i] * kCdgTileWidth);
        EXPECT_EQ(line.nX, kCdgTileWidth + (kCdgLineLetters * kCdgTileWidth - line.nWidth) / 2);
        EXPECT_EQ(line.nRow, kCdgSlotRows[i]);
        EXPECT_GE(line.tiles.front().nColumn, 1);
        EXPECT_LE(line.tiles.back().nColumn, kCdgColumns - 2);
    }
    EXPECT_EQ(screen.syllables.size(), 24u + 30u);
    for (const CdgSyllable& s : screen.syllables)
        EXPECT_EQ(s.pieces.size(), 1u);
}

TEST(CdgLayout, ASyllableWiderThanTheScreenGoesOnTwoLines)
{
    const CdgScreen screen = LayOutCdgScreen(timed::Song({{{std::string(60, 'o'), "x"}, {100, 200}, 300}}), 0, {});
    ASSERT_EQ(screen.lines.size(), 2u);
    ASSERT_EQ(screen.syllables.size(), 2u);
    EXPECT_EQ(screen.syllables[0].pieces.size(), 2u);
    EXPECT_EQ(screen.syllables[0].pieces[0].nWidth, kCdgLineLetters * kCdgTileWidth);
}

// A letter that begins halfway into a tile: an odd line is centred so.
TEST(CdgLayout, SyllablesShareTilesWhereALineIsCentredBetweenThem)
{
    const CdgScreen screen = LayOutCdgScreen(timed::Song({{{"ab", "c"}, {100, 200}, 300}}), 0, {});
    ASSERT_EQ(screen.syllables.size(), 2u);
    const CdgPiece& first = screen.syllables[0].pieces[0];
    const CdgPiece& second = screen.syllables[1].pieces[0];
    EXPECT_NE(first.nX % kCdgTileWidth, 0);
    EXPECT_EQ(first.tiles.back().nColumn, second.tiles.front().nColumn);
}

// The title and the artist, centred on rows of their own, from the start
// until the first line comes up; none where that leaves no time for them.
TEST(CdgLayout, TitleAndArtistShowUntilTheFirstLineComesUp)
{
    const cdg_songs::Case c = cdg_songs::Ordinary();
    const CdgScreen screen = LayOutCdgScreen(c.song, 0, c.singers);
    ASSERT_EQ(screen.titles.size(), 2u);
    for (int i = 0; i < 2; i++) {
        const CdgScreenLine& title = screen.titles[static_cast<size_t>(i)];
        EXPECT_EQ(title.nRow, kCdgTitleRows[i]);
        EXPECT_EQ(title.nWidth, 6 * kCdgTileWidth);   // "Volare", "Tester"
        EXPECT_EQ(title.nShow, 0);
        EXPECT_EQ(title.nClear, screen.lines[0].nShow);
        EXPECT_TRUE(std::none_of(std::begin(kCdgSlotRows), std::end(kCdgSlotRows),
                                 [&](int row) { return row == title.nRow; }));
    }
    EXPECT_TRUE(screen.titles[0].bSungColour);
    EXPECT_FALSE(screen.titles[1].bSungColour);
    TimedLyrics early = c.song;
    for (TimedSyllable& s : early.syllables)
        s.nTime -= 6000000;
    early.lines[0].nStart -= 6000000;
    EXPECT_TRUE(LayOutCdgScreen(early, 0, {}).titles.empty()) << "a song that starts at once";
    EXPECT_TRUE(LayOutCdgScreen(cdg_songs::Fast().song, 3000000, {}).titles.empty()) << "a song without names";
}

struct TimingCase {
    const char* name;
    cdg_songs::Case song;

    friend void PrintTo(const TimingCase& c, std::ostream* os) { *os << c.name; }
};

class CdgTiming : public ::testing::TestWithParam<TimingCase> {};

// Every packet is a graphics one the format has, or an empty one; its
// tiles inside the border.
TEST_P(CdgTiming, PacketsAreWellFormed)
{
    const Encoded e = Encode(GetParam().song);
    ASSERT_EQ(e.cdg.size() % kCdgPacketSize, 0u);
    ASSERT_EQ(e.cdg.size() / kCdgPacketSize, e.summary.nPackets);
    ASSERT_GE(e.summary.nPackets, 4u);
    EXPECT_EQ(Packet(e.cdg, 0)[1], kCdgMemoryPreset);
    EXPECT_EQ(Packet(e.cdg, 1)[1], kCdgBorderPreset);
    EXPECT_EQ(Packet(e.cdg, 2)[1], kCdgLoadColoursLow);
    EXPECT_EQ(Packet(e.cdg, 3)[1], kCdgLoadColoursHigh);
    const std::set<int> instructions = {kCdgMemoryPreset,   kCdgBorderPreset,    kCdgTileBlock,
                                        kCdgLoadColoursLow, kCdgLoadColoursHigh, kCdgTileBlockXor};
    for (size_t n = 0; n < e.summary.nPackets; n++) {
        const unsigned char* p = Packet(e.cdg, n);
        SCOPED_TRACE(n);
        if (p[0] == 0) {
            ASSERT_TRUE(std::all_of(p, p + kCdgPacketSize, [](unsigned char b) { return b == 0; }));
            continue;
        }
        ASSERT_EQ(p[0], kCdgCommand);
        ASSERT_EQ(instructions.count(p[1]), 1u);
        ASSERT_TRUE(std::all_of(p + 4, p + 20, [](unsigned char b) { return b <= 0x3F; }));
        ASSERT_TRUE(p[2] == 0 && p[3] == 0 && p[20] == 0 && p[21] == 0 && p[22] == 0 && p[23] == 0);
        if (p[1] == kCdgTileBlock || p[1] == kCdgTileBlockXor) {
            ASSERT_GE(p[6], 1);
            ASSERT_LE(p[6], kCdgRows - 2);
            ASSERT_GE(p[7], 1);
            ASSERT_LE(p[7], kCdgColumns - 2);
        }
    }
}

// Unsung in the packet before its time, sung from the packet of its time
// (two singers' at once too); in a song faster than the packets, late but
// never early, in order.
TEST_P(CdgTiming, EachSyllableChangesAtItsPacket)
{
    const cdg_songs::Case& c = GetParam().song;
    const Encoded e = Encode(c);
    const std::vector<int64_t> changed = ChangePackets(e);
    size_t late = 0;
    int64_t last = 0;
    for (size_t i = 0; i < changed.size(); i++) {
        SCOPED_TRACE(i);
        const int64_t due = CdgPacketOf(e.layout.syllables[i].nTime);
        ASSERT_GE(changed[i], 0) << "never sung";
        if (c.bLate) {
            EXPECT_GE(changed[i], due);
            EXPECT_GE(changed[i], last);
            late += changed[i] > due;
        } else {
            ASSERT_EQ(changed[i], due);
        }
        last = changed[i];
    }
    EXPECT_EQ(e.summary.nLate, late);
    if (c.bLate) {
        EXPECT_GT(late, 0u);
    }
}

// A line's tiles are each drawn once as it comes up, never cleared first.
TEST_P(CdgTiming, ALineIsDrawnWithoutFlicker)
{
    const Encoded e = Encode(GetParam().song);
    std::map<std::pair<int, int>, size_t> lastDrawn;
    for (size_t n = 0; n < e.summary.nPackets; n++) {
        const unsigned char* p = Packet(e.cdg, n);
        if (p[0] != kCdgCommand || p[1] != kCdgTileBlock)
            continue;
        const auto tile = std::make_pair(p[6] & 0x1F, p[7] & 0x3F);
        if (lastDrawn.count(tile)) {
            EXPECT_GT(n - lastDrawn[tile], static_cast<size_t>(kCdgPacketsPerSecond / 2)) << "tile drawn twice at " << n;
        }
        lastDrawn[tile] = n;
    }
}

INSTANTIATE_TEST_SUITE_P(Songs, CdgTiming,
                         ::testing::Values(TimingCase{"ordinary", cdg_songs::Ordinary()},
                                           TimingCase{"duet", cdg_songs::Duet()},
                                           TimingCase{"singers", cdg_songs::Singers()}, TimingCase{"wide", cdg_songs::Wide()}, TimingCase{"fast", cdg_songs::Fast()},
                                           TimingCase{"many", cdg_songs::Many(300)},
                                           TimingCase{"empty", cdg_songs::Empty()}),
                         CaseName());

TEST(CdgFormat, LastsAsLongAsItsTrackAndMovesByTheOffset)
{
    const cdg_songs::Case c = cdg_songs::Ordinary();
    EXPECT_EQ(Encode(cdg_songs::Empty(), 60000000).summary.nPackets, 60u * kCdgPacketsPerSecond);
    CdgOptions options;
    options.nOffset = 500000;
    std::string moved;
    WriteCdg(c.song, options, moved);
    const CdgScreen layout = LayOutCdgScreen(c.song, options.nOffset, {});
    EXPECT_EQ(layout.syllables[0].nTime, c.song.syllables[0].nTime + options.nOffset);
    EXPECT_GT(moved.size(), Encode(c).cdg.size());
}

// A syllable timed ten hours in, as a broken file may have it, does not make
// a file of ten hours.
TEST(CdgFormat, NoFileIsLongerThanAnHour)
{
    const TimedLyrics song = timed::Song({{{"la"}, {100}, 200}, {{"ter"}, {3600000}, 3600100}});
    const Encoded e = Encode({"late", song, {}, false}, 20 * kCdgMaxTime);
    EXPECT_EQ(e.layout.lines.size(), 1u);
    EXPECT_LE(e.summary.nPackets, static_cast<size_t>(CdgPacketOf(kCdgMaxTime + kCdgHold)) + 1);
}

// Songs of random bytes and times, in any order, overlapping, repeated, with
// singers of any number: each file ends, every syllable changes once, and
// never before its time.
TEST(CdgFormat, HostileSongsEndWithEverySyllableSung)
{
    std::mt19937 random(20270104);
    for (int round = 0; round < 30; round++) {
        SCOPED_TRACE(round);
        TimedLyrics song;
        std::vector<int> singers;
        const int lines = static_cast<int>(random() % 10);
        for (int l = 0; l < lines; l++) {
            TimedLine line = {song.strText.size(), 0, song.syllables.size(), 0, 0, 0};
            const int count = static_cast<int>(random() % 25);
            for (int k = 0; k < count; k++) {
                const int64_t time = static_cast<int64_t>(random() % 20000) * 1000;
                song.syllables.push_back({song.strText.size() - line.nText, time, time + 100000, 0, 0});
                for (int b = static_cast<int>(random() % 4); b >= 0; b--)
                    song.strText += static_cast<char>(random() % 3 ? 'a' + random() % 26 : random() % 256);
                singers.push_back(static_cast<int>(random() % 20) - 10);
            }
            line.nLen = song.strText.size() - line.nText;
            line.nCount = static_cast<size_t>(count);
            line.nStart = count ? song.syllables[line.nFirst].nTime : 0;
            line.nEnd = count ? song.syllables.back().nEnd : 0;
            song.lines.push_back(line);
        }
        const Encoded e = Encode({"hostile", song, singers, true});
        ASSERT_EQ(e.cdg.size(), e.summary.nPackets * kCdgPacketSize);
        const std::vector<int64_t> changed = ChangePackets(e, e.layout.syllables.size());
        for (size_t i = 0; i < changed.size(); i++)
            EXPECT_GE(changed[i], CdgPacketOf(e.layout.syllables[i].nTime)) << i;
    }
}

TEST(CdgFormat, TenThousandSyllablesAreAllOnTime)
{
    const Encoded e = Encode(cdg_songs::Many(10000));
    EXPECT_EQ(e.layout.syllables.size(), 10000u);
    EXPECT_EQ(e.summary.nLate, 0u);
}

}  // namespace
