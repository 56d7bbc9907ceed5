// The application object's registration (implements win_app.h).
#include "winui/win_app.h"

namespace {
CWinApp* s_pApp = nullptr;
}

CWinApp::CWinApp()
{
    s_pApp = this;
}

CWinApp::~CWinApp()
{
    if (s_pApp == this)
        s_pApp = nullptr;
}

CWinApp* GetApp()
{
    return s_pApp;
}
