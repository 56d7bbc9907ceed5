// CDialog: a modal dialog built from a dialog template of the program's
// resources, with data exchange between its controls and members, and its
// messages handed to virtual handlers that each dialog class overrides.
#pragma once

#include <vector>

#include <windows.h>
#include <commctrl.h>

#include "winui/wnd.h"

class CDialog;

// The direction of one data exchange: to the controls, or back from them.
class CDataExchange {
public:
    CDataExchange(CDialog* pDlgWnd, BOOL bSaveAndValidate) : m_pDlgWnd(pDlgWnd), m_bSaveAndValidate(bSaveAndValidate) {}

    CDialog* const m_pDlgWnd;
    const BOOL m_bSaveAndValidate;   // TRUE: controls to members
};

// Binds a control object to the dialog's child nIDC (once; later calls leave it).
void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl);
// Copies a string member into the text of child nIDC, or back.
void DDX_Text(CDataExchange* pDX, int nIDC, CString& value);

class CDialog : public CWnd {
public:
    // Without a parent, the application's main window owns the dialog.
    explicit CDialog(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
    CDialog(const CDialog&) = delete;
    CDialog& operator=(const CDialog&) = delete;
    virtual ~CDialog() = default;

    // Shows the dialog, with its owner disabled, until EndDialog; returns the
    // value given to EndDialog, or -1 when the dialog cannot be made.
    INT_PTR DoModal();
    void EndDialog(int nResult) const;

    // FALSE fills the controls from the members, TRUE reads them back.
    BOOL UpdateData(BOOL bSaveAndValidate = TRUE);

    HWND GetDlgItem(int nID) const { return ::GetDlgItem(m_hWnd, nID); }
    // Moves the focus to a control as the Tab key does, default button look included.
    void GotoDlgCtrl(const CWnd& control) const;
    // Centres the dialog over its owner, or on the screen without one. A dialog
    // that OnInitDialog leaves where its template put it is centred so.
    void CenterWindow() const;

protected:
    // Called once the controls exist, before the dialog shows; TRUE lets the
    // dialog manager focus the first tab stop. Fills the controls.
    virtual BOOL OnInitDialog();
    // IDOK: reads the controls back and ends the dialog with IDOK.
    virtual void OnOK();
    // IDCANCEL (the Cancel button, Escape, the close box): ends it with IDCANCEL.
    virtual void OnCancel();
    virtual void DoDataExchange(CDataExchange* pDX);

    // The message map of a dialog class. A command from control nID with
    // notification code nCode; TRUE when handled.
    virtual BOOL OnCommand(UINT nID, UINT nCode);
    // A notification (WM_NOTIFY) from control nID; TRUE when handled, with
    // *pResult as the message's result.
    virtual BOOL OnNotify(UINT nID, NMHDR* pNMHDR, LRESULT* pResult);
    // Any other message; returns what a dialog procedure returns (FALSE for the
    // default processing).
    virtual INT_PTR OnMessage(UINT message, WPARAM wParam, LPARAM lParam);

private:
    friend void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl);

    static INT_PTR CALLBACK StaticDialogProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) noexcept;
    INT_PTR DialogProc(UINT message, WPARAM wParam, LPARAM lParam);

    const UINT m_nIDTemplate;
    CWnd* const m_pParentWnd;
    std::vector<CWnd*> m_boundControls;   // released when the window goes
};
