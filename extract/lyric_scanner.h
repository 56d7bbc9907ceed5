// The byte-level lyric scanner of MIDI and karaoke files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "base/types.h"
#include "extract/line_sink.h"

// Fewer characters than this and a text file is not worth keeping; also the
// amount after which the end of a track stops the scan.
const int kMinChars = 100;

struct ScanResult {
    long long nCharsWritten;   // lengths of the lines written, line ends not counted
    BOOL bLineWritten;         // a line that counts was written
    BOOL bReadError;           // reading failed part-way; the scan ended there
    BOOL bStopped;             // the stop request ended the scan
    BOOL bCharKeptWhole;       // kScanUtf8 kept a character whole at the line capacity
};

// How the line capacity treats characters of more than one byte.
enum ScanChars {
    kScanBytes,   // byte by byte: a full line drops the next byte, whatever it is
    kScanUtf8,    // a UTF-8 character is never cut: the line breaks before it
};

// Asked before each block of the input is read; TRUE gives the scan up.
typedef BOOL (*StopRequest)();

// Reads `in` to its end (or to a track end once kMinChars are written) and
// writes every accepted lyric line to `out`. Closes neither stream.
ScanResult ScanLyrics(FILE* in, FILE* out, StopRequest pfnStop = nullptr);

// The same, handing each accepted line to `out` with the file offset it began at.
ScanResult ScanLyrics(FILE* in, CLineSink& out, ScanChars chars, StopRequest pfnStop = nullptr);
// The same over a whole file held in memory.
ScanResult ScanLyrics(const unsigned char* data, size_t size, CLineSink& out, ScanChars chars);
