// The program's one application object.
#include "ui/lyrics_app.h"

#include "scan/run_texts.h"
#include "ui/lyrics_dlg.h"

CLyricsApp theApp;

BOOL CLyricsApp::InitInstance()
{
    // The window's own texts are Italian: its messages are too.
    SetRunLanguage(kLanguageItalian);
    CLyricsDlg dlg;
    m_pMainWnd = &dlg;
    dlg.DoModal();
    m_pMainWnd = nullptr;
    return FALSE;
}
