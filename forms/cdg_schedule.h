// The packets that draw a CD+G screen, planned ahead. A packet draws one
// tile, so a line's tiles take a packet each, but a syllable changes colour
// all at once: its pixels are first moved, one tile a packet, to a colour of
// their own that the table still shows as the unsung one, and at its time
// one packet of the colour table shows that colour as the sung one. Its
// pixels then move to the singer's own sung colour, which frees that colour
// for a later syllable. Eight such colours (four in a song of ten singers'
// colours) let as many syllables be ready ahead. The packets go earliest
// time first, and the syllables change in the order of their times (two
// singers' lines sung at once, together).
//
// A song that sings faster than the packets can follow has a syllable that
// is not ready by its time: it changes as soon as it is, late but never
// early, and never before one sung before it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "forms/cdg_layout.h"

// The colour table: the background (0), the unsung words (1), the sung
// colour of each singer the song has, and the rest, eight at most and four
// at least, for syllables about to change.
const int kCdgBackground = 0;
const int kCdgUnsung = 1;
const CdgColour kCdgBackgroundColour = {0, 0, 5};   // dark blue
const CdgColour kCdgUnsungColour = {15, 15, 15};    // white
// The sung colours: one for each of nine singers, as the karaoke subtitles
// colour them, and one for syllables that several sing together.
const int kCdgSungColours = 10;
const int kCdgTogether = 9;
extern const CdgColour kCdgSungColourTable[kCdgSungColours];

// The colour a syllable of `singer` changes to: a singer's number modulo
// kCdgSungColours, kCdgTogether for several singers at once.
const CdgColour& CdgSungColour(int singer);

// The packet, from the file's start, of a time in microseconds: the nearest.
int64_t CdgPacketOf(int64_t us);

// What the plan made of the song's times.
struct CdgSummary {
    size_t nPackets = 0;
    size_t nLate = 0;       // syllables that changed colour after their time
    int64_t nMostLate = 0;  // microseconds by which the latest was late
};

// Appends the packets of `screen` to `out`, at least `length` microseconds
// of them, and returns what became of its times.
CdgSummary PlanCdgPackets(const CdgScreen& screen, int64_t length, std::string& out);
