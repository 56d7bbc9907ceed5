// Lyric scanner: a state machine over the raw bytes of a MIDI or karaoke file.
//
// The chunk and event structure is not parsed. Text (FF 01) and lyric (FF 05)
// meta events are recognised wherever their prefix occurs, karaoke line marks
// ('\' and '/') end lines, "$ NUL 04..07" opens a run of printable bytes, and
// the end of a track followed directly by the next track's tag may stop the scan.
#include "midi/lyric_scanner.h"

#include <cstring>

#include "midi/lyric_filter.h"
#include "midi/utf8.h"
#include "platform/fs.h"

namespace {

// End-of-track body followed directly by the next track's tag.
const unsigned char kTrackEnd[6] = {0x2F, 0x00, 0x4D, 0x54, 0x72, 0x6B};

// Bytes read from the input at a time. A karaoke file keeps its words right
// after the tempo track, so most scans end within a few kilobytes: a file
// larger than kFirstBlock is first read kFirstRead bytes, and the rest of a
// block is not copied for nothing. Each later read asks for twice as much as
// the one before, up to kReadBlock, so that a long scan makes few calls.
const size_t kReadBlock = 131072;
const size_t kFirstBlock = 32768;
const size_t kFirstRead = 8192;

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
    BOOL bNewEvent;      // an event's text or a raw run has begun and given szLine nothing yet
    uint64_t nPos;       // offset in the file of the byte read last
    uint64_t nLineStart; // offset of the byte that began szLine
    SyllableMark syllables[kLineCapacity];   // where szLine's syllables begin
    int nSyllables;
    ScanChars chars;
    int nCharHave;       // in a multi-byte code: bytes of the unfinished character that ends szLine
    int nCharLen;        // ... and the bytes it takes
};

// The input, read a block at a time. Between two blocks the stop request is
// asked, so a huge file gives way within a fraction of a second. A file held
// in memory is one block, and no stream.
struct Input {
    FILE* in;
    CStopCheck* pStop;
    const unsigned char* base;   // the block's first byte
    const unsigned char* p;
    const unsigned char* end;
    uint64_t nBase;              // the file offset of base
    BOOL bError;
    BOOL bStopped;
    size_t nNextRead;            // bytes the next read asks for
    long long nSize;             // the file's size as it was opened; -1 when not known
    BOOL bAtSize;                // a read ended short, at that size: the end of the file
    unsigned char block[kReadBlock];
};

// FALSE at the end of the data: end of file, a read error or a stop.
BOOL LoadBlock(Input& r)
{
    if (!r.in)
        return FALSE;
    if (r.pStop && r.pStop->StopRequested()) {
        r.bStopped = TRUE;
        return FALSE;
    }
    // A read that would only find the end is spared.
    if (r.bAtSize)
        return FALSE;
    size_t want = r.nNextRead;
    long long n = fs::ReadInput(r.in, r.block, want);
    r.nNextRead = want < kFirstBlock ? kFirstBlock : want < sizeof r.block / 2 ? want * 2 : sizeof r.block;
    if (n <= 0) {
        r.bError = n < 0;
        return FALSE;
    }
    r.nBase += static_cast<uint64_t>(r.end - r.base);
    r.bAtSize = static_cast<size_t>(n) < want && r.nSize > 0
                && r.nBase + static_cast<uint64_t>(n) == static_cast<uint64_t>(r.nSize);
    r.base = r.p = r.block;
    r.end = r.block + static_cast<size_t>(n);
    return TRUE;
}

inline int ReadByte(Input& r)
{
    if (r.p == r.end && !LoadBlock(r))
        return EOF;
    return *r.p++;
}

const int kLineMark = 0x5C;    // backslash: new paragraph in karaoke files
const int kLineMark2 = 0x2F;   // slash: new line
const int kPercent = 0x25;
const int kLessThan = 0x3C;
const int kDollar = 0x24;
const int kTrackEndLen = 6;

