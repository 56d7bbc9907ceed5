// What the command line asks of a song beyond its plain text file: the text
// in UTF-8, timed lyrics (.lrc) and karaoke subtitles (.ass).
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

#include "extract/lrc_format.h"
#include "extract/lyric_scanner.h"
#include "extract/smf_timing.h"
#include "extract/song_code.h"
#include "extract/song_text.h"
#include "extract/timed_lyrics.h"

// Timed lyrics hold the song file in memory; a file larger than this, far
// beyond any song, gets its text only, read as the plain scan reads it.
const size_t kMaxHeldSong = size_t(64) << 20;

// The files a song gives, in the order they are written: its text file first,
// which decides whether the song is kept, then the timed forms.
enum SongFile {
    kFileText,
    kFileLrc,
    kFileAss,
    kSongFiles
};

// Each file's extension, with its full stop.
extern const char* const kSongFileExtensions[kSongFiles];

class CSongForms {
public:
    // FALSE when the code is neither "auto" nor one this system decodes. A
    // code of more than one byte a character is read a whole character at a
    // time, also when the text keeps the song's own bytes.
    BOOL SetFromCode(const char* code);
    // The code given is one of more than one byte a character.
    BOOL IsMultiByteCode() const { return m_pCode != nullptr || m_bFromUtf8; }

    BOOL m_bUtf8 = FALSE;   // text files in UTF-8
    BOOL m_bLrc = FALSE;    // timed lyrics beside every text file kept
    LrcForm m_lrcForm = kLrcLines;
    BOOL m_bAss = FALSE;    // karaoke subtitles beside every text file kept
    int64_t m_nOffset = 0;  // microseconds that every stamp of both is moved by

    // Whether a song gives the file; the text file always.
    BOOL Wants(SongFile file) const;
    BOOL WantsTimes() const { return m_bLrc || m_bAss; }
    // Whether a run needs the forms at all: without them it writes the plain
    // text files, in the song's own bytes. A code of several bytes a character
    // alone asks for the song to be read in it, whole characters at a time.
    BOOL IsNeeded() const { return m_bUtf8 || WantsTimes() || IsMultiByteCode(); }

    // Scans a song file from its start; the text file's bytes are then in
    // Text(), and with timed forms the song file's own bytes are kept for
    // TimeSong. The stop request and read errors end it as they end a scan,
    // with no text.
    // With nSize, the file's size when it was opened, timed forms read that
    // much and need not read on to find its end; -1 reads to the end.
    ScanResult Scan(FILE* in, StopRequest pfnStop = nullptr, long long nSize = -1);
    const std::string& Text() const { return m_strText; }

    // Times the lines and syllables of the song scanned last. FALSE when the
    // song file has no times, or was too big to be held for them.
    BOOL TimeSong();
    BOOL IsTooBigForTimes() const { return m_bTooBig; }

    // The bytes of one of the song's files: the text of the song scanned
    // last, or a timed form of the song timed last (.lrc in the code of the
    // text file, .ass in UTF-8).
    const std::string& Make(SongFile file);

private:
    void ReadWhole(FILE* in, StopRequest pfnStop, long long nSize, ScanResult& r);
    ScanResult ScanOnce(FILE* in, ScanChars chars, StopRequest pfnStop, CSongText& text);
    void Rewind(FILE* in);
    // Scans again, whole characters in a code the detector names, a song whose
    // code the first scan left open; the words and the first scan's result
    // stay unless the code fits.
    ScanResult ScanWhole(FILE* in, StopRequest pfnStop, const ScanResult& first);

    const CharCode* m_pCode = nullptr;   // the code given, when of more than one byte a character
    BOOL m_bFromUtf8 = FALSE;            // the code given is UTF-8
    CSongText m_text;
    CSongText m_whole;   // the song read again, whole characters
    CSongDecoder m_decoder;
    CSmfTiming m_timing;
    std::string m_strText;
    std::string m_strTimed;   // the timed form made last
    TimedLyrics m_timed;
    BOOL m_bTimedMade = FALSE;                 // m_timed holds the song timed last ...
    CSongDecoder* m_pTimedDecoder = nullptr;   // ... in this code
    std::vector<unsigned char> m_file;
    size_t m_nFileSize = 0;
    long long m_nSongSize = -1;   // the song file's size as it was opened; -1 when not known
    BOOL m_bHeld = FALSE;     // the song file is in m_file, whole
    BOOL m_bTooBig = FALSE;   // ... it was not: it is larger than kMaxHeldSong
};
