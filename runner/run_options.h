// The choices of what a run writes beyond the plain text files, as the
// window's "Opzioni" offers them and remembers them for the user.
#pragma once

#include "base/cstring.h"
#include "forms/song_options.h"
#include "platform/user_settings.h"

// Timed lyrics beside each text file kept; the numbers are the remembered values.
enum TimedLyricsChoice {
    kTimedNone = 0,
    kTimedLines = 1,   // a stamp before each line
    kTimedWords = 2,   // and one before each syllable
};

struct RunOptions {
    BOOL bUtf8 = FALSE;                 // text files in UTF-8
    CString strCode = kAutoCode;        // the code of the words: "auto", a code page number or name
    TimedLyricsChoice timedLyrics = kTimedNone;
    BOOL bKaraokeSubtitles = FALSE;     // a .ass beside each text file kept
    CString strOffset;                  // seconds that delay every stamp (earlier when negative), as written;
                                        // empty for none
};

// Where the options are remembered, below the user's own settings. These
// names are a contract: an administrator may set them for every user.
extern const char kOptionsKey[];
extern const char kOptionUtf8[];        // number 0 or 1
extern const char kOptionCode[];        // text: "auto", or a code page number or name
extern const char kOptionTimed[];       // number 0 none, 1 lines, 2 words
extern const char kOptionSubtitles[];   // number 0 or 1
extern const char kOptionOffset[];      // text: seconds later, as ParseOffset reads them

// The remembered options. A missing value, one of another type, or one out of
// its range leaves that option alone as it was, and the others are read all the same.
void LoadRunOptions(const CSettingsStore& store, RunOptions* pOptions);
// Remembers all of them; FALSE when any could not be stored.
BOOL SaveRunOptions(CSettingsStore& store, const RunOptions& options);

// What every song of a run with the options gives. Without any (IsNeeded), the
// run writes the plain text files only; a code alone asks for more when it has
// several bytes a character.
SongOptions SongOptionsOf(const RunOptions& options);