// Raw-run lines of 3 to 6 characters are written but do not count.
const int kRawRunMinLen = 3;
const int kRawRunCountingLen = 7;

BOOL IsLineMark(int c)
{
    return c == kLineMark || c == kLineMark2;
}

void ClearLine(ScanState& s)
{
    s.szLine[0] = '\0';
    s.nLen = 0;
    s.nSyllables = 0;
    s.nCharHave = 0;
}

// The first byte of a line, and the first byte an event gives it, begin a syllable.
void AppendByte(ScanState& s, int c)
{
    if (s.nLen == 0)
        s.nLineStart = s.nPos;
    if (s.nLen == 0 || s.bNewEvent) {
        s.syllables[s.nSyllables++] = {s.nLen, s.nPos};
        s.bNewEvent = FALSE;
    }
    s.szLine[s.nLen++] = static_cast<char>(c);
    s.szLine[s.nLen] = '\0';
}

// Filters the line, writes it if accepted, and empties it either way.
void WriteLine(ScanState& s, ScanResult& r, CLineSink& out, BOOL bLineEnd, BOOL bCounts)
{
    if (IsLyricLine(s.szLine, s.chars.pCode)) {
        // An empty line begins where the byte that ends it is.
        LyricLine line = {s.szLine, s.nLen, bLineEnd, s.nLen > 0 ? s.nLineStart : s.nPos, s.nPos, s.syllables,
                          s.nSyllables};
        out.PutLine(line);
        r.nCharsWritten += s.nLen;
        if (bCounts)
            r.bLineWritten = TRUE;
    }
    ClearLine(s);
}

void WriteRawRun(ScanState& s, ScanResult& r, CLineSink& out)
{
    if (s.nLen >= kRawRunMinLen)
        WriteLine(s, r, out, TRUE, s.nLen >= kRawRunCountingLen);
    ClearLine(s);
}

// Returns TRUE when the byte completes kTrackEnd and enough text is written to stop.
BOOL MatchTrackEnd(ScanState& s, const ScanResult& r, int c)
{
    if (s.nTrackEnd == kTrackEndLen - 1 && c == kTrackEnd[kTrackEndLen - 1]) {
        if (r.nCharsWritten >= kMinChars)
            return TRUE;
        s.nTrackEnd = 0;
    } else if (s.nTrackEnd < kTrackEndLen - 1 && c == kTrackEnd[s.nTrackEnd]) {
        s.nTrackEnd++;
    } else {
        s.nTrackEnd = (c == kTrackEnd[0]) ? 1 : 0;
    }
    return FALSE;
}

// A byte of a character of more than one byte meets a full line: the line is
// written without the `nOpen` bytes it holds of that character, which begin
// the next line with this byte, where byte by byte this byte would be dropped
// and the character cut.
void BreakBeforeCharacter(ScanState& s, ScanResult& r, CLineSink& out, int c, int nOpen)
{
    char carried[4];
    std::memcpy(carried, s.szLine + s.nLen - nOpen, static_cast<size_t>(nOpen));
    s.nLen -= nOpen;
    s.szLine[s.nLen] = '\0';
    // Syllables that begin inside the character go with it.
    SyllableMark carriedMarks[4];
    int nCarriedMarks = 0;
    while (s.nSyllables > 0 && s.syllables[s.nSyllables - 1].nPos >= s.nLen)
        carriedMarks[nCarriedMarks++] = s.syllables[--s.nSyllables];
    const int nKept = s.nLen;
    WriteLine(s, r, out, TRUE, TRUE);
    if (nOpen > 0) {
        std::memcpy(s.szLine, carried, static_cast<size_t>(nOpen));
        s.nLen = nOpen;
        s.szLine[s.nLen] = '\0';
        // A character of one event lies in one run of bytes, its first before this one.
        s.nLineStart = s.nPos - static_cast<uint64_t>(nOpen);
        s.syllables[s.nSyllables++] = {0, s.nLineStart};
        while (nCarriedMarks > 0) {
            SyllableMark mark = carriedMarks[--nCarriedMarks];
            if (mark.nPos > nKept)
                s.syllables[s.nSyllables++] = {mark.nPos - nKept, mark.nOffset};
        }
    }
    AppendByte(s, c);
}

