// CD+G's own units: the 24-byte packets of a .cdg file, 300 a second, and
// the instructions this program draws with on the 300x216 screen of 6x12
// tiles and its table of 16 colours.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

const int kCdgPacketsPerSecond = 300;
const size_t kCdgPacketSize = 24;
const int kCdgTileWidth = 6;
const int kCdgTileHeight = 12;
const int kCdgColumns = 50;   // 300 pixels
const int kCdgRows = 18;      // 216 pixels
const int kCdgColours = 16;

// A packet: its command, its instruction, two bytes of parity, 16 of data and
// four of parity. Files carry no parity (players ignore it): those bytes are 0.
const unsigned char kCdgCommand = 0x09;
enum CdgInstruction : unsigned char {
    kCdgMemoryPreset = 1,
    kCdgBorderPreset = 2,
    kCdgTileBlock = 6,
    kCdgLoadColoursLow = 30,    // colours 0 to 7
    kCdgLoadColoursHigh = 31,   // colours 8 to 15
    kCdgTileBlockXor = 38,
};

// A colour of the table, 4 bits a component (0 to 15).
struct CdgColour {
    unsigned char r, g, b;
};

// A tile's pixels: 12 rows of 6 bits, the leftmost pixel in bit 5.
using CdgTileRows = unsigned char[kCdgTileHeight];

// Each writes one packet at `p` (kCdgPacketSize bytes) and returns its end.
unsigned char* PutCdgEmpty(unsigned char* p);
// Every pixel of the screen and the border in `colour`.
unsigned char* PutCdgMemoryPreset(unsigned char* p, int colour);
unsigned char* PutCdgBorderPreset(unsigned char* p, int colour);
// The tile at `row`, `column`: each pixel `colour1` where its bit is set and
// `colour0` where not; with bXor, those colours' numbers XORed with the
// tile's own.
unsigned char* PutCdgTileBlock(unsigned char* p, bool bXor, int colour0, int colour1, int row, int column,
                               const CdgTileRows& rows);
// Colours 0 to 7 (bHigh false) or 8 to 15 of the table.
unsigned char* PutCdgColours(unsigned char* p, bool bHigh, const CdgColour* colours);
