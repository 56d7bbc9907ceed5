// CLyricsDlg: the main window. It owns a run (CLyricsRun holds all of its
// logic and state), shows it as its view with its controls, and drives it
// with timer 1.
#pragma once

#include <memory>
#include <vector>

#include "runner/lyrics_run.h"
#include "winui/controls.h"
#include "winui/dialog.h"

class CLyricsDlg : public CDialog, public RunView {
public:
    explicit CLyricsDlg(CWnd* pParent = nullptr);

    CButton m_btnBrowse;
    CButton m_btnHelp;
    CEdit m_editFolder;
    CButton m_chkSubfolders;
    CButton m_btnCancel;
    CButton m_btnExtract;
    CListBox m_listLyrics;
    HICON m_hIcon;
    // The texts of the boxes "Totale file esaminati", "Totale testi estratti" and "File esaminato".
    CString m_strFilesExamined;
    CString m_strLyricsFound;
    CString m_strCurFile;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    BOOL OnCommand(UINT nID, UINT nCode) override;
    INT_PTR OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

    // The run's view.
    void UpdateBoxes(const RunProgress& progress) override;
    void SongCounted(const RunProgress& progress) override;
    OverwriteAnswer AskOverwrite(const CString& outputName) override;
    void ShowRunError(const CString& text) override;
    void AddFoundLyric(const CString& entry) override;
    void ResetFoundLyrics() override;
    void ShowFolder(const CString& folder) override;
    void EnterFolder(const CString& folder) override;
    void SetIdleState(BOOL bIdle) override;
    void SetCollecting(BOOL bCollecting) override;
    void FocusExtractButton() override;
    void FocusStopButton() override;
    void StartTimer() override;
    void StopTimer() override;
    void ShowMessage(const CString& text, RunText caption, MessageIcon icon) override;

private:
    void OnExtract();
    void OnExitOrStop();
    void OnHelpButton();
    void OnBrowse();
    void OnTimer();
    BOOL IsRunning() const { return m_pRun && m_pRun->IsRunning(); }
    void ShowProgress();
    // Puts the counters and current file the run told last into their boxes.
    void ShowBoxes();
    static LONGLONG CountsPerSecond();
    void SelectFoundLyric(const CString& entry);
    BOOL OnSysCommand(UINT nID);
    void OnAbout();
    void OnOptions();
    BOOL OnPaint();
    HICON OnQueryDragIcon() const { return m_hIcon; }

    BOOL m_bTimer = FALSE;   // timer 1 is set
    BOOL m_bInTick = FALSE;  // OnTimer is running the run
    // Progress waiting to be shown (see ShowProgress).
    BOOL m_bBatching = FALSE;       // within a timer message
    BOOL m_bBoxesStale = FALSE;     // the boxes wait for the texts of the last files
    std::vector<CString> m_pendingLyrics;   // entries not yet in the list
    LONGLONG m_nShownAt = 0;        // performance counter when progress was last shown
    RunProgress m_progress;         // where the run stood when it last told
    // Made as each run starts, with the options read then.
    std::unique_ptr<CLyricsRun> m_pRun;
};
