// Setting a run up from the folder the user typed, and stopping it early.
#include "runner/lyrics_run.h"

BOOL CLyricsRun::StartRun(const CString& folderText, BOOL bSubfolders, OverwritePolicy policy)
{
    CString folder = folderText;
    if (!folder.IsEmpty() && !fs::EndsWithSep(folder))
        folder += fs::kSep;

    m_nStartError = 0;
    if (fs::GetFolderDriveType(folder) == fs::kDriveCdrom) {
        m_view.ShowMessage(RunTextOf(kTextOpticalDrive), kCaptionNotice, kIconInformation);
        return FALSE;
    }

    BOOL bEntered = fs::SetCurrentDir(folder);
    m_nStartError = bEntered ? 0 : fs::LastError();
    // A folder typed relative to the working directory would lose its meaning as
    // soon as the run moves into a subfolder; from here on it is the absolute one.
    CString absolute = bEntered && !fs::IsAbsolute(folder) ? fs::GetCurrentDir() : CString();
    if (!absolute.IsEmpty()) {
        folder = absolute;
        if (!fs::EndsWithSep(folder))
            folder += fs::kSep;
    }
    m_strStartFolder = folder;
    m_strCurFolder = folder;
    m_view.ResetFoundLyrics();
    m_nLyricsFound = 0;
    m_nFilesWritten = 0;
    m_nFilesLeft = 0;
    m_nExamined = 0;
    m_strCurFile.Empty();
    ProgressChanged();
    if (!bEntered) {
        CString named = m_bNameAsTyped ? folderText : folder;
        m_view.ShowMessage(WithReason(FormatRunText(kTextBadPath, named), m_nStartError), kCaptionProgram,
                           kIconInformation);
        return FALSE;
    }

    m_bRunning = TRUE;
    m_view.SetIdleState(FALSE);
    m_bErrorShown = FALSE;
    m_subfolders.RemoveAll();
    if (bSubfolders) {
        m_view.SetCollecting(TRUE);
        CollectSubfolders(folder);
        m_view.SetCollecting(FALSE);
    }
    m_view.FocusStopButton();

    m_hFind = fs::kNoSearch;
    m_step = kStepMid;
    m_policy = policy;
    // The collection leaves the working directory in the last folder it entered.
    fs::SetCurrentDir(folder);
    m_view.StartTimer();
    return TRUE;
}

CLyricsRun::~CLyricsRun()
{
    CloseSearch();
}

void CLyricsRun::CloseSearch()
{
    if (m_hFind != fs::kNoSearch) {
        fs::FindClose(m_hFind);
        m_hFind = fs::kNoSearch;
    }
}

void CLyricsRun::StopRun()
{
    // A text kept in the background was complete: it keeps its name and is listed.
    FinishPending();
    m_bRunning = FALSE;
    m_view.StopTimer();
    CloseSearch();
    m_view.SetIdleState(TRUE);
}

RunProgress CLyricsRun::Progress() const
{
    return RunProgress{m_strCurFile, m_strStartFolder, m_nExamined, m_nLyricsFound};
}

void CLyricsRun::ProgressChanged()
{
    m_view.UpdateBoxes(Progress());
}

void CLyricsRun::SongCounted()
{
    m_view.SongCounted(Progress());
}
