// CD+G graphics (.cdg) of a timed song, the words of an MP3+G pair as
// karaoke hosts play it: up to four lines on the screen, the one being sung
// and those after it, each syllable changing to its singer's colour at its
// time, within a packet (1/300 s). See cdg_layout.h for the screen and
// cdg_schedule.h for the packets.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "forms/cdg_schedule.h"
#include "song/timed_lyrics.h"

struct CdgOptions {
    int64_t nOffset = 0;        // every time moved by this many microseconds (never below 0)
    std::vector<int> singers;   // each syllable's singer, 0 for any past its end
    int64_t nLength = 0;        // the file lasts at least this long (its backing track's length), up to kCdgMaxTime
};

// Appends the whole .cdg file of a song whose text is UTF-8 and returns what
// became of its times: syllables the packets could not make ready in time
// change late.
CdgSummary WriteCdg(const TimedLyrics& song, const CdgOptions& options, std::string& out);
