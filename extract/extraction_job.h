// The single-file extraction job: one MIDI or karaoke file into its lyric text file.
#pragma once

#include <memory>

#include "base/cstring.h"
#include "base/types.h"
#include "extract/extract_result.h"
#include "extract/lyric_scanner.h"
#include "extract/song_pipeline.h"

class CTextOutput;

// Answers to the question whether an existing text file may be replaced.
enum OverwriteAnswer {
    kAnswerYes,      // replace this one
    kAnswerYesAll,   // replace this one and, unasked, every further one
    kAnswerNo,       // leave this one
    kAnswerNoAll,    // leave this one and, unasked, every further one
    kAnswerCancel,   // the question was closed, or could not be asked: as No
};

// What a run does with a text file that is there already. It starts a run as
// given, and only the answers above move it.
enum OverwritePolicy {
    kPolicyAsk,
    kPolicyReplaceAll,
    kPolicySkipAll,
};

// Files whose texts may be kept in the background at a time.
const int kPendingFiles = 16;

// The job and the state a run keeps for it. Showing what happens is left to
// whatever shows the run: the dialog, the command line, the tests.
class CExtractionJob {
public:
    CExtractionJob();
    virtual ~CExtractionJob();

    // Turns the file `name` of the working directory into its text file, and
    // says what became of it; it shows no message.
    ExtractResult ExtractLyrics(const char* name);

    // The file being examined, and the text files listed in this run.
    const CString& CurrentFile() const { return m_strCurFile; }
    int LyricsFound() const { return m_nLyricsFound; }

    CString m_strCurFolder;     // folder being scanned
    CString m_strStartFolder;   // folder the run started from, ending in a separator
    OverwritePolicy m_policy = kPolicyAsk;
    // Asked during a long scan and the subfolder collection; TRUE gives them
    // up, and the text of the file under way is thrown away.
    StopRequest m_pfnStopRequested = nullptr;
    // What every song gives from now on: the text in UTF-8 and timed forms,
    // when they are asked for; without, the text file is the scanner's bytes
    // as they are.
    void SetSongOptions(const SongOptions& options);
    // A text file without timed forms gets its name in the background where
    // the platform can, while the next file is examined:
    // ExtractLyrics then says kOutcomePending, and ReportResult tells the rest
    // when it is done, before anything of a later file is kept or reported.
    BOOL m_bKeepInBackground = FALSE;

protected:
    // Window operations.
    // Copies the run's state (current file, counters) into the boxes that show it.
    virtual void UpdateBoxes() = 0;
    // Asks whether the existing text file `outputName` may be replaced.
    virtual OverwriteAnswer AskOverwrite(const CString& outputName) = 0;
    // Adds an entry to the sorted found-lyrics list and selects it.
    virtual void AddFoundLyric(const CString& entry) = 0;

    BOOL StopRequested() const { return m_pfnStopRequested && m_pfnStopRequested(); }

    // Waits for the text files kept in the background, if any, lists each
    // that got its name, and hands each file's result to ReportResult, in turn.
    void FinishPending();
    // The same for those that are kept already, without waiting.
    void FinishKeptPending();
    // Shows what became of a file whose text was kept in the background.
    virtual void ReportResult(const ExtractResult&) {}

    CString m_strCurFile;
    int m_nLyricsFound = 0;

private:
    void ShowCurrentFile(const char* name);
    // Lists a kept text file by its path relative to the start folder.
    void ReportKeptFile(const CString& outputName);
    // Applies the overwrite policy to an output name; FALSE leaves an existing
    // file alone. *pbReplace tells whether a file bearing the name may be replaced.
    BOOL MayWrite(const CString& outputName, BOOL* pbReplace);
    // Gives a complete output its name and lists it.
    ExtractOutcome KeepOutput(CTextOutput& out, const CString& outputName);
    // Whether the output name may be the one of a text kept in the background.
    BOOL MayBePending(const CString& outputName) const;
    // FinishPending for the first of them alone.
    void FinishFirstPending();
    // Writes and lists one timed form of the song just kept as text.
    ExtractOutcome WriteSongFile(const CString& outputName, SongFile file);

    std::unique_ptr<CSongPipeline> m_pPipeline;
    SongOutputs m_outputs;   // of the song examined last

    // The files whose texts are kept in the background, from the first.
    ExtractResult m_pending[kPendingFiles];
    int m_nFirstPending = 0;
    int m_nPending = 0;
};
