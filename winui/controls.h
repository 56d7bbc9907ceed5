// The control classes of the dialog layer: buttons and check boxes, edit boxes,
// list boxes and drop-down lists, each a CWnd bound to a control of a dialog template.
#pragma once

#include "winui/wnd.h"

class CButton : public CWnd {
public:
    // BST_CHECKED or BST_UNCHECKED, for a check box.
    int GetCheck() const;
    void SetCheck(int nCheck) const;
};

class CEdit : public CWnd {
public:
    // A read-only box still lets its text be selected and copied.
    BOOL SetReadOnly(BOOL bReadOnly = TRUE) const;
};

// A list box; a sorted one puts every added string in its place.
class CListBox : public CWnd {
public:
    void ResetContent() const;
    // Index of the new item, or LB_ERR.
    int AddString(const char* text) const;
    // The first item after nStartAfter, wrapping to the top, whose text begins
    // with `text`, without regard to case; LB_ERR when none.
    int FindString(int nStartAfter, const char* text) const;
    int SetCurSel(int nSelect) const;
    int GetCount() const;
};

// A drop-down list: a combo box whose text is always one of its items.
class CComboBox : public CWnd {
public:
    void ResetContent() const;
    // Index of the new item, or CB_ERR.
    int AddString(const char* text) const;
    // The selected item's index, or CB_ERR when none is.
    int GetCurSel() const;
    int SetCurSel(int nSelect) const;
};
