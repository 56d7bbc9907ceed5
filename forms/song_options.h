// What a run, or --print, asks of every song beyond its plain text file: the
// text in UTF-8 or read in a code of its own, timed lyrics (.lrc), karaoke
// subtitles (.ass) and the song for programs (.json).
#pragma once

#include <cstdint>
#include <string>

#include "base/types.h"
#include "forms/lrc_format.h"
#include "forms/song_file.h"
#include "midi/char_code.h"
#include "song/song_code.h"

struct SongOptions {
    BOOL bUtf8 = FALSE;     // text files in UTF-8
    BOOL bLrc = FALSE;      // timed lyrics beside every text file kept
    LrcForm lrcForm = kLrcLines;
    BOOL bAss = FALSE;      // karaoke subtitles beside every text file kept
    BOOL bJson = FALSE;     // the song for programs, in JSON, beside every text file kept
    int64_t nOffset = 0;    // microseconds that every time of the timed forms is moved by
    BOOL bLeadOnly = FALSE; // of a song of several singers, the timed forms of the lead alone
    // The timed forms also of a song whose text is too short to keep, as
    // --print shows them; a run writes them only beside a text kept.
    BOOL bShortTexts = FALSE;
    // The timed song itself, which no file of the song holds: what song
    // folders are made from.
    BOOL bTimedSong = FALSE;

    // The code of the words that are not UTF-8, as --from names it: FALSE,
    // and the code stays as it was, when it is neither "auto" nor one this
    // system decodes. A code of more than one byte a character is read a
    // whole character at a time, also when the text keeps the song's own bytes.
    BOOL SetFromCode(const char* code);
    const char* FromCode() const { return m_strCode.c_str(); }
    // The code given, when of more than one byte a character; else null.
    const CharCode* MultiByteCode() const { return m_pCode; }
    // The code given is UTF-8.
    BOOL IsFromUtf8() const { return m_bFromUtf8; }
    BOOL IsMultiByteCode() const { return m_pCode != nullptr || m_bFromUtf8; }

    // Whether a song gives the file; the text file always.
    BOOL Wants(SongFile file) const;
    BOOL WantsTimes() const { return bLrc || bAss || bJson || bTimedSong; }
    // Whether songs need more than their plain text files, in their own bytes
    // as the scanner reads them byte by byte. A code of several bytes a
    // character alone asks for the song to be read in it, whole characters at a time.
    BOOL IsNeeded() const { return bUtf8 || WantsTimes() || IsMultiByteCode(); }

private:
    std::string m_strCode = kAutoCode;
    const CharCode* m_pCode = nullptr;
    BOOL m_bFromUtf8 = FALSE;
};
