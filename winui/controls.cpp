// Operations of the button, edit box, list box and drop-down list classes (implements controls.h).
#include "winui/controls.h"

// Turns each call into one message to the control's window, packing the arguments into WPARAM and
// LPARAM and narrowing the result. No state is kept here, so a member must be bound to its
// control, as DDX_Control does, before it is used.
int CButton::GetCheck() const
{
    return static_cast<int>(SendMessage(BM_GETCHECK));
}

void CButton::SetCheck(int nCheck) const
{
    SendMessage(BM_SETCHECK, static_cast<WPARAM>(nCheck));
}

BOOL CEdit::SetReadOnly(BOOL bReadOnly) const
{
    return static_cast<BOOL>(SendMessage(EM_SETREADONLY, static_cast<WPARAM>(bReadOnly)));
}

void CListBox::ResetContent() const
{
    SendMessage(LB_RESETCONTENT);
}

int CListBox::AddString(const char* text) const
{
    return static_cast<int>(SendMessage(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text)));
}

// A start of -1 searches from the first item.
int CListBox::FindString(int nStartAfter, const char* text) const
{
    return static_cast<int>(
        SendMessage(LB_FINDSTRING, static_cast<WPARAM>(nStartAfter), reinterpret_cast<LPARAM>(text)));
}

int CListBox::SetCurSel(int nSelect) const
{
    return static_cast<int>(SendMessage(LB_SETCURSEL, static_cast<WPARAM>(nSelect)));
}

int CListBox::GetCount() const
{
    return static_cast<int>(SendMessage(LB_GETCOUNT));
}

void CComboBox::ResetContent() const
{
    SendMessage(CB_RESETCONTENT);
}

int CComboBox::AddString(const char* text) const
{
    return static_cast<int>(SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text)));
}

int CComboBox::GetCurSel() const
{
    return static_cast<int>(SendMessage(CB_GETCURSEL));
}

// An index of -1 clears the selection, and CB_ERR comes back then although nothing failed.
int CComboBox::SetCurSel(int nSelect) const
{
    return static_cast<int>(SendMessage(CB_SETCURSEL, static_cast<WPARAM>(nSelect)));
}
