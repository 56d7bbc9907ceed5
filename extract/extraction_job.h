// The single-file extraction job: one MIDI or karaoke file into its lyric text file.
#pragma once

#include "base/cstring.h"
#include "base/types.h"
#include "extract/lyric_scanner.h"
#include "extract/song_forms.h"

class CTextOutput;

// Answers of the overwrite prompt.
enum OverwriteAnswer {
    kAnswerCancel = 2,        // closed with Escape or the close box
    kAnswerYes = 1006,
    kAnswerYesAll = 1007,
    kAnswerNo = 1008,
    kAnswerNoAll = 1009,
};

// What a run does with a text file that is there already, as it starts.
enum OverwritePolicy {
    kPolicyAsk,
    kPolicyReplaceAll,
    kPolicySkipAll,
};

// Messages about one file, each a format with one %s for its name.
extern const char kCannotOpen[];    // the input cannot be opened, or is no plain file
extern const char kCannotRead[];    // reading the input failed part-way
extern const char kCannotWrite[];   // the text file cannot be written or may not be replaced
extern const char kNoTimes[];       // a song file without times gets no timed lyrics (a notice)
extern const char kTooBigForTimes[];   // nor does one too big to be held for them (a notice)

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

    // TRUE once the run has shown an error message.
    BOOL ErrorShown() const { return m_bErrorShown; }

    CString m_strLyricsFound;   // entries in the found-lyrics list, in decimal
    CString m_strCurFile;       // name of the file being examined
    CString m_strCurFolder;     // folder being scanned
    CString m_strStartFolder;   // folder the run started from, ending in a separator
    BOOL m_bAskOverwrite = TRUE;    // ask before replacing an existing text file
    BOOL m_bSkipExisting = FALSE;   // leave existing text files alone, unasked
    // Asked during a long scan and the subfolder collection; TRUE gives them
    // up, and the text of the file under way is thrown away.
    StopRequest m_pfnStopRequested = nullptr;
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
    // Shows an error through ShowRunError and remembers that one was shown.
    void ReportError(const CString& text);
    BOOL StopRequested() const { return m_pfnStopRequested && m_pfnStopRequested(); }

    BOOL m_bErrorShown = FALSE;

private:
    // Shows an error message naming a file, from a format with one %s.
    void ShowFileError(const char* format, const char* name);
    // Applies the overwrite policy to an output name; FALSE leaves an existing
    // file alone. *pbReplace tells whether a file bearing the name may be replaced.
    BOOL MayWrite(const CString& outputName, BOOL* pbReplace);
    // Gives a complete output its name and lists it; FALSE (errors shown) when it was not kept.
    BOOL KeepOutput(CTextOutput& out, const CString& outputName);
    // Writes and lists the timed lyrics of the song just kept as text.
    void WriteLrc(const char* name);
};
