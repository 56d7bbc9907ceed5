// The lines of a CD+G screen (see cdg_layout.h).
#include "forms/cdg_layout.h"

#include <algorithm>

#include "forms/ass_format.h"
#include "forms/cdg_font.h"
#include "forms/lrc_format.h"
#include "midi/utf8.h"

namespace {

const int kTextLeft = kCdgTileWidth;   // the border's width
const uint32_t kSpace = 0x20;
const uint32_t kReplacement = 0xFFFD;

// A text's letters, each with its first byte, or with its syllable (its
// index in the line).
struct Letters {
    std::vector<uint32_t> codes;
    std::vector<size_t> syllables;
};

Letters DecodeText(const unsigned char* text, size_t n)
{
    Letters letters;
    for (size_t i = 0; i < n;) {
        const size_t len = Utf8CharLength(text + i, n - i);
        letters.codes.push_back(len ? Utf8CodePoint(text + i, len) : kReplacement);
        letters.syllables.push_back(i);
        i += len ? len : 1;
    }
    return letters;
}

Letters Decode(const TimedLyrics& song, const TimedLine& line)
{
    Letters letters =
        DecodeText(reinterpret_cast<const unsigned char*>(song.strText.data()) + line.nText, line.nLen);
    size_t syllable = 0;
    for (size_t& at : letters.syllables) {
        while (syllable + 1 < line.nCount && song.syllables[line.nFirst + syllable + 1].nStart <= at)
            syllable++;
        at = syllable;
    }
    return letters;
}

bool IsBlank(uint32_t c)
{
    const CdgTileRows& rows = CdgGlyphRows(c);
    return std::all_of(std::begin(rows), std::end(rows), [](unsigned char r) { return r == 0; });
}

// Where the line of letters [from, to) breaks: after the last space that
// lets it fit, else before the last syllable that begins where it fits, else
// after its last letter that fits.
size_t BreakAt(const Letters& letters, size_t from, size_t to)
{
    const size_t most = from + kCdgLineLetters;
    if (to <= most)
        return to;
    for (size_t i = most; i > from; i--)
        if (letters.codes[i - 1] == kSpace)
            return i;
    for (size_t i = most; i > from; i--)
        if (letters.syllables[i] != letters.syllables[i - 1])
            return i;
    return most;
}

// ORs the glyph of a letter whose first pixel is at column `x` into `tiles`,
// sorted by column.
void AddGlyph(std::vector<CdgTile>& tiles, int x, uint32_t c)
{
    const CdgTileRows& glyph = CdgGlyphRows(c);
    const int column = x / kCdgTileWidth;
    const int shift = x % kCdgTileWidth;
    for (int part = 0; part < (shift ? 2 : 1); part++) {
        CdgTile tile = {column + part, {}};
        bool bAny = false;
        for (int y = 0; y < kCdgTileHeight; y++) {
            const int bits = part == 0 ? glyph[y] >> shift : (glyph[y] << (kCdgTileWidth - shift)) & 0x3F;
            tile.rows[y] = static_cast<unsigned char>(bits);
            bAny = bAny || bits;
        }
        if (!bAny)
            continue;
        if (tiles.empty() || tiles.back().nColumn != tile.nColumn) {
            tiles.push_back(tile);
        } else {
            for (int y = 0; y < kCdgTileHeight; y++)
                tiles.back().rows[y] |= tile.rows[y];
        }
    }
}

// A title line at `row`: the text's first kCdgLineLetters letters, centred.
CdgScreenLine TitleLine(const std::string& text, int row, bool bSungColour, int64_t clear)
{
    Letters letters = DecodeText(reinterpret_cast<const unsigned char*>(text.data()), text.size());
    const int n = static_cast<int>(std::min<size_t>(letters.codes.size(), kCdgLineLetters));
    CdgScreenLine title = {};
    title.nRow = row;
    title.nWidth = n * kCdgTileWidth;
    title.nX = kTextLeft + (kCdgLineLetters * kCdgTileWidth - title.nWidth) / 2;
    for (int i = 0; i < n; i++)
        AddGlyph(title.tiles, title.nX + i * kCdgTileWidth, letters.codes[static_cast<size_t>(i)]);
    title.nStart = title.nEnd = title.nClear = clear;
    title.nBefore = -1;
    title.bSungColour = bSungColour;
    return title;
}

}  // namespace

