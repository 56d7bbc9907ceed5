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

void CLyricsRun::ReportError(const CString& text)
{
    m_bErrorShown = TRUE;
    m_view.ShowRunError(text);
}

void CLyricsRun::ReportBadFolder(const CString& folder)
{
    ReportError(FormatRunText(kTextBadSubfolder, folder));
}

void CLyricsRun::ReportOutcome(ExtractOutcome outcome, const char* file, const char* output, int nError)
{
    CString text;
    switch (DescribeOutcome(outcome, file, output, nError, &text)) {
    case kMessageError:
        ReportError(text);
        break;
    case kMessageNotice:
        m_view.ShowMessage(text, kCaptionNotice, kIconInformation);
        break;
    case kMessageNone:
        break;
    }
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
        m_hFind = fs::FindFirst(fs::kSongPatterns[m_step], &m_findData, &bFailed);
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
    ExtractResult result = ExtractLyrics(m_findData.cFileName);
    // A file whose text gets its name in the background is told once that is
    // done, and the messages of the files before a file come before its own.
    if (result.outcomes[kFileText] != kOutcomePending) {
        if (CallsForMessage(result))
            FinishPending();
        ReportResult(result);
    }
    // A text that bears its name is listed by the next file at the latest.
    FinishKeptPending();
    m_nExamined++;
    ProgressChanged();
}

BOOL CLyricsRun::CallsForMessage(const ExtractResult& result)
{
    CString text;
    for (int i = 0; i < kSongFiles; i++) {
        if (DescribeOutcome(result.outcomes[i], "", "", 0, &text) != kMessageNone)
            return TRUE;
    }
    return FALSE;
}

void CLyricsRun::ReportResult(const ExtractResult& result)
{
    const ExtractOutcome text = result.outcomes[kFileText];
    ReportOutcome(text, result.strFile,
                  text == kOutcomeNameOfEarlier ? EarlierSongNotice(result) : result.names[kFileText],
                  result.errors[kFileText]);
    BOOL bMissingTold = FALSE;
    for (int i = kFileText + 1; i < kSongFiles; i++) {
        ExtractOutcome outcome = result.outcomes[i];
        if (outcome == kOutcomeNoTimes || outcome == kOutcomeTooBigForTimes) {
            // A song without times is told once, for all the timed files it does not get.
            if (!bMissingTold)
                ReportOutcome(outcome, result.strFile, MissingTimedFiles(result, result.strFile), 0);
            bMissingTold = TRUE;
        } else {
            ReportOutcome(outcome, result.strFile, result.names[i], result.errors[i]);
        }
    }
}

void CLyricsRun::TakeNextFolder()
{
    int last = m_subfolders.GetSize() - 1;
    m_step = kStepMid;
    m_strCurFolder = m_subfolders[last];
    BOOL bEntered = fs::SetCurrentDir(m_strCurFolder);
    m_view.ShowFolder(m_strCurFolder);
    if (!bEntered) {
        ReportBadFolder(m_strCurFolder);
        m_step = kStepDone;
    }
    m_subfolders.RemoveAt(last);
}

// Called when the run's last folder is finished.
void CLyricsRun::EndRun()
{
    FinishPending();
    m_bRunning = FALSE;
    m_view.SetIdleState(TRUE);
    m_view.ShowFolder(m_strStartFolder);
    m_view.FocusExtractButton();
    m_view.StopTimer();
    if (m_nExamined == 0)
        m_view.ShowMessage(RunTextOf(kTextNoSongs), kCaptionProgram, kIconInformation);
}
