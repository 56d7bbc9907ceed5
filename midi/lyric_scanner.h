// The byte-level lyric scanner of MIDI and karaoke files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "base/types.h"
#include "midi/char_code.h"
#include "midi/line_sink.h"
#include "midi/quiet_search.h"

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

// How the scanner reads characters of more than one byte. Byte by byte, a
// full line drops the next byte, whatever it is. In UTF-8, a character is
// never cut: the line breaks before it. In a multi-byte code, a character is
// never cut either, and the bytes after its first are text whatever their value.
struct ScanChars {
    BOOL bUtf8;
    const CharCode* pCode;   // null for one byte a character, and for UTF-8
};
const ScanChars kScanBytes = {FALSE, nullptr};
const ScanChars kScanUtf8 = {TRUE, nullptr};
inline ScanChars ScanCode(const CharCode& code)
{
    return {FALSE, &code};
}

// Asked before each block of the input is read; TRUE gives the scan up.
class CStopCheck {
public:
    virtual BOOL StopRequested() = 0;

protected:
    ~CStopCheck() = default;
};

// Reads `in` to its end (or to a track end once kMinChars are written) and
// writes every accepted lyric line to `out`. Closes neither stream.
ScanResult ScanLyrics(FILE* in, FILE* out, CStopCheck* pStop = nullptr);

// The same, handing each accepted line to `out` with the file offset it began at.
// nSize, when known, is the file's size as it was opened: it chooses how much
// each read asks for, and a read that ends short exactly there is the last.
ScanResult ScanLyrics(FILE* in, CLineSink& out, ScanChars chars, CStopCheck* pStop = nullptr,
                      long long nSize = -1);
// The same over a whole file held in memory.
ScanResult ScanLyrics(const unsigned char* data, size_t size, CLineSink& out, ScanChars chars);

// The same two scans, searching between events with the variant given rather
// than the one chosen for this processor, so that the tests and the fuzzers
// reach each variant.
ScanResult ScanLyricsSearching(FILE* in, CLineSink& out, ScanChars chars, QuietSearch pfnSearch,
                               long long nSize = -1);
ScanResult ScanLyricsSearching(const unsigned char* data, size_t size, CLineSink& out, ScanChars chars,
                               QuietSearch pfnSearch);

// The same two scans taking every byte through the state machine one at a
// time, with no search between events: slower, and the plain reading that the
// tests and the fuzzers hold the scans above to.
ScanResult ScanLyricsByteByByte(FILE* in, CLineSink& out, ScanChars chars);
ScanResult ScanLyricsByteByByte(const unsigned char* data, size_t size, CLineSink& out, ScanChars chars);

// Several scans of one song in one pass, each way of reading its characters
// (chars[i]) giving its lines to outs[i] and its result to results[i],
// exactly as a scan of its own would: for a song whose code is still to be
// chosen among several, so that it is read once rather than once a code. At
// most kMaxScanWays ways.
const int kMaxScanWays = 8;
void ScanLyricsInWays(FILE* in, CStopCheck* pStop, long long nSize, const ScanChars* chars, CLineSink* const* outs,
                      int nWays, ScanResult* results);
void ScanLyricsInWays(const unsigned char* data, size_t size, const ScanChars* chars, CLineSink* const* outs,
                      int nWays, ScanResult* results);
