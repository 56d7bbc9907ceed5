// A whole run: set-up, the scan driver one directory entry per tick, the
// subfolder collector, the overwrite policy, the songs handed to the executor
// and their results taken in turn, and interruption. It reports to the view
// it is given, whose timer (or loop) delivers its ticks.
#pragma once

#include <memory>
#include <set>
#include <vector>

#include "base/cstring.h"
#include "forms/song_options.h"
#include "platform/committer.h"
#include "platform/fs.h"
#include "runner/run_view.h"
#include "runner/song_executor.h"
#include "runner/song_plan.h"
#include "runner/song_task.h"
#include "runner/written_songs.h"
#include "texts/run_texts.h"

// Where the scan of a folder stands.
enum FolderStep {
    kStepMid,    // searching "*.mid", which finds song.midi too
    kStepKar,    // searching "*.kar"
    kStepDone,   // the folder is finished, or given up
};

// Asked during a long scan and the subfolder collection; TRUE gives them up.
typedef BOOL (*StopRequest)();

// What a run is given as it is made; nothing changes it afterwards.
struct RunSettings {
    // What every song gives: the text in UTF-8 and timed forms, when they are
    // asked for; without, the text file is the scanner's bytes as they are.
    SongOptions songOptions;
    // The threads that make and keep the songs while the next are read and
    // decided; none makes each as it is handed, in turn, where the list and
    // the messages are read as they come.
    int nThreads = CSongExecutor::ThreadsForMachine();
    // Asked during a long scan, the subfolder collection and a wait for the
    // songs; TRUE gives them up, and the text of a long song under way is
    // thrown away.
    StopRequest pfnStopRequested = nullptr;
    // A refused start names the folder as it was typed, not completed with a
    // separator as the window names it.
    BOOL bNameAsTyped = FALSE;
};

class CLyricsRun : private CStopCheck, private CFilePolicy {
public:
    CLyricsRun(RunView& view, const RunSettings& settings);
    // A run dropped part-way lets go of the folder it was listing, and its
    // executor keeps what it was handed.
    virtual ~CLyricsRun();
    CLyricsRun(const CLyricsRun&) = delete;
    CLyricsRun& operator=(const CLyricsRun&) = delete;

    // Sets a run up from the folder as typed, with the policy for existing text
    // files, and starts the timer. FALSE when the start was refused (optical
    // drive, folder not valid).
    BOOL StartRun(const CString& folderText, BOOL bSubfolders, OverwritePolicy policy);

    // One tick of the run's timer: at most one directory entry is examined.
    void ScanTick();

    // Stops a run under way, leaving its results and the folder it was in.
    void StopRun();

    // Examines the file `name` of the folder under way, and waits for what
    // became of it, told as every song's is.
    ExtractResult ExtractLyrics(const char* name);

    // Appends every folder below `path` to the folders still to scan, each before its own subfolders.
    void CollectSubfolders(CString path);

    // From the start of a run until it ends or is stopped.
    BOOL IsRunning() const { return m_bRunning; }
    // Directory entries examined in this run.
    int FilesExamined() const { return m_nExamined; }
    // The file being examined; the songs whose words were kept in this run,
    // in their text or any form (one each, however many files it got); the
    // files written and listed; and the files that were there already and
    // were left as they were.
    const CString& CurrentFile() const { return m_strCurFile; }
    int LyricsFound() const { return m_nLyricsFound; }
    int FilesWritten() const { return m_nFilesWritten; }
    int FilesLeft() const { return m_nFilesLeft; }
    // Folders still to scan, taken from the end.
    const CStringArray& Subfolders() const { return m_subfolders; }
    // TRUE once the run has shown an error message.
    BOOL ErrorShown() const { return m_bErrorShown; }
    // Why the last start was refused for a folder that could not be entered:
    // the system's error (fs::LastError); 0 after any other start.
    int StartError() const { return m_nStartError; }

    // Shows an error through the view and remembers that one was shown;
    // what became of the songs before it is told first.
    void ReportError(const CString& text);

    // What gives the run's files their names.
    CCommitter& Committer() { return m_committer; }

    CString m_strCurFolder;     // folder being scanned
    CString m_strStartFolder;   // folder the run started from, ending in a separator
    OverwritePolicy m_policy = kPolicyAsk;

private:
    // Folders by identity (volume, index), each collected at most once per run.
    typedef std::set<fs::FolderId> FolderSet;

    // The view hears that the run is still at work, then the stop request is asked.
    BOOL StopRequested() override;
    // Where the run stands now, as values.
    RunProgress Progress() const;
    void ProgressChanged();

    // The song's side on the run's thread (song_hand_over.cpp): its names,
    // the policy, its files opened, and the task handed.
    void HandSong(const char* name);
    // The policy songs are planned under here, and its question.
    OverwritePolicy Policy() const override;
    FileDecision Ask(const CString& name) override;
    // Whether a song in flight of the folder under way may give a file one
    // of the names of `song`, as a file system blind to case compares them.
    BOOL InFlightMayName(const SongTask& song) const;
    CSongExecutor& Executor();

    // The results (song_results.cpp): taken in the order the songs were
    // handed, each listed, counted and told; with bAll until none is in
    // flight, else those made already. How many were taken.
    int TakeResults(BOOL bAll);
    // Waits for the first song in flight, asking the stop request meanwhile, and takes it.
    void TakeFirst();
    // Takes every result, and shows where the run then stands.
    void Settle();
    void FinishSong(SongTask& task);
    // Asks about each form of the song whose name something bears, and keeps those the answers allow.
    void KeepAskedForms(SongTask& task);
    // Counts a song of `folder` whose result is final, and notes the name
    // of its text when it wrote a file.
    void CountSong(const ExtractResult& r, const CString& folder);
    // Lists a kept file of the folder by its path relative to the start folder.
    void ReportKeptFile(const CString& folder, const CString& outputName);
    void ReportResult(const ExtractResult& result);
    // Shows the message, if any, that an outcome calls for; nError is the
    // system's error of an output not written.
    void ReportOutcome(ExtractOutcome outcome, const char* file, const char* output, int nError);
    void ShowError(const CString& text);

    void ExamineEntry();
    void TakeNextFolder();
    // Ends the search of the folder being listed, if one is open.
    void CloseSearch();
    void EndRun();
    // Reports a folder that cannot be entered or listed.
    void ReportBadFolder(const CString& folder);
    void CollectBelow(const CString& path, FolderSet& seen);

    RunView& m_view;
    const RunSettings m_settings;
    CCommitter m_committer;
    CString m_strCommitFolder;   // the folder the committer was last told
    // Made with the first song; destroyed before the committer, once it has
    // kept what it was handed.
    std::unique_ptr<CSongExecutor> m_pExecutor;
    BOOL m_bTaking = FALSE;   // results are being taken: a message of one takes no more
    ExtractResult m_lastResult;   // of the song taken last

    CWrittenSongs m_written;

    CString m_strCurFile;
    int m_nLyricsFound = 0;
    int m_nFilesWritten = 0;
    int m_nFilesLeft = 0;
    CStringArray m_subfolders;
    FolderStep m_step = kStepMid;
    fs::FindData m_findData = {};
    fs::FindHandle m_hFind = fs::kNoSearch;
    int m_nExamined = 0;
    BOOL m_bRunning = FALSE;
    BOOL m_bErrorShown = FALSE;
    int m_nStartError = 0;
};
