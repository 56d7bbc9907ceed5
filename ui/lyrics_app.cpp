// The program's one application object.
#include "ui/lyrics_app.h"

#include "ui/lyrics_dlg.h"

CLyricsApp theApp;

BOOL CLyricsApp::InitInstance()
{
    CLyricsDlg dlg;
    m_pMainWnd = &dlg;
    dlg.DoModal();
    m_pMainWnd = nullptr;
    return FALSE;
}
