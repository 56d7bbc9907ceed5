// The scan driver: each tick advances the directory search by one entry, so the
// window keeps answering between files. The start folder comes first, then the
// collected subfolders from the last to the first; "*.mid" before "*.kar".
#include "scan/lyrics_run.h"

namespace {
const char* const kFilePatterns[2] = {"*.mid", "*.kar"};
const char kBadFolder[] = "ERRORE: Sottocartella \"%s\" non valida!";
}  // namespace

// The collection has no timer to stop, so its message goes straight to a box.
void CLyricsRun::ReportBadFolder(const CString& folder, BOOL bCollecting)
{
    CString text;
    text.Format(kBadFolder, static_cast<const char*>(folder));
    if (bCollecting) {
        m_bErrorShown = TRUE;
        ShowMessage(text, "Errore", kIconWarning);
    } else {
        ReportError(text);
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
            ReportBadFolder(m_strCurFolder, FALSE);
        fs::FindClose(m_hFind);
        m_hFind = fs::kNoSearch;
        m_nPattern++;
        return;
    }

    if (m_nPattern < 2) {
        BOOL bFailed = FALSE;
        m_hFind = fs::FindFirst(kFilePatterns[m_nPattern], &m_findData, &bFailed);
        if (m_hFind != fs::kNoSearch) {
            ExamineEntry();
            return;
        }
        // A folder that cannot be listed is reported once, and left.
        if (bFailed) {
            ReportBadFolder(m_strCurFolder, FALSE);
            m_nPattern = 1;
        }
    }

    m_nPattern++;
    if (m_nPattern < 2)
        return;

    if (m_subfolders.IsEmpty())
        EndRun();
    else
        TakeNextFolder();
}

void CLyricsRun::ExamineEntry()
{
    ExtractLyrics(m_findData.cFileName);
    m_nExamined++;
    m_strFilesExamined.Format("%d", m_nExamined);
    UpdateBoxes();
}

void CLyricsRun::TakeNextFolder()
{
    int last = m_subfolders.GetSize() - 1;
    m_nPattern = 0;
    m_strCurFolder = m_subfolders[last];
    BOOL bEntered = fs::SetCurrentDir(m_strCurFolder);
    ShowFolder(m_strCurFolder);
    if (!bEntered) {
        ReportBadFolder(m_strCurFolder, FALSE);
        m_nPattern = 2;
    }
    m_subfolders.RemoveAt(last);
}

// Called when the run's last folder is finished.
void CLyricsRun::EndRun()
{
    SetIdleState(TRUE);
    ShowFolder(m_strStartFolder);
    FocusExtractButton();
    StopTimer();
    if (m_nExamined == 0)
        ShowMessage("Nessun file midi o kar trovato!", "Versaro", kIconInformation);
}
