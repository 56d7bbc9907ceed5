// COverwriteDlg: the prompt asked before an existing text file is replaced.
#pragma once

#include "runner/extraction_job.h"
#include "winui/dialog.h"

class COverwriteDlg : public CDialog {
public:
    explicit COverwriteDlg(CWnd* pParent = nullptr);

    // DoModal returns the id of the button pressed, IDC_ANSWER_YES,
    // IDC_ANSWER_YES_ALL, IDC_ANSWER_NO or IDC_ANSWER_NO_ALL, or IDCANCEL for
    // Escape and the close box. Ask runs it and gives the run's answer.
    OverwriteAnswer Ask();

    CString m_strMessage;   // the question, set before DoModal or Ask

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnCommand(UINT nID, UINT nCode) override;
};
