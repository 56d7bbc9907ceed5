// The results of a run's songs, taken at one point in the order the songs
// were handed: each file kept is listed, the song counted, and what became of
// it told.
#include "runner/lyrics_run.h"

#include <chrono>

#include "platform/fs.h"

namespace {

// How long a wait for a song lasts before the stop request is asked again.
const std::chrono::milliseconds kStopPollTime(50);

}  // namespace

int CLyricsRun::TakeResults(BOOL bAll)
{
    // A message told while a result is taken takes no other.
    if (m_bTaking || !m_pExecutor)
        return 0;
    int nTaken = 0;
    for (; m_pExecutor->InFlight() > 0 && (bAll || m_pExecutor->FirstDone()); nTaken++)
        TakeFirst();
    return nTaken;
}

void CLyricsRun::Settle()
{
    if (TakeResults(TRUE) > 0)
        ProgressChanged();
}

void CLyricsRun::TakeFirst()
{
    // A long song on a thread is given up once the stop is asked for.
    while (!m_pExecutor->WaitFirst(kStopPollTime)) {
        if (StopRequested())
            m_pExecutor->GiveUp();
    }
    m_bTaking = TRUE;
    FinishSong(m_pExecutor->TakeResult());
    m_bTaking = FALSE;
}

void CLyricsRun::FinishSong(SongTask& task)
{
    ExtractResult& r = task.result;
    for (int i = 0; i < kSongFiles; i++) {
        if (r.outcomes[i] == kOutcomeKept)
            ReportKeptFile(task.strFolder, r.names[i]);
    }
    KeepAskedForms(task);
    CountSong(r, task.strFolder);
    m_lastResult = r;
    ReportResult(r);
}

void CLyricsRun::KeepAskedForms(SongTask& task)
{
    ExtractResult& r = task.result;
    for (int i = kFileText + 1; i < kSongFiles; i++) {
        if (r.outcomes[i] != kOutcomePending)
            continue;
        CTextOutput& out = task.outs[i];
        FileDecision form = DecideFile(m_policy, fs::JoinPath(task.strFolder, r.names[i]));
        if (form == kFileAsked)
            form = Ask(r.names[i]);
        if (form == kFileLeft) {
            r.outcomes[i] = kOutcomeSkipped;
        } else if (out.Open(m_committer, r.names[i], form == kFileReplaced) != kTextOpened) {
            r.outcomes[i] = kOutcomeCannotWrite;
            r.errors[i] = out.Error();
        } else {
            r.outcomes[i] = CExtractionJob::Keep(out, task.made[i], m_policy, &r.errors[i]);
            if (r.outcomes[i] == kOutcomeKept)
                ReportKeptFile(task.strFolder, r.names[i]);
        }
    }
}

void CLyricsRun::CountSong(const ExtractResult& r, const CString& folder)
{
    BOOL bKept = FALSE;
    for (ExtractOutcome outcome : r.outcomes) {
        bKept = bKept || outcome == kOutcomeKept;
        m_nFilesLeft += outcome == kOutcomeSkipped ? 1 : 0;
    }
    m_nLyricsFound += bKept ? 1 : 0;
    if (bKept && folder == m_written.Folder())
        m_written.Note(SongFileName(r.strFile), r.strFile);
    m_view.SongCounted(Progress());
}

void CLyricsRun::ReportKeptFile(const CString& folder, const CString& outputName)
{
    CString path = fs::JoinPath(folder, outputName);
    // Only the lengths are compared: the entry is what follows the start folder.
    CString entry = path.GetLength() > m_strStartFolder.GetLength() ? path.Mid(m_strStartFolder.GetLength()) : path;
    m_nFilesWritten++;
    m_view.AddFoundLyric(entry);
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

void CLyricsRun::ReportOutcome(ExtractOutcome outcome, const char* file, const char* output, int nError)
{
    CString text;
    switch (DescribeOutcome(outcome, file, output, nError, &text)) {
    case kMessageError:
        ShowError(text);
        break;
    case kMessageNotice:
        m_view.ShowMessage(text, kCaptionNotice, kIconInformation);
        break;
    case kMessageNone:
        break;
    }
}

void CLyricsRun::ShowError(const CString& text)
{
    m_bErrorShown = TRUE;
    m_view.ShowRunError(text);
}

void CLyricsRun::ReportError(const CString& text)
{
    Settle();
    ShowError(text);
}
