// The scan driver: each tick advances the directory search by one entry, so the
// window keeps answering between files. The start folder comes first, then the
// collected subfolders from the last to the first; "*.mid" before "*.kar".
#include "scan/lyrics_run.h"

namespace {
const char* const kFilePatterns[2] = {"*.mid", "*.kar"};
}

void CLyricsRun::ScanTick()
{
    if (m_hFind != fs::kNoSearch) {
        if (fs::FindNext(m_hFind, &m_findData)) {
            ExamineEntry();
            return;
        }
        fs::FindClose(m_hFind);
        m_hFind = fs::kNoSearch;
        m_nPattern++;
        return;
    }

    if (m_nPattern < 2) {
        m_hFind = fs::FindFirst(kFilePatterns[m_nPattern], &m_findData);
        if (m_hFind != fs::kNoSearch) {
            ExamineEntry();
            return;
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
        CString text;
        text.Format("ERRORE: Sottocartella \"%s\" non valida!", static_cast<const char*>(m_strCurFolder));
        ShowRunError(text);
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
