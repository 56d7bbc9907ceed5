// A whole run: set-up, the scan driver one directory entry per tick, the
// subfolder collector, and interruption. It reports to the view it is given,
// whose timer (or loop) delivers its ticks.
#pragma once

#include <set>
#include <vector>

#include "base/cstring.h"
#include "platform/fs.h"
#include "runner/extraction_job.h"
#include "runner/run_view.h"
#include "texts/run_texts.h"

// Where the scan of a folder stands.
enum FolderStep {
    kStepMid,    // searching "*.mid", which finds song.midi too
    kStepKar,    // searching "*.kar"
    kStepDone,   // the folder is finished, or given up
};

// What a run is given as it is made: the job's settings, and the run's own.
struct RunSettings : JobSettings {
    // A refused start names the folder as it was typed, not completed with a
    // separator as the window names it.
    BOOL bNameAsTyped = FALSE;
};

class CLyricsRun : public CExtractionJob {
public:
    CLyricsRun(RunView& view, const RunSettings& settings)
        : CExtractionJob(view, settings), m_view(view), m_bNameAsTyped(settings.bNameAsTyped)
    {
    }
    // A run dropped part-way lets go of the folder it was listing.
    ~CLyricsRun() override;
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

    // Appends every folder below `path` to the folders still to scan, each before its own subfolders.
    void CollectSubfolders(CString path);

    // From the start of a run until it ends or is stopped.
    BOOL IsRunning() const { return m_bRunning; }
    // Directory entries examined in this run.
    int FilesExamined() const { return m_nExamined; }
    // Folders still to scan, taken from the end.
    const CStringArray& Subfolders() const { return m_subfolders; }
    // TRUE once the run has shown an error message.
    BOOL ErrorShown() const { return m_bErrorShown; }
    // Why the last start was refused for a folder that could not be entered:
    // the system's error (fs::LastError); 0 after any other start.
    int StartError() const { return m_nStartError; }

    // Shows an error through the view and remembers that one was shown.
    void ReportError(const CString& text);

private:
    void ProgressChanged() override;
    void SongCounted() override;
    // Where the run stands now, as values.
    RunProgress Progress() const;

    // Folders by identity (volume, index), each collected at most once per run.
    typedef std::set<fs::FolderId> FolderSet;

    void ExamineEntry();
    void ReportResult(const ExtractResult& result) override;
    static BOOL CallsForMessage(const ExtractResult& result);
    // Shows the message, if any, that an outcome calls for; nError is the
    // system's error of an output not written.
    void ReportOutcome(ExtractOutcome outcome, const char* file, const char* output, int nError);
    void TakeNextFolder();
    // Ends the search of the folder being listed, if one is open.
    void CloseSearch();
    void EndRun();
    // Reports a folder that cannot be entered or listed.
    void ReportBadFolder(const CString& folder);
    void CollectBelow(const CString& path, FolderSet& seen);

    RunView& m_view;
    const BOOL m_bNameAsTyped;
    CStringArray m_subfolders;
    FolderStep m_step = kStepMid;
    fs::FindData m_findData = {};
    fs::FindHandle m_hFind = fs::kNoSearch;
    int m_nExamined = 0;
    BOOL m_bRunning = FALSE;
    BOOL m_bErrorShown = FALSE;
    int m_nStartError = 0;
};
