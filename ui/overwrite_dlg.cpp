// The overwrite prompt: shows the question and ends with the answer's button id.
#include "ui/overwrite_dlg.h"

#include "extract/extraction_job.h"
#include "ui/resource.h"

static_assert(IDC_ANSWER_YES == kAnswerYes && IDC_ANSWER_YES_ALL == kAnswerYesAll && IDC_ANSWER_NO == kAnswerNo
                  && IDC_ANSWER_NO_ALL == kAnswerNoAll && IDCANCEL == kAnswerCancel,
              "the prompt's results are the job's answers");

COverwriteDlg::COverwriteDlg(CWnd* pParent) : CDialog(IDD_OVERWRITE, pParent) {}

void COverwriteDlg::DoDataExchange(CDataExchange* pDX)
{
    DDX_Text(pDX, IDC_MESSAGE, m_strMessage);
}

BOOL COverwriteDlg::OnCommand(UINT nID, UINT nCode)
{
    if (nCode == BN_CLICKED) {
        switch (nID) {
        case IDC_ANSWER_YES: EndDialog(IDC_ANSWER_YES); return TRUE;
        case IDC_ANSWER_YES_ALL: EndDialog(IDC_ANSWER_YES_ALL); return TRUE;
        case IDC_ANSWER_NO: EndDialog(IDC_ANSWER_NO); return TRUE;
        case IDC_ANSWER_NO_ALL: EndDialog(IDC_ANSWER_NO_ALL); return TRUE;
        }
    }
    return CDialog::OnCommand(nID, nCode);
}