CdgScreen LayOutCdgScreen(const TimedLyrics& song, int64_t offset, const std::vector<int>& singers)
{
    CdgScreen screen;
    for (const TimedLine& line : song.lines) {
        if (line.nCount == 0 || ShiftTime(line.nEnd, offset) > kCdgMaxTime)
            continue;
        const Letters letters = Decode(song, line);
        // The line's syllables with pixels, by their index in the line.
        std::vector<int> syllableOf(line.nCount, -1);
        for (size_t from = 0; from < letters.codes.size();) {
            const size_t to = BreakAt(letters, from, letters.codes.size());
            // Spaces at either end are not centred.
            size_t first = from, last = to;
            while (first < last && letters.codes[first] == kSpace)
                first++;
            while (last > first && letters.codes[last - 1] == kSpace)
                last--;
            from = to;
            CdgScreenLine shown = {};
            const int nLetters = static_cast<int>(last - first);
            shown.nWidth = nLetters * kCdgTileWidth;
            shown.nX = kTextLeft + (kCdgLineLetters * kCdgTileWidth - shown.nWidth) / 2;
            const int index = static_cast<int>(screen.lines.size());
            for (size_t i = first; i < last; i++) {
                const int x = shown.nX + static_cast<int>(i - first) * kCdgTileWidth;
                AddGlyph(shown.tiles, x, letters.codes[i]);
                if (IsBlank(letters.codes[i]))
                    continue;
                const size_t k = letters.syllables[i];
                if (syllableOf[k] < 0) {
                    syllableOf[k] = static_cast<int>(screen.syllables.size());
                    const size_t s = line.nFirst + k;
                    screen.syllables.push_back(
                        {ShiftTime(song.syllables[s].nTime, offset), s < singers.size() ? singers[s] : 0, {}});
                }
                std::vector<CdgPiece>& pieces = screen.syllables[static_cast<size_t>(syllableOf[k])].pieces;
                if (pieces.empty() || pieces.back().nLine != index)
                    pieces.push_back({index, x, 0, {}});
                pieces.back().nWidth = x + kCdgTileWidth - pieces.back().nX;
                AddGlyph(pieces.back().tiles, x, letters.codes[i]);
            }
            if (shown.tiles.empty())
                continue;
            // A line broken in two: its first part is sung once its last
            // syllable is.
            shown.nStart = ShiftTime(song.syllables[line.nFirst + letters.syllables[first]].nTime, offset);
            const int64_t end = from < letters.codes.size() ? song.syllables[line.nFirst + letters.syllables[last - 1]].nEnd
                                                            : line.nEnd;
            shown.nEnd = std::max(shown.nStart, ShiftTime(end, offset));
            screen.lines.push_back(shown);
        }
    }
    // Each slot takes the next line once its own has been sung.
    for (size_t i = 0; i < screen.lines.size(); i++) {
        CdgScreenLine& line = screen.lines[i];
        line.nRow = kCdgSlotRows[i % kCdgSlots];
        line.nBefore = i >= kCdgSlots ? static_cast<int>(i - kCdgSlots) : -1;
        const int64_t free = line.nBefore >= 0 ? screen.lines[static_cast<size_t>(line.nBefore)].nEnd : 0;
        line.nShow = std::max(free, line.nStart - kMaxLeadIn);
        line.nClear = -1;
        if (line.nBefore >= 0) {
            CdgScreenLine& before = screen.lines[static_cast<size_t>(line.nBefore)];
            if (line.nShow > before.nEnd + kCdgHold)
                before.nClear = before.nEnd + kCdgHold;
        }
    }
    for (size_t i = screen.lines.size() >= kCdgSlots ? screen.lines.size() - kCdgSlots : 0; i < screen.lines.size(); i++)
        screen.lines[i].nClear = screen.lines[i].nEnd + kCdgHold;
    // The title and the artist, as the song begins, until its first line
    // comes up.
    if (!screen.lines.empty() && screen.lines[0].nShow >= kCdgMinTitle) {
        for (int i = 0; i < 2; i++) {
            CdgScreenLine title = TitleLine(i ? song.strArtist : song.strTitle, kCdgTitleRows[i], i == 0,
                                            screen.lines[0].nShow);
            if (!title.tiles.empty())
                screen.titles.push_back(title);
        }
    }
    return screen;
}
