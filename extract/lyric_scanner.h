// The byte-level lyric scanner of MIDI and karaoke files.
#pragma once

#include <cstdio>

#include "platform/types.h"

// Fewer characters than this and a text file is not worth keeping; also the
// amount after which the end of a track stops the scan.
const int kMinChars = 100;

struct ScanResult {
    long long nCharsWritten;   // lengths of the lines written, line ends not counted
    BOOL bLineWritten;         // a line that counts was written
    BOOL bReadError;           // reading failed part-way; the scan ended there
    BOOL bStopped;             // the stop request ended the scan
};

// Asked before each block of the input is read; TRUE gives the scan up.
typedef BOOL (*StopRequest)();

// Reads `in` to its end (or to a track end once kMinChars are written) and
// writes every accepted lyric line to `out`. Closes neither stream.
ScanResult ScanLyrics(FILE* in, FILE* out, StopRequest pfnStop = nullptr);
