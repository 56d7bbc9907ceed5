// The scan driver: each tick advances the directory search by one entry, so the
// window keeps answering between files. The start folder comes first, then the
// collected subfolders from the last to the first; "*.mid" (song.midi among
// them) before "*.kar".
#include "runner/lyrics_run.h"

namespace {

static_assert(kStepDone == fs::kSongPatternCount, "a search step for each song pattern");

FolderStep NextStep(FolderStep step)
{
    return step == kStepMid ? kStepKar : kStepDone;
}

}  // namespace

void CLyricsRun::ReportBadFolder(const CString& folder)
{
    ReportError(FormatRunText(kTextBadSubfolder, folder));
}

void CLyricsRun::ScanTick()
{
    if (m_hFind != fs::kNoSearch) {
        if (fs::FindNext(m_hFind, &m_findData)) {
            ExamineEntry();
            return;
        }
        if (fs::FindFailed(m_hFind))
            ReportBadFolder(m_strCurFolder);
        CloseSearch();
        m_step = NextStep(m_step);
        return;
    }

    // A search that finds nothing moves on to the next pattern, whose search
    // waits for the next tick, or after the last pattern to the next folder at once.
    if (m_step != kStepDone) {
        BOOL bFailed = FALSE;
        m_hFind = fs::FindFirst(fs::JoinPath(m_strCurFolder, fs::kSongPatterns[m_step]), &m_findData, &bFailed);
        if (m_hFind != fs::kNoSearch) {
            ExamineEntry();
            return;
        }
        // A folder that cannot be listed is reported once, and left.
        if (bFailed)
            ReportBadFolder(m_strCurFolder);
        m_step = bFailed ? kStepDone : NextStep(m_step);
        if (m_step != kStepDone)
            return;
    }

    if (m_subfolders.IsEmpty())
        EndRun();
    else
        TakeNextFolder();
}

void CLyricsRun::ExamineEntry()
{
    HandSong(m_findData.cFileName);
    // What became of the songs made already is told now, the rest later.
    TakeResults(FALSE);
    m_nExamined++;
    ProgressChanged();
}

void CLyricsRun::TakeNextFolder()
{
    // A folder's songs are told before the next folder is named.
    Settle();
    int last = m_subfolders.GetSize() - 1;
    m_step = kStepMid;
    m_strCurFolder = m_subfolders[last];
    BOOL bEntered = fs::CanEnter(m_strCurFolder);
    m_view.ShowFolder(m_strCurFolder);
    if (bEntered) {
        m_view.EnterFolder(m_strCurFolder);
    } else {
        ReportBadFolder(m_strCurFolder);
        m_step = kStepDone;
    }
    m_subfolders.RemoveAt(last);
}

// Called when the run's last folder is finished.
void CLyricsRun::EndRun()
{
    Settle();
    m_bRunning = FALSE;
    m_view.SetIdleState(TRUE);
    m_view.ShowFolder(m_strStartFolder);
    m_view.FocusExtractButton();
    m_view.StopTimer();
    if (m_nExamined == 0)
        m_view.ShowMessage(RunTextOf(kTextNoSongs), kCaptionProgram, kIconInformation);
}
