// The glyphs CD+G screens draw their words with, one a tile (6x12 pixels),
// from the table that scripts/cdg-font-table writes (cdg_font_table.h: the
// X11 misc-fixed 6x12 font, in the public domain).
#pragma once

#include <cstdint>

#include "forms/cdg_packets.h"

// The glyph of code point `c`; U+FFFD's for one the font lacks, and blank
// rows for a control character.
const CdgTileRows& CdgGlyphRows(uint32_t c);
