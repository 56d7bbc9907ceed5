// CWnd: a window of the dialog layer, known by its handle, with the operations
// that the program's dialogs and controls call on it.
#pragma once

#include <windows.h>

#include "base/cstring.h"

class CWnd {
public:
    HWND m_hWnd = nullptr;

    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
    BOOL EnableWindow(BOOL bEnable = TRUE) const;
    void SetWindowText(const char* text) const;
    void GetWindowText(CString& text) const;
    BOOL IsIconic() const;
    HMENU GetSystemMenu(BOOL bRevert) const;
    // A modal message box owned by this window; its result.
    int MessageBox(const char* text, const char* caption, UINT type) const;
    UINT_PTR SetTimer(UINT_PTR nIDEvent, UINT nElapse) const;
    BOOL KillTimer(UINT_PTR nIDEvent) const;
};
