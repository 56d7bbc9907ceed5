// The packets of a .cdg file (see cdg_packets.h).
#include "forms/cdg_packets.h"

#include <cstring>

namespace {

const size_t kData = 4;   // the data's first byte in a packet

unsigned char* Start(unsigned char* p, CdgInstruction instruction)
{
    std::memset(p, 0, kCdgPacketSize);
    p[0] = kCdgCommand;
    p[1] = instruction;
    return p + kData;
}

}  // namespace

unsigned char* PutCdgEmpty(unsigned char* p)
{
    std::memset(p, 0, kCdgPacketSize);
    return p + kCdgPacketSize;
}

unsigned char* PutCdgMemoryPreset(unsigned char* p, int colour)
{
    // The repeat count (data 1) stays 0: a file's packets arrive whole, and
    // a disc's repeats are there for players that lose some.
    Start(p, kCdgMemoryPreset)[0] = static_cast<unsigned char>(colour & 0x0F);
    return p + kCdgPacketSize;
}

unsigned char* PutCdgBorderPreset(unsigned char* p, int colour)
{
    Start(p, kCdgBorderPreset)[0] = static_cast<unsigned char>(colour & 0x0F);
    return p + kCdgPacketSize;
}

unsigned char* PutCdgTileBlock(unsigned char* p, bool bXor, int colour0, int colour1, int row, int column,
                               const CdgTileRows& rows)
{
    unsigned char* data = Start(p, bXor ? kCdgTileBlockXor : kCdgTileBlock);
    data[0] = static_cast<unsigned char>(colour0 & 0x0F);
    data[1] = static_cast<unsigned char>(colour1 & 0x0F);
    data[2] = static_cast<unsigned char>(row & 0x1F);
    data[3] = static_cast<unsigned char>(column & 0x3F);
    for (int y = 0; y < kCdgTileHeight; y++)
        data[4 + y] = rows[y] & 0x3F;
    return p + kCdgPacketSize;
}

unsigned char* PutCdgColours(unsigned char* p, bool bHigh, const CdgColour* colours)
{
    unsigned char* data = Start(p, bHigh ? kCdgLoadColoursHigh : kCdgLoadColoursLow);
    // Two bytes a colour, six bits each: red and the green's high two bits,
    // then the green's low two bits and blue.
    for (int i = 0; i < 8; i++) {
        const CdgColour& c = colours[i];
        data[2 * i] = static_cast<unsigned char>(((c.r & 0x0F) << 2) | ((c.g & 0x0F) >> 2));
        data[2 * i + 1] = static_cast<unsigned char>(((c.g & 0x03) << 4) | (c.b & 0x0F));
    }
    return p + kCdgPacketSize;
}