// In a multi-byte code, a byte that continues the character at the end of the
// line, or opens one, is text whatever its value. FALSE for a byte that
// stands alone, which is handled as in one byte a character.
BOOL TakeCodeByte(ScanState& s, ScanResult& r, CLineSink& out, int c)
{
    const CharCode& code = *s.chars.pCode;
    int nHave = s.nCharHave;
    if (nHave == 0 || !ContinuesChar(code, nHave, s.nCharLen, static_cast<unsigned char>(c))) {
        // A character cut short keeps the bytes it has.
        s.nCharHave = nHave = 0;
        if (code.nLength[c] == 1)
            return FALSE;
        s.nCharLen = code.nLength[c];
    }
    if (s.nLen == kLineCapacity)
        BreakBeforeCharacter(s, r, out, c, nHave);
    else
        AppendByte(s, c);
    s.nCharHave = nHave + 1 < s.nCharLen ? nHave + 1 : 0;
    return TRUE;
}

void HandleEventText(ScanState& s, ScanResult& r, CLineSink& out, int c)
{
    if (s.bCheckMark) {
        // The first byte of a text event decides: a line mark makes the file a
        // karaoke file whose text events are read; anything else skips the event.
        s.bCheckMark = FALSE;
        if (IsLineMark(c)) {
            s.bMarksSeen = TRUE;
            s.nLeft--;
        } else {
            s.nLeft = 0;
        }
        return;
    }

    if (s.chars.pCode && TakeCodeByte(s, r, out, c)) {
        // Stored as a byte of a character, whatever its value.
    } else if (s.nLen == kLineCapacity && c >= 0x80 && s.chars.bUtf8) {
        BreakBeforeCharacter(s, r, out, c, IsUtf8Continuation(c) ? Utf8OpenTail(s.szLine, s.nLen) : 0);
        r.bCharKeptWhole = TRUE;
    } else if ((c >= 0x01 && c <= 0x1F) || IsLineMark(c) || s.nLen == kLineCapacity) {
        WriteLine(s, r, out, TRUE, TRUE);
    } else if (c == kPercent) {
        ClearLine(s);
        s.nLeft = 0;
        return;
    } else if (c == kLessThan) {
        s.bAngleMode = TRUE;
    } else if (c != 0) {
        AppendByte(s, c);
    }

    s.nLeft--;
    if (s.nLeft == 0 && s.nLen > 0 && (c == 0 || s.bAngleMode)) {
        // A NUL-terminated syllable continues the same output line unless the
        // file uses '<' marks; then every event is a line of its own.
        WriteLine(s, r, out, !(c == 0 && !s.bAngleMode), TRUE);
    }
}

void HandleRawRun(ScanState& s, ScanResult& r, CLineSink& out, int c)
{
    if (c >= 0x20 && c <= 0x7A) {
        // A full line is written and the byte dropped, as in event text.
        if (s.nLen == kLineCapacity)
            WriteRawRun(s, r, out);
        else
            AppendByte(s, c);
        return;
    }
    WriteRawRun(s, r, out);
    s.bRawRun = FALSE;
}

void HandleBetweenEvents(ScanState& s, int c)
{
    if (c == 0xFF) {
        s.bMeta = TRUE;
    } else if (s.bMeta) {
        if (c == 0x01)
            s.bTextLen = TRUE;
        else if (c == 0x05)
            s.bLyricLen = TRUE;
        s.bMeta = FALSE;
    } else if (s.bLyricLen) {
        s.nLeft = c;
        s.bNewEvent = TRUE;
        s.bLyricLen = FALSE;
    } else if (s.bTextLen) {
        s.bTextLen = FALSE;
        if (!s.bMarksSeen)
            s.bCheckMark = TRUE;
        s.nLeft = c;
        s.bNewEvent = TRUE;
    } else if (c == kDollar && s.nLen == 0) {
        s.bDollar = TRUE;
    } else if (s.bDollar) {
        if (c == 0)
            s.bDollarNul = TRUE;
        s.bDollar = FALSE;
    } else if (s.bDollarNul) {
        if (c >= 0x04 && c <= 0x07)
            s.bRawRun = s.bNewEvent = TRUE;
        s.bDollarNul = FALSE;
    }
}

