// Setting a run up from the folder the user typed, and stopping it early.
#include "runner/lyrics_run.h"

CLyricsRun::CLyricsRun(RunView& view, const RunSettings& settings) : m_view(view), m_settings(settings) {}

CLyricsRun::~CLyricsRun()
{
    CloseSearch();
}

BOOL CLyricsRun::StartRun(const CString& folderText, BOOL bSubfolders, OverwritePolicy policy)
{
    CString folder = folderText;
    if (!folder.IsEmpty() && !fs::EndsWithSep(folder))
        folder += fs::kSep;

    m_nStartError = 0;
    // A run started again starts with no song of the last in flight.
    Settle();
    m_pExecutor.reset();
    if (fs::GetFolderDriveType(folder) == fs::kDriveCdrom) {
        m_view.ShowMessage(RunTextOf(kTextOpticalDrive), kCaptionNotice, kIconInformation);
        return FALSE;
    }

    BOOL bEntered = fs::CanEnter(folder);
    m_nStartError = bEntered ? 0 : fs::LastError();
    // A folder typed relative to the working directory is the absolute one
    // from here on, named as the working directory would be once it is entered.
    CString absolute = bEntered && !fs::IsAbsolute(folder) ? fs::FullPath(folder) : CString();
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
        CString named = m_settings.bNameAsTyped ? folderText : folder;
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
    m_view.EnterFolder(folder);
    m_view.StartTimer();
    return TRUE;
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
    // A song under way that was read whole is kept and listed; a long one
    // still being read is given up.
    if (m_pExecutor)
        m_pExecutor->GiveUp();
    Settle();
    m_bRunning = FALSE;
    m_view.StopTimer();
    CloseSearch();
    m_view.SetIdleState(TRUE);
}

ExtractResult CLyricsRun::ExtractLyrics(const char* name)
{
    HandSong(name);
    Settle();
    return m_lastResult;
}

BOOL CLyricsRun::StopRequested()
{
    m_view.StillWorking();
    return m_settings.pfnStopRequested && m_settings.pfnStopRequested();
}

RunProgress CLyricsRun::Progress() const
{
    return RunProgress{m_strCurFile, m_strStartFolder, m_nExamined, m_nLyricsFound};
}

void CLyricsRun::ProgressChanged()
{
    m_view.UpdateBoxes(Progress());
}
