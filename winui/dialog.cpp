// The modal dialog, its dialog procedure and data exchange (implements dialog.h).
#include "winui/dialog.h"

#include "winui/win_app.h"

// Ties a CDialog object to a modal window. DoModal passes the object as the start parameter,
// StaticDialogProc stores it in the window at WM_INITDIALOG, and DialogProc hands later messages
// to the virtual handlers. UpdateData runs DoDataExchange in either direction, where DDX_Control
// binds a member once and records it, so that WM_NCDESTROY can clear its handle and the same
// object can be shown again.
void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl)
{
    if (rControl.m_hWnd)
        return;
    rControl.m_hWnd = pDX->m_pDlgWnd->GetDlgItem(nIDC);
    pDX->m_pDlgWnd->m_boundControls.push_back(&rControl);
}

void DDX_Text(CDataExchange* pDX, int nIDC, CString& value)
{
    CWnd control;
    control.m_hWnd = pDX->m_pDlgWnd->GetDlgItem(nIDC);
    if (pDX->m_bSaveAndValidate)
        control.GetWindowText(value);
    else
        control.SetWindowText(value);
}

CDialog::CDialog(UINT nIDTemplate, CWnd* pParentWnd) : m_nIDTemplate(nIDTemplate), m_pParentWnd(pParentWnd) {}

INT_PTR CDialog::DoModal()
{
    // An explicit parent wins; otherwise the application's main window owns the dialog, unless
    // this dialog is that window.
    HWND hOwner = nullptr;
    if (m_pParentWnd)
        hOwner = m_pParentWnd->m_hWnd;
    else if (GetApp() && GetApp()->m_pMainWnd != this && GetApp()->m_pMainWnd)
        hOwner = GetApp()->m_pMainWnd->m_hWnd;
    // Returns what EndDialog was given, or -1 when the dialog cannot be created.
    return DialogBoxParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(m_nIDTemplate), hOwner, StaticDialogProc,
                           reinterpret_cast<LPARAM>(this));
}

void CDialog::EndDialog(int nResult) const
{
    ::EndDialog(m_hWnd, nResult);
}

BOOL CDialog::UpdateData(BOOL bSaveAndValidate)
{
    CDataExchange dx(this, bSaveAndValidate);
    DoDataExchange(&dx);
    return TRUE;
}

void CDialog::GotoDlgCtrl(const CWnd& control) const
{
    // Sent rather than calling SetFocus, so the default button follows and an edit box gets its
    // text selected. TRUE says that wParam is a handle.
    SendMessage(WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(control.m_hWnd), TRUE);
}

void CDialog::CenterWindow() const
{
    RECT area, rect;
    HWND hOwner = GetWindow(m_hWnd, GW_OWNER);
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0);
    // A hidden or minimised owner has no useful place on the screen, so the work area stands in.
    if (hOwner && IsWindowVisible(hOwner) && !::IsIconic(hOwner))
        GetWindowRect(hOwner, &area);
    GetWindowRect(m_hWnd, &rect);
    // For an area from 0 to 400 and a dialog 600 wide, x is (0 + 400 - 600) / 2 = -100, which is
    // raised to 0 below.
    int x = (area.left + area.right - (rect.right - rect.left)) / 2;
    int y = (area.top + area.bottom - (rect.bottom - rect.top)) / 2;
    // Never off the top or left of the screen, where the caption could not be reached.
    SetWindowPos(m_hWnd, nullptr, x < 0 ? 0 : x, y < 0 ? 0 : y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

BOOL CDialog::OnInitDialog()
{
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::OnOK()
{
    UpdateData(TRUE);
    EndDialog(IDOK);
}

void CDialog::OnCancel()
{
    EndDialog(IDCANCEL);
}

void CDialog::DoDataExchange(CDataExchange*) {}

BOOL CDialog::OnCommand(UINT nID, UINT nCode)
{
    if (nCode != BN_CLICKED)
        return FALSE;
    switch (nID) {
    case IDOK: OnOK(); return TRUE;
    case IDCANCEL: OnCancel(); return TRUE;
    }
    return FALSE;
}

BOOL CDialog::OnNotify(UINT, NMHDR*, LRESULT*)
{
    return FALSE;
}

INT_PTR CDialog::OnMessage(UINT, WPARAM, LPARAM)
{
    return FALSE;
}

// Nothing may unwind through the window manager's frames: were anything thrown
// below (only running out of memory can), the program ends here instead.
INT_PTR CALLBACK CDialog::StaticDialogProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) noexcept
{
    CDialog* pDlg;
    if (message == WM_INITDIALOG) {
        pDlg = reinterpret_cast<CDialog*>(lParam);
        pDlg->m_hWnd = hWnd;
        SetWindowLongPtrA(hWnd, DWLP_USER, lParam);
    } else {
        pDlg = reinterpret_cast<CDialog*>(GetWindowLongPtrA(hWnd, DWLP_USER));
    }
    // Messages that come before WM_INITDIALOG (WM_SETFONT) find no object yet.
    if (!pDlg)
        return FALSE;
    return pDlg->DialogProc(message, wParam, lParam);
}

INT_PTR CDialog::DialogProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG: {
        RECT before, after;
        GetWindowRect(m_hWnd, &before);
        BOOL bSetFocus = OnInitDialog();
        GetWindowRect(m_hWnd, &after);
        // An OnInitDialog that moved or resized the window has placed it itself, so only an
        // untouched one is centred.
        if (EqualRect(&before, &after))
            CenterWindow();
        return bSetFocus;
    }
    case WM_COMMAND:
        return OnCommand(LOWORD(wParam), HIWORD(wParam));
    case WM_NOTIFY: {
        LRESULT result = 0;
        NMHDR* pNMHDR = reinterpret_cast<NMHDR*>(lParam);
        if (!OnNotify(static_cast<UINT>(pNMHDR->idFrom), pNMHDR, &result))
            return FALSE;
        // A dialog procedure's return value only says whether the message was handled; the
        // notification's own result travels in DWLP_MSGRESULT.
        SetWindowLongPtrA(m_hWnd, DWLP_MSGRESULT, result);
        return TRUE;
    }
    // The window's last message: its child controls are gone already, and the cleared DWLP_USER
    // keeps any later message from reaching the object.
    case WM_NCDESTROY:
        for (CWnd* pControl : m_boundControls)
            pControl->m_hWnd = nullptr;
        m_boundControls.clear();
        SetWindowLongPtrA(m_hWnd, DWLP_USER, 0);
        m_hWnd = nullptr;
        return FALSE;
    }
    return OnMessage(message, wParam, lParam);
}
