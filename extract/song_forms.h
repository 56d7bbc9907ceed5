// What the command line asks of a song beyond its plain text file: the text
// in UTF-8, and timed lyrics.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

#include "extract/lyric_scanner.h"
#include "extract/smf_timing.h"
#include "extract/song_code.h"
#include "extract/song_text.h"

// Timed lyrics hold the song file in memory; a file larger than this, far
// beyond any song, gets its text only, read as the plain scan reads it.
const size_t kMaxHeldSong = size_t(64) << 20;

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

    // Scans a song file from its start; the text file's bytes are then in
    // Text(), and with timed lyrics the song file's own bytes are kept for
    // MakeLrc. The stop request and read errors end it as they end a scan,
    // with no text.
    // With nSize, the file's size when it was opened, timed lyrics read that
    // much and need not read on to find its end; -1 reads to the end.
    ScanResult Scan(FILE* in, StopRequest pfnStop = nullptr, long long nSize = -1);
    const std::string& Text() const { return m_strText; }

    // Makes the timed-lyrics file's bytes of the song scanned last, in the
    // code of its text file, ready in Lrc(). FALSE when the song file has no
    // times, or was too big to be held for them.
    BOOL MakeLrc();
    const std::string& Lrc() const { return m_strLrc; }
    BOOL IsTooBigForTimes() const { return m_bTooBig; }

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
    std::string m_strLrc;
    std::vector<unsigned char> m_file;
    size_t m_nFileSize = 0;
    BOOL m_bHeld = FALSE;     // the song file is in m_file, whole
    BOOL m_bTooBig = FALSE;   // ... it was not: it is larger than kMaxHeldSong
};
