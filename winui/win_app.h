// CWinApp: the application object. The program defines exactly one, as a
// global; the program's entry point runs its InitInstance.
#pragma once

#include "winui/wnd.h"

class CWinApp {
public:
    CWinApp();
    CWinApp(const CWinApp&) = delete;
    CWinApp& operator=(const CWinApp&) = delete;
    virtual ~CWinApp();

    // Runs the program. FALSE: the program ends when it returns (the only
    // ending this layer offers; it runs no message loop of its own).
    virtual BOOL InitInstance() = 0;

    // Owner of the dialogs opened without a parent.
    CWnd* m_pMainWnd = nullptr;
};

// The program's one application object, or null.
CWinApp* GetApp();
