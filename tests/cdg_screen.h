// A small CD+G decoder for the tests: the screen's colour numbers and its
// colour table after each packet, and what each packet drew.
#pragma once

#include <array>
#include <cstddef>
#include <string>

#include "forms/cdg_packets.h"

// Replays CD+G packets one at a time into two pieces of state, a colour number for each pixel and
// a table of colours. Play changes either the pixels or the table, and Shown joins them only when
// asked, so loading colours also recolours what is already drawn. Packets must be played in stream
// order, as an XOR tile depends on the pixels beneath it.
class CCdgScreen {
public:
    static const int kWidth = kCdgColumns * kCdgTileWidth;
    static const int kHeight = kCdgRows * kCdgTileHeight;

    // Plays the packet at `p` onto the screen.
    void Play(const unsigned char* p)
    {
        if ((p[0] & 0x3F) != kCdgCommand)
            return;
        const unsigned char* data = p + 4;
        switch (p[1] & 0x3F) {
        case kCdgMemoryPreset:
            m_pixels.fill(static_cast<unsigned char>(data[0] & 0x0F));
            break;
        case kCdgLoadColoursLow:
        case kCdgLoadColoursHigh:
            for (int i = 0; i < 8; i++) {
                const int at = ((p[1] & 0x3F) == kCdgLoadColoursHigh ? 8 : 0) + i;
                // Six bits of each byte count, laid out as RRRRGG and GGBBBB, so green is split:
                // 2A 15 gives red 10, green 8 + 1 = 9 and blue 5, which Shown returns as 0xA95.
                m_colours[at] = {static_cast<unsigned char>((data[2 * i] >> 2) & 0x0F),
                                 static_cast<unsigned char>(((data[2 * i] & 3) << 2) | ((data[2 * i + 1] >> 4) & 3)),
                                 static_cast<unsigned char>(data[2 * i + 1] & 0x0F)};
            }
            break;
        case kCdgTileBlock:
        case kCdgTileBlockXor:
            for (int y = 0; y < kCdgTileHeight; y++)
                for (int x = 0; x < kCdgTileWidth; x++) {
                    unsigned char& pixel =
                        m_pixels[static_cast<size_t>(((data[2] & 0x1F) * kCdgTileHeight + y) * kWidth
                                                     + (data[3] & 0x3F) * kCdgTileWidth + x)];
                    // Bit 5 is the leftmost of the six pixels, hence 5 - x.
                    const int colour = data[4 + y] >> (5 - x) & 1 ? data[1] & 0x0F : data[0] & 0x0F;
                    // XOR works on colour numbers, not on shades: 3 over 5 leaves 6, and 3 again
                    // brings back 5.
                    pixel = static_cast<unsigned char>((p[1] & 0x3F) == kCdgTileBlockXor ? pixel ^ colour : colour);
                }
            break;
        default:
            break;
        }
    }

    // The colour shown at a pixel, as 0xRGB.
    int Shown(int x, int y) const
    {
        const CdgColour& c = m_colours[m_pixels[static_cast<size_t>(y * kWidth + x)]];
        return c.r << 8 | c.g << 4 | c.b;
    }

private:
    std::array<unsigned char, kWidth * kHeight> m_pixels = {};
    std::array<CdgColour, kCdgColours> m_colours = {};
};
