// The overwrite prompt: shows the question and ends with the answer's button id.
#include "ui/overwrite_dlg.h"

#include "ui/resource.h"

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

// Anything but a button's id (Escape, the close box, a prompt that could not
// be shown) leaves the file alone, as No does.
OverwriteAnswer COverwriteDlg::Ask()
{
    switch (DoModal()) {
    case IDC_ANSWER_YES: return kAnswerYes;
    case IDC_ANSWER_YES_ALL: return kAnswerYesAll;
    case IDC_ANSWER_NO: return kAnswerNo;
    case IDC_ANSWER_NO_ALL: return kAnswerNoAll;
    default: return kAnswerCancel;
    }
}
