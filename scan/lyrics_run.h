// A whole run: set-up, the scan driver one directory entry per tick, the
// subfolder collector, and interruption. Shown by a window that serves the
// window operations below and delivers the ticks of its timer.
#pragma once

#include <set>
#include <utility>
#include <vector>

#include "base/cstring.h"
#include "extract/extraction_job.h"
#include "platform/fs.h"

// Icons of the message boxes a run shows.
enum MessageIcon {
    kIconWarning,
    kIconInformation,
};

class CLyricsRun : public CExtractionJob {
public:
    // Sets a run up from the folder as typed, with the policy for existing text
    // files, and starts the timer. FALSE when the start was refused (optical
    // drive, folder not valid).
    BOOL StartRun(const CString& folderText, BOOL bSubfolders, OverwritePolicy policy);

    // One tick of the run's timer: at most one directory entry is examined.
    void ScanTick();

    // Stops a run under way, leaving its results and the folder it was in.
    void StopRun();

    // Appends every folder below `path` to m_subfolders, each before its own subfolders.
    void CollectSubfolders(CString path);

    CString m_strFilesExamined;   // m_nExamined in decimal
    CStringArray m_subfolders;    // folders still to scan, taken from the end
    int m_nPattern = 0;           // 0 "*.mid", 1 "*.kar", 2 or more: folder finished
    fs::FindData m_findData = {};
    fs::FindHandle m_hFind = fs::kNoSearch;
    int m_nExamined = 0;

protected:
    // Window operations, besides those of the job.
    virtual void ShowFolder(const CString& folder) = 0;     // the folder box's text
    virtual void ResetFoundLyrics() = 0;                    // empties the found-lyrics list
    // Those a front end without controls may leave as they are.
    virtual void SetIdleState(BOOL) {}                      // controls idle, or running
    virtual void SetCollecting(BOOL) {}                     // stop and help buttons off while collecting
    virtual void FocusExtractButton() {}
    virtual void FocusStopButton() {}
    virtual void StartTimer() = 0;
    virtual void StopTimer() = 0;
    virtual void ShowMessage(const CString& text, const char* caption, MessageIcon icon) = 0;
    // A notice of the job is an information box.
    void ShowNotice(const CString& text) override { ShowMessage(text, "Avviso", kIconInformation); }

private:
    // Folders by identity (volume, index), each collected at most once per run.
    typedef std::set<std::pair<unsigned long long, unsigned long long>> FolderSet;

    void ExamineEntry();
    void TakeNextFolder();
    void EndRun();
    // Reports a folder that cannot be entered or listed.
    void ReportBadFolder(const CString& folder, BOOL bCollecting);
    void CollectBelow(const CString& path, FolderSet& seen);
};
