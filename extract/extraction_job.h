// The single-file extraction job: one MIDI or karaoke file into its lyric text file.
#pragma once

#include "extract/song_forms.h"
#include "platform/cstring.h"
#include "platform/types.h"

// Answers of the overwrite prompt.
enum OverwriteAnswer {
    kAnswerCancel = 2,        // closed with Escape or the close box
    kAnswerYes = 1006,
    kAnswerYesAll = 1007,
    kAnswerNo = 1008,
    kAnswerNoAll = 1009,
};

// The notice for a song file without times, a format with one %s for its name.
extern const char kNoTimes[];

// The job and the state it shares with the window. The window operations are
// left to whatever shows the run: the dialog, the command line, the tests.
class CExtractionJob {
public:
    virtual ~CExtractionJob() = default;

    // Turns the file `name` of the working directory into its text file.
    // TRUE when a text file was kept and listed.
    BOOL ExtractLyrics(const char* name);

    // "song.kar" gives "song.txt"; a name without a full stop gives "Error.txt".
    static CString MakeOutputName(const char* name);
    // The timed-lyrics file beside it: "song.lrc", or "Error.lrc".
    static CString MakeLrcName(const char* name);

    CString m_strLyricsFound;   // entries in the found-lyrics list, in decimal
    CString m_strCurFile;       // name of the file being examined
    CString m_strCurFolder;     // folder being scanned
    CString m_strStartFolder;   // folder the run started from, ending in a separator
    BOOL m_bAskOverwrite = TRUE;    // ask before replacing an existing text file
    BOOL m_bSkipExisting = FALSE;   // leave existing text files alone, unasked
    // The text in UTF-8 and timed lyrics, when the command line asks for them;
    // without, the text file is the scanner's bytes as they are.
    CSongForms* m_pForms = nullptr;

protected:
    // Window operations.
    // Copies the bound texts (current file, counters) into their boxes.
    virtual void UpdateBoxes() = 0;
    // Asks whether the existing text file `outputName` may be replaced; an OverwriteAnswer.
    virtual int AskOverwrite(const CString& outputName) = 0;
    // Shows an error met during a run; the run goes on after it.
    virtual void ShowRunError(const CString& text) = 0;
    // Adds an entry to the sorted found-lyrics list, selects it, and returns the list's count.
    virtual int AddFoundLyric(const CString& entry) = 0;
    // Shows a notice that is no error; the run goes on after it.
    virtual void ShowNotice(const CString& text) = 0;

    void ShowCurrentFile(const char* name);
    // Lists a kept text file by its path relative to the start folder.
    void ReportKeptFile(const CString& outputName);

private:
    // Shows an error message naming a file, from a format with one %s.
    void ShowFileError(const char* format, const char* name);
    // Applies the overwrite policy to an output name; FALSE leaves an existing file alone.
    BOOL MayWrite(const CString& outputName);
    // Writes and lists the timed lyrics of the song just kept as text.
    void WriteLrc(const char* name);
    // A new output file goes in place at once, a replacing one beside it first
    // (its name to tempName). Null when it cannot be created.
    FILE* OpenOutput(const CString& outputName, CString& tempName);
    // Closes the output and, with bKeep, puts it in place; else removes it.
    // FALSE when it was not kept (errors shown).
    BOOL CloseOutput(FILE* out, const CString& outputName, const CString& tempName, BOOL bKeep);
};
