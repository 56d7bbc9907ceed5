// Where a song's words go on a CD+G screen, as karaoke hosts show them: four
// rows of text, each taking the next line of the song once its own line has
// been sung, so that the line being sung and those after it are in view; the
// title and the artist before them.
// Each line is centred; one wider than the screen is broken at the last
// space (else at the last syllable, else at the last letter) that fits, into
// lines of their own. A syllable is the pixels of its letters, which may
// cover parts of tiles that it shares with the syllables beside it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "forms/cdg_packets.h"
#include "song/timed_lyrics.h"

// The letters a line holds: the tiles inside the border, one letter a tile.
const int kCdgLineLetters = 48;
const int kCdgSlots = 4;
// The slots' tile rows, spread over the 16 inside the border.
const int kCdgSlotRows[kCdgSlots] = {4, 7, 10, 13};
// The song's title and artist are shown on these rows, between the slots',
// from the song's start until its first line comes up, when that is this
// late at least.
const int kCdgTitleRows[2] = {6, 9};
const int64_t kCdgMinTitle = 2000000;
// A line comes up at most kMaxLeadIn before its first syllable, as in the
// karaoke subtitles, and a sung one stays this long at most when no line
// takes its row.
const int64_t kCdgHold = 2000000;

// No screen is longer, as no backing track is: a line that ends later is
// left out, rather than a file of hours of packets filling the disk.
const int64_t kCdgMaxTime = 60LL * 60 * 1000000;

// Pixels in one tile of a row.
struct CdgTile {
    int nColumn;
    CdgTileRows rows;
};

// A syllable's letters on one line of the screen.
struct CdgPiece {
    int nLine;                    // in CdgScreen::lines
    int nX;                       // its first pixel's column on the screen
    int nWidth;                   // in pixels
    std::vector<CdgTile> tiles;   // those where it has pixels, left to right
};

// A syllable with pixels to change when it is sung; in the song's order.
struct CdgSyllable {
    int64_t nTime;                  // moved by the offset
    int nSinger;
    std::vector<CdgPiece> pieces;   // one, or two for a syllable broken across lines
};

struct CdgScreenLine {
    int nRow;                     // the tile row of its slot
    int nX;                       // its first pixel's column
    int nWidth;                   // in pixels
    std::vector<CdgTile> tiles;   // those where it has pixels, left to right
    int64_t nShow;                // when it may come up: its slot is free and its lead-in begins
    int64_t nStart;               // its first syllable's time
    int64_t nEnd;                 // when its last syllable stops
    int64_t nClear;               // when it is cleared, or -1 when the next line of its slot draws over it
    int nBefore;                  // the line its slot held before, or -1
    bool bSungColour;             // drawn in the first singer's sung colour, as the song's title is
};

struct CdgScreen {
    std::vector<CdgScreenLine> lines;    // lines with pixels, in the song's order
    std::vector<CdgScreenLine> titles;   // the title and the artist, shown from the start (nShow 0)
    std::vector<CdgSyllable> syllables;
};

// The screen of a song whose text is UTF-8, every time moved by `offset`
// (never below 0), up to kCdgMaxTime; `singers` holds each syllable's
// singer, 0 for any past its end.
CdgScreen LayOutCdgScreen(const TimedLyrics& song, int64_t offset, const std::vector<int>& singers);
