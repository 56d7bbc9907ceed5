// The options dialog: the remembered options into its controls, and back into
// the user's settings once the offset reads as a number of seconds.
#include "ui/options_dlg.h"

#include <cstring>

#include "extract/time_offset.h"
#include "scan/run_texts.h"
#include "ui/resource.h"

namespace {

struct CodeChoice {
    const char* code;    // as remembered
    const char* label;   // as listed
};

const CodeChoice kCodeChoices[] = {
    {kAutoCode, "Automatico"},
    {"1252", "Windows-1252 (Europa occidentale)"},
    {"1250", "Windows-1250 (Europa centrale)"},
    {"1251", "Windows-1251 (cirillico)"},
    {"1253", "Windows-1253 (greco)"},
    {"1254", "Windows-1254 (turco)"},
    {"1257", "Windows-1257 (baltico)"},
    {"932", "932 (giapponese)"},
    {"936", "936 (cinese semplificato)"},
    {"949", "949 (coreano)"},
    {"950", "950 (cinese tradizionale)"},
    {"65001", "UTF-8"},
};
const int kCodeChoiceCount = static_cast<int>(sizeof kCodeChoices / sizeof kCodeChoices[0]);

// In the order of TimedLyricsChoice.
const char* const kTimedChoices[] = {"Nessuno", "Per riga", "Per parola"};

const char kBadOffset[] =
    "Anticipo non valido: \"%s\".\n\nIndicare i secondi, per esempio 1,5 oppure -0,25.";

}  // namespace

COptionsDlg::COptionsDlg(CSettingsStore& store, CWnd* pParent)
    : CDialog(IDD_OPTIONS, pParent), m_store(store)
{
    LoadRunOptions(m_store, &m_options);
}

void COptionsDlg::DoDataExchange(CDataExchange* pDX)
{
    DDX_Control(pDX, IDC_OPTION_UTF8, m_chkUtf8);
    DDX_Control(pDX, IDC_OPTION_CODE, m_listCode);
    DDX_Control(pDX, IDC_OPTION_TIMED, m_listTimed);
    DDX_Control(pDX, IDC_OPTION_SUBTITLES, m_chkSubtitles);
    DDX_Control(pDX, IDC_OPTION_OFFSET, m_editOffset);
}

BOOL COptionsDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_chkUtf8.SetCheck(m_options.bUtf8 ? BST_CHECKED : BST_UNCHECKED);
    FillCodes();
    for (const char* label : kTimedChoices)
        m_listTimed.AddString(label);
    m_listTimed.SetCurSel(m_options.timedLyrics);
    m_chkSubtitles.SetCheck(m_options.bKaraokeSubtitles ? BST_CHECKED : BST_UNCHECKED);
    m_editOffset.SetWindowText(m_options.strOffset);
    return TRUE;
}

// A remembered code that is none of the list's, set by an administrator
// ("shift_jis", "cp1251"), is shown as it is and kept until another is chosen.
void COptionsDlg::FillCodes()
{
    int nSelect = -1;
    for (int i = 0; i < kCodeChoiceCount; i++) {
        m_listCode.AddString(kCodeChoices[i].label);
        if (_stricmp(m_options.strCode, kCodeChoices[i].code) == 0)
            nSelect = i;
    }
    if (nSelect < 0)
        nSelect = m_listCode.AddString(m_options.strCode);
    m_listCode.SetCurSel(nSelect);
}

void COptionsDlg::OnOK()
{
    CString offset;
    m_editOffset.GetWindowText(offset);
    int64_t nUs = 0;
    if (!offset.IsEmpty() && !ParseOffset(offset, &nUs)) {
        CString text;
        text.Format(kBadOffset, static_cast<const char*>(offset));
        MessageBox(text, RunTextOf(kCaptionNotice), MB_OK | MB_ICONINFORMATION);
        GotoDlgCtrl(m_editOffset);
        return;
    }

    RunOptions options;
    options.bUtf8 = m_chkUtf8.GetCheck() == BST_CHECKED;
    int nCode = m_listCode.GetCurSel();
    options.strCode = nCode >= 0 && nCode < kCodeChoiceCount ? CString(kCodeChoices[nCode].code) : m_options.strCode;
    int nTimed = m_listTimed.GetCurSel();
    if (nTimed >= kTimedNone && nTimed <= kTimedWords)
        options.timedLyrics = static_cast<TimedLyricsChoice>(nTimed);
    options.bKaraokeSubtitles = m_chkSubtitles.GetCheck() == BST_CHECKED;
    options.strOffset = offset;
    if (!SaveRunOptions(m_store, options)) {
        MessageBox("Impossibile salvare le opzioni nel registro.", RunTextOf(kCaptionError), MB_OK | MB_ICONWARNING);
        return;
    }
    EndDialog(IDOK);
}
