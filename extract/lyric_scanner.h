// The byte-level lyric scanner of MIDI and karaoke files.
#pragma once

#include <cstdint>
#include <cstdio>

#include "extract/line_sink.h"
#include "platform/types.h"

// Fewer characters than this and a text file is not worth keeping; also the
// amount after which the end of a track stops the scan.
const int kMinChars = 100;

// Characters a line holds; the buffer keeps one more for the NUL.
const int kLineCapacity = 159;

// End-of-track body followed directly by the next track's tag.
const unsigned char kTrackEnd[6] = {0x2F, 0x00, 0x4D, 0x54, 0x72, 0x6B};

struct ScanResult {
    int nCharsWritten;   // lengths of the lines written, line ends not counted
    BOOL bLineWritten;   // a line that counts was written
    BOOL bCharKeptWhole; // kScanUtf8 kept a character whole at the line capacity
};

// How the line capacity treats characters of more than one byte.
enum ScanChars {
    kScanBytes,   // byte by byte: a full line drops the next byte, whatever it is
    kScanUtf8,    // a UTF-8 character is never cut: the line breaks before it
};

struct ScanState {
    char szLine[kLineCapacity + 1];
    int nLen;
    int nLeft;           // event text bytes still to read; event-text mode while above 0
    int nTrackEnd;       // bytes of kTrackEnd matched in a row
    BOOL bMeta;          // previous byte was an FF between events
    BOOL bTextLen;       // FF 01 seen: the next byte is a text event's length
    BOOL bLyricLen;      // FF 05 seen: the next byte is a lyric event's length
    BOOL bCheckMark;     // the next event byte must be a line mark or the event is skipped
    BOOL bMarksSeen;     // a text event opened with a line mark; text events are read from then on
    BOOL bAngleMode;     // a '<' was read as event text in this file
    BOOL bDollar;        // '$' read between events with an empty line
    BOOL bDollarNul;     // ... and followed by a NUL
    BOOL bRawRun;        // collecting a raw run of printable bytes
    uint64_t nPos;       // offset in the file just past the byte read last
    uint64_t nLineStart; // offset of the byte that began szLine
    ScanChars chars;
};

// Reads `in` a byte at a time to its end (or to a track end once kMinChars
// are written) and writes every accepted lyric line to `out`.
// Closes neither stream.
ScanResult ScanLyrics(FILE* in, FILE* out);

// The same, handing each accepted line to `out` with the file offset it began at.
ScanResult ScanLyrics(FILE* in, CLineSink& out, ScanChars chars);
// The same over a whole file held in memory.
ScanResult ScanLyrics(const unsigned char* data, size_t size, CLineSink& out, ScanChars chars);