// Between events, with no meta event, dollar run or track end under way.
inline BOOL IsQuiet(const ScanState& s)
{
    return s.nLeft == 0 && !s.bRawRun && !s.bMeta && !s.bLyricLen && !s.bTextLen && !s.bDollar && !s.bDollarNul
           && s.nTrackEnd == 0;
}

// Passes the bytes of the quiet state that cannot matter, a block at a time.
// Returns the first byte that may matter, or EOF.
int ReadUntilNoteworthy(Input& r, QuietSearch pfnSearch)
{
    for (;;) {
        r.p = pfnSearch(r.p, r.end);
        if (r.p != r.end)
            return *r.p++;
        if (!LoadBlock(r))
            return EOF;
    }
}

// Takes one byte, whose offset s.nPos holds; TRUE when it completes a track
// end that stops the scan, its last line written. Inlined in both loops: the
// pass in every way, where a compiler left it a call, took a fifth longer.
__attribute__((always_inline)) inline BOOL TakeByte(ScanState& s, ScanResult& r, CLineSink& out, int c)
{
    if (MatchTrackEnd(s, r, c)) {
        if (s.nLen > 0)
            WriteLine(s, r, out, TRUE, TRUE);
        return TRUE;
    }
    if (s.nLeft > 0)
        HandleEventText(s, r, out, c);
    else if (s.bRawRun)
        HandleRawRun(s, r, out, c);
    else
        HandleBetweenEvents(s, c);
    return FALSE;
}

void BeginScan(ScanState& s, ScanResult& r, ScanChars chars)
{
    std::memset(&s, 0, sizeof s);
    s.chars = chars;
    r = {0, FALSE, FALSE, FALSE, FALSE};
}

// The end of the data ends the line at the last byte read, however the
// quiet bytes before it were passed.
void EndScan(ScanState& s, ScanResult& r, CLineSink& out, const Input& input)
{
    if (input.p != input.base)
        s.nPos = input.nBase + static_cast<uint64_t>(input.p - input.base) - 1;
    if (s.nLen > 0)
        WriteLine(s, r, out, TRUE, FALSE);
    r.bReadError = input.bError;
    r.bStopped = input.bStopped;
}

// The quiet state is passed by pfnSearch a block at a time, or byte by byte
// where it is null.
ScanResult Scan(Input& input, CLineSink& out, ScanChars chars, QuietSearch pfnSearch)
{
    ScanState s;
    ScanResult r;
    BeginScan(s, r, chars);
    input.bError = input.bStopped = FALSE;

    for (;;) {
        int c = pfnSearch && IsQuiet(s) ? ReadUntilNoteworthy(input, pfnSearch) : ReadByte(input);
        if (c == EOF)
            break;
        s.nPos = input.nBase + static_cast<uint64_t>(input.p - input.base) - 1;
        if (TakeByte(s, r, out, c))
            return r;
    }
    EndScan(s, r, out, input);
    return r;
}

