// The single-file extraction job: one MIDI or karaoke file into its lyric text file.
#pragma once

#include <deque>
#include <map>
#include <memory>
#include <string>

#include "base/cstring.h"
#include "base/types.h"
#include "forms/extract_result.h"
#include "forms/song_pipeline.h"
#include "midi/lyric_scanner.h"
#include "platform/committer.h"
#include "runner/song_workers.h"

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

// What the job needs of whatever shows it: the dialog, the command line, the tests.
class CJobView {
public:
    virtual ~CJobView() = default;
    // Asks whether the existing file `outputName` may be replaced.
    virtual OverwriteAnswer AskOverwrite(const CString& outputName) = 0;
    // Adds an entry to the sorted found-lyrics list and selects it.
    virtual void AddFoundLyric(const CString& entry) = 0;
    // Called as the stop request is asked, before each block a scan reads
    // and each folder the subfolder collection enters: nothing new is to be
    // shown, and a view may write out what has waited long enough.
    virtual void StillWorking() {}
};

// Asked during a long scan and the subfolder collection; TRUE gives them up.
typedef BOOL (*StopRequest)();

// What a job is given as it is made; nothing changes it afterwards.
struct JobSettings {
    // What every song gives: the text in UTF-8 and timed forms, when they are
    // asked for; without, the text file is the scanner's bytes as they are.
    SongOptions songOptions;
    // A song's files get their names in the background where the platform
    // can, while the next file is examined: ExtractLyrics then says
    // kOutcomePending, and ReportResult tells the rest when it is done,
    // before anything of a later file is kept or reported.
    BOOL bKeepInBackground = FALSE;
    // In the background, songs with timed forms are made and kept on this
    // many threads while the next songs are read; none makes them in turn.
    int nSongWorkers = CSongWorkers::ThreadsForMachine();
    // Asked during a long scan and the subfolder collection; TRUE gives them
    // up, and the text of the file under way is thrown away.
    StopRequest pfnStopRequested = nullptr;
};

// The job and the state a run keeps for it; it reports to the view it is given.
class CExtractionJob : private CStopCheck {
public:
    CExtractionJob(CJobView& view, const JobSettings& settings);
    virtual ~CExtractionJob();
    CExtractionJob(const CExtractionJob&) = delete;
    CExtractionJob& operator=(const CExtractionJob&) = delete;

    // Turns the file `name` of the working directory into its text file, and
    // says what became of it; it shows no message. A text that is there and
    // that the policy leaves keeps the song's forms from being written only
    // where they are there too: a form that is not there yet replaces
    // nothing, and is written whatever the policy.
    ExtractResult ExtractLyrics(const char* name);

    // The file being examined; the songs whose words were kept in this run,
    // in their text or any form (one each, however many files it got); the
    // files written and listed; and the files that were there already and
    // were left as they were.
    const CString& CurrentFile() const { return m_strCurFile; }
    int LyricsFound() const { return m_nLyricsFound; }
    int FilesWritten() const { return m_nFilesWritten; }
    int FilesLeft() const { return m_nFilesLeft; }

    CString m_strCurFolder;     // folder being scanned
    CString m_strStartFolder;   // folder the run started from, ending in a separator
    OverwritePolicy m_policy = kPolicyAsk;

    // What gives the job's files their names, made with the first of them.
    CCommitter& Committer();

protected:
    // The file under way changed: the run shows where it stands.
    virtual void ProgressChanged() = 0;
    // A song was counted: the run tells where it stands.
    virtual void SongCounted() = 0;

    // The view hears that the run is still at work, then the stop request is asked.
    BOOL StopRequested() override;

    // Waits for the text files kept in the background, if any, lists each
    // that got its name, and hands each file's result to ReportResult, in turn.
    void FinishPending();
    // The same for those that are kept already, without waiting.
    void FinishKeptPending();
    // Shows what became of a file whose text was kept in the background.
    virtual void ReportResult(const ExtractResult&) {}

