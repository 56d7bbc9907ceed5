// The program's one application object.
#include "ui/lyrics_app.h"

#include "platform/user_language.h"
#include "texts/run_texts.h"
#include "ui/lyrics_dlg.h"

CLyricsApp theApp;

namespace {

// The dialogs and strings of the resource script in `language`: Windows picks
// a resource's language by the thread's interface language, Wine by the
// thread's locale, so both are set.
void UseResourcesIn(Language language)
{
    LANGID langId = language == kLanguageItalian ? MAKELANGID(LANG_ITALIAN, SUBLANG_ITALIAN)
                                                 : MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US);
    SetThreadUILanguage(langId);
    SetThreadLocale(MAKELCID(langId, SORT_DEFAULT));
}

}  // namespace

BOOL CLyricsApp::InitInstance()
{
    Language language = UserLanguage();
    SetRunLanguage(language);
    UseResourcesIn(language);
    CLyricsDlg dlg;
    m_pMainWnd = &dlg;
    dlg.DoModal();
    m_pMainWnd = nullptr;
    return FALSE;
}