// The scans of several ways of reading characters, in one pass: each way
// has a state of its own and takes every byte its own scan would take. The
// quiet state is passed only while every way still scanning is in it.
void ScanWays(Input& input, const ScanChars* chars, CLineSink* const* outs, int nWays, ScanResult* results,
              QuietSearch pfnSearch)
{
    ScanState states[kMaxScanWays];
    BOOL bEnded[kMaxScanWays];
    for (int i = 0; i < nWays; i++) {
        BeginScan(states[i], results[i], chars[i]);
        bEnded[i] = FALSE;
    }
    input.bError = input.bStopped = FALSE;
    int nScanning = nWays;
    while (nScanning > 0) {
        BOOL bQuiet = pfnSearch != nullptr;
        for (int i = 0; i < nWays && bQuiet; i++)
            bQuiet = bEnded[i] || IsQuiet(states[i]);
        int c = bQuiet ? ReadUntilNoteworthy(input, pfnSearch) : ReadByte(input);
        if (c == EOF)
            break;
        const uint64_t nPos = input.nBase + static_cast<uint64_t>(input.p - input.base) - 1;
        for (int i = 0; i < nWays; i++) {
            if (bEnded[i])
                continue;
            states[i].nPos = nPos;
            if (TakeByte(states[i], results[i], *outs[i], c)) {
                bEnded[i] = TRUE;
                nScanning--;
            }
        }
    }
    for (int i = 0; i < nWays; i++) {
        if (!bEnded[i])
            EndScan(states[i], results[i], *outs[i], input);
    }
}

void StreamInput(Input& input, FILE* in, CStopCheck* pStop, long long nSize)
{
    input.in = in;
    input.pStop = pStop;
    input.base = input.p = input.end = input.block;
    input.nBase = 0;
    input.nSize = nSize;
    input.bAtSize = FALSE;
    input.nNextRead = nSize > static_cast<long long>(kFirstBlock) ? kFirstRead : kFirstBlock;
}

void MemoryInput(Input& input, const unsigned char* data, size_t size)
{
    input.in = nullptr;
    input.pStop = nullptr;
    input.base = input.p = data;
    input.end = data + size;
    input.nBase = 0;
}

}  // namespace

ScanResult ScanLyrics(FILE* in, FILE* out, CStopCheck* pStop)
{
    CStreamSink sink(out);
    return ScanLyrics(in, sink, kScanBytes, pStop);
}

ScanResult ScanLyrics(FILE* in, CLineSink& out, ScanChars chars, CStopCheck* pStop, long long nSize)
{
    Input input;
    StreamInput(input, in, pStop, nSize);
    return Scan(input, out, chars, ChosenQuietSearch());
}

ScanResult ScanLyrics(const unsigned char* data, size_t size, CLineSink& out, ScanChars chars)
{
    Input input;
    MemoryInput(input, data, size);
    return Scan(input, out, chars, ChosenQuietSearch());
}

ScanResult ScanLyricsSearching(FILE* in, CLineSink& out, ScanChars chars, QuietSearch pfnSearch, long long nSize)
{
    Input input;
    StreamInput(input, in, nullptr, nSize);
    return Scan(input, out, chars, pfnSearch);
}

ScanResult ScanLyricsSearching(const unsigned char* data, size_t size, CLineSink& out, ScanChars chars,
                               QuietSearch pfnSearch)
{
    Input input;
    MemoryInput(input, data, size);
    return Scan(input, out, chars, pfnSearch);
}

ScanResult ScanLyricsByteByByte(FILE* in, CLineSink& out, ScanChars chars)
{
    Input input;
    StreamInput(input, in, nullptr, -1);
    return Scan(input, out, chars, nullptr);
}

ScanResult ScanLyricsByteByByte(const unsigned char* data, size_t size, CLineSink& out, ScanChars chars)
{
    Input input;
    MemoryInput(input, data, size);
    return Scan(input, out, chars, nullptr);
}

void ScanLyricsInWays(FILE* in, CStopCheck* pStop, long long nSize, const ScanChars* chars, CLineSink* const* outs,
                      int nWays, ScanResult* results)
{
    Input input;
    StreamInput(input, in, pStop, nSize);
    ScanWays(input, chars, outs, nWays, results, ChosenQuietSearch());
}

void ScanLyricsInWays(const unsigned char* data, size_t size, const ScanChars* chars, CLineSink* const* outs,
                      int nWays, ScanResult* results)
{
    Input input;
    MemoryInput(input, data, size);
    ScanWays(input, chars, outs, nWays, results, ChosenQuietSearch());
}
