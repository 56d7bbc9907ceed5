// The song pipeline: a song's bytes and the run's options in, every file the
// song gives out, as bytes with their names and outcomes. It reads the song
// only; it opens, names and writes no file.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

#include "base/cstring.h"
#include "forms/extract_result.h"
#include "forms/song_options.h"
#include "midi/lyric_scanner.h"
#include "midi/smf_timing.h"
#include "song/song_code.h"
#include "song/song_text.h"
#include "song/timed_lyrics.h"

// Timed lyrics hold the song file in memory; a file larger than this, far
// beyond any song, gets its text only, read as the plain scan reads it.
const size_t kMaxHeldSong = size_t(64) << 20;

// What one song gives. The caller keeps one for song after song: the room of
// its bytes is used again, unless a big song made it larger than a song needs.
struct SongOutputs {
    // The scan that gave the text.
    ScanResult scan = {0, FALSE, FALSE, FALSE, FALSE};
    // The text: kOutcomeKept when it is complete and long enough to keep,
    // else kOutcomeTooShort, kOutcomeStopped or kOutcomeCannotRead. A timed
    // form: kOutcomeKept when it is made, kOutcomeNoTimes or
    // kOutcomeTooBigForTimes when it cannot be (the notice a song gets), and
    // kOutcomeNotAsked when it is not wanted or its text is not kept.
    ExtractOutcome outcomes[kSongFiles] = {kOutcomeNotAsked, kOutcomeNotAsked, kOutcomeNotAsked, kOutcomeNotAsked};
    // The bytes of each file made. A text that keeps the song's bytes as the
    // scanner reads them byte by byte (no option asks for more) goes to the
    // caller's sink instead, where one is given, line by line as it is read,
    // and is empty here. After a read error or a stop, such a text holds the
    // lines read before it; any other, nothing.
    std::string bytes[kSongFiles];
    CString names[kSongFiles];   // each file's name, beside the song's; empty when it is not made
    // Passes of the scanner over the song: one, and a second only when a
    // code needs whole characters or the words prove not to be UTF-8.
    int nScans = 0;
    // The song's words were timed: the pipeline's Timed() holds them.
    BOOL bTimed = FALSE;
};

// Reads the song in `in` whole into `room`, as the scanner reads it, with the
// stop request asked between blocks; the bytes read. A stop or a read error
// shows in `r`; a song larger than kMaxHeldSong sets bTooBig, and is not
// read whole.
size_t ReadWholeSong(FILE* in, CStopCheck* pStop, long long nSize, std::vector<unsigned char>& room, ScanResult& r,
                     BOOL& bTooBig);

class CSongPipeline {
public:
    // The options hold for every song the pipeline reads.
    explicit CSongPipeline(const SongOptions& options);
    CSongPipeline(const CSongPipeline&) = delete;
    CSongPipeline& operator=(const CSongPipeline&) = delete;

    const SongOptions& Options() const { return m_options; }
    // The timed lyrics of the song read last, when they were made
    // (SongOutputs::bTimed): what the UltraStar songs are made from.
    const TimedLyrics& Timed() const { return m_timed; }

    // Reads the song `name` from `in`, at its start, and makes its files; a
    // text in the song's bytes goes to pTextSink when given. The stop request
    // is asked between blocks read. nSize, the file's size when it was
    // opened, bounds what is read; -1 reads to the end. `in` is not closed.
    void Run(FILE* in, const char* name, SongOutputs& out, CLineSink* pTextSink = nullptr,
             CStopCheck* pStop = nullptr, long long nSize = -1);
    // The same for a song held in memory, of any size.
    void Run(const unsigned char* song, size_t size, const char* name, SongOutputs& out,
             CLineSink* pTextSink = nullptr);

private:
    // Where the song is read from: the file, or its bytes in memory.
    struct Source {
        FILE* in;
        CStopCheck* pStop;
        long long nSize;
        const unsigned char* pSong;   // the song whole in memory; null when read from `in`
        size_t nSongSize;
    };

    void Make(Source& src, const char* name, SongOutputs& out, CLineSink* pTextSink);
    ScanResult Scan(Source& src, ScanChars chars, CLineSink& sink);
    // The text's lines in m_text and the decoder's choice of their code, from
    // at most two passes; the result of the scan that gave the lines.
    ScanResult ScanText(Source& src);
    // The second pass: with bBytes byte by byte into m_text, with bWhole whole
    // characters in any multi-byte code and in each of them into m_whole, their
    // results in `whole`. The result of the first of them.
    ScanResult ScanAgain(Source& src, BOOL bBytes, BOOL bWhole, ScanResult* whole);
    // A song whose code the first pass left open takes the multi-byte code the
    // decoder names for its words read whole, when they fit it; else the lines
    // of `first` stay.
    ScanResult TakeWholeCode(const ScanResult* whole, const ScanResult& first);
    void MakeTimedForms(const Source& src, const char* name, BOOL bTooBig, SongOutputs& out);

    const SongOptions m_options;
    CSongDecoder m_decoder;
    CSongText m_text;
    ScanChars m_chars = kScanBytes;   // how m_text was read
    // The song read whole in any multi-byte code, then in each (MultiByteCodeAt).
    std::vector<CSongText> m_whole;
    int m_nScans = 0;   // of the song under way
    CSmfTiming m_timing;
    TimedLyrics m_timed;
    std::vector<unsigned char> m_file;   // the song, held for its times
};
