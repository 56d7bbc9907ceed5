// Glyph look-up in the CD+G font (see cdg_font.h).
#include "forms/cdg_font.h"

#include <algorithm>
#include <iterator>

#include "forms/cdg_font_table.h"

namespace {

const CdgGlyph* Find(uint32_t c)
{
    // Binary search, so kCdgGlyphs must stay sorted by ascending nCode; it lands on the first code
    // not below `c`, which may be a higher one.
    const CdgGlyph* g = std::lower_bound(std::begin(kCdgGlyphs), std::end(kCdgGlyphs), c,
                                         [](const CdgGlyph& glyph, uint32_t code) { return glyph.nCode < code; });
    return g != std::end(kCdgGlyphs) && g->nCode == c ? g : nullptr;
}

const CdgTileRows kBlank = {};

}  // namespace

const CdgTileRows& CdgGlyphRows(uint32_t c)
{
    if (c < 0x20 || (c >= 0x7F && c < 0xA0))
        return kBlank;
    if (const CdgGlyph* g = Find(c))
        return g->rows;
    // Looked up once, at the first missing glyph, then kept; the table must hold an entry for
    // U+FFFD.
    static const CdgGlyph* const s_replacement = Find(0xFFFD);
    return s_replacement->rows;
}