    // Counts a song of `folder` whose result is final, and notes the name
    // of its text when it wrote a file.
    void CountSong(const ExtractResult& r, const CString& folder);

    CString m_strCurFile;
    int m_nLyricsFound = 0;
    int m_nFilesWritten = 0;
    int m_nFilesLeft = 0;

private:
    CJobView& m_jobView;
    const JobSettings m_settings;

    void ShowCurrentFile(const char* name);
    // Lists a kept file of the folder by its path relative to the start folder.
    void ReportKeptFile(const CString& folder, const CString& outputName);
    // Applies the overwrite policy to an output name; FALSE leaves an existing
    // file alone. *pbReplace tells whether a file bearing the name may be replaced.
    BOOL MayWrite(const CString& outputName, BOOL* pbReplace);
    ExtractResult ExtractSong(const char* name);
    // Writes the timed forms of the song just scanned, each as the policy says.
    void WriteForms(ExtractResult& r);
    // Gives a complete output its name and lists it; *pnError tells why it failed.
    ExtractOutcome KeepOutput(CTextOutput& out, const CString& outputName, int* pnError);
    // Whether the output name may be the one of a text kept in the background.
    BOOL MayBePending(const CString& outputName) const;
    // Writes and lists one timed form of the song just kept as text.
    ExtractOutcome WriteSongFile(const CString& outputName, SongFile file, int* pnError);
    // The names of the timed forms the song `name` gives, in formNames (empty
    // for a form not asked for); TRUE when one bears a name taken already, so
    // that it is asked about once the text is listed and the song is kept in turn.
    BOOL FormWaitsForItsText(const char* name, CString (&formNames)[kSongFiles]);
    // Hands the song's text, and its timed forms, over to be kept in the
    // background; FALSE when they are to be kept in turn, and `out` is then as it was.
    BOOL HandSong(ExtractResult& r, CTextOutput& out, const char* name);
    // Reads a song of timed forms whole and hands it to the workers, which
    // make and keep its files; TRUE when the song is dealt with (`in` is then
    // closed), FALSE when it is to be made in turn from the start of `in`.
    // With bTextLeft the text is there and left as it is: the song's forms alone are written.
    BOOL HandToWorkers(ExtractResult& r, FILE* in, const char* name, long long nSize, BOOL bReplaceText,
                       BOOL bTextLeft);
    // The songs' workers, started with the first song they take.
    CSongWorkers& Workers();
    // Waits for the first song's files kept in the background, then lists and reports it.
    void FinishFirstPending();
    // The song of the folder under way, other than `name`, that wrote files
    // under the text name `textName` in this run; null when none did.
    const CString* EarlierSongOf(const char* name, const CString& textName) const;

    // The songs of the folder m_strWrittenFolder that wrote a file in this
    // run, by their text's name with its ASCII letters small: the first of
    // two songs that give one text name (song.mid, song.kar) keeps it, and
    // the other writes nothing.
    struct WrittenSong {
        CString strText;
        CString strSong;
    };
    std::multimap<std::string, WrittenSong> m_written;
    CString m_strWrittenFolder;

    // A song whose files are kept in the background.
    struct PendingSong {
        ExtractResult result;
        CString strFolder;          // the folder it is listed from
        BOOL bHanded[kSongFiles] = {};   // the files handed over, in order
        BOOL bOnWorkers = FALSE;    // the song is made and kept by the workers
    };
    std::unique_ptr<CSongPipeline> m_pPipeline;
    SongOutputs m_outputs;   // of the song examined last
    std::deque<PendingSong> m_pending;
    std::unique_ptr<CCommitter> m_pCommitter;
    // Destroyed before the committer, once they have kept what they were handed.
    std::unique_ptr<CSongWorkers> m_pWorkers;
    CString m_strCommitFolder;   // the folder the committer was last told
};
