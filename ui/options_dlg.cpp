// The options dialog: the remembered options into its controls, and back into
// the user's settings once the offset reads as a number of seconds.
#include "ui/options_dlg.h"

#include <cstring>

#include "song/time_offset.h"
#include "texts/run_texts.h"
#include "ui/resource.h"
#include "ui/window_texts.h"

namespace {

struct CodeChoice {
    const char* code;    // as remembered
    WindowText label;    // as listed
};

// A row's position doubles as its index in the code list: FillCodes selects by it and OnOK turns
// the selection back into a code by it, so the list has to keep the order in which rows are added.
const CodeChoice kCodeChoices[] = {
    {kAutoCode, kWindowCodeAuto},
    {"1252", kWindowCode1252},
    {"1250", kWindowCode1250},
    {"1251", kWindowCode1251},
    {"1253", kWindowCode1253},
    {"1254", kWindowCode1254},
    {"1257", kWindowCode1257},
    {"932", kWindowCode932},
    {"936", kWindowCode936},
    {"949", kWindowCode949},
    {"950", kWindowCode950},
    {"65001", kWindowCodeUtf8},
};
const int kCodeChoiceCount = static_cast<int>(sizeof kCodeChoices / sizeof kCodeChoices[0]);

// In the order of TimedLyricsChoice.
const WindowText kTimedChoices[] = {kWindowTimedNone, kWindowTimedLines, kWindowTimedWords};

}  // namespace

COptionsDlg::COptionsDlg(CSettingsStore& store, CWnd* pParent)
    : CDialog(IDD_OPTIONS, pParent), m_store(store)
{
    LoadRunOptions(m_store, &m_options);
}

// Only ties the members to their controls; the values go in through OnInitDialog and FillCodes and
// are read back in OnOK.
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
    for (WindowText label : kTimedChoices)
        m_listTimed.AddString(WindowTextOf(label));
    // The enum value is used directly as the list index, which holds only while kTimedChoices
    // follows the enum's order.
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
        m_listCode.AddString(WindowTextOf(kCodeChoices[i].label));
        // Case is ignored, so a code remembered in other capitals still finds its row; "1251"
        // gives index 3.
        if (_stricmp(m_options.strCode, kCodeChoices[i].code) == 0)
            nSelect = i;
    }
    // The extra row lands behind the table's twelve, at index 12, which OnOK recognises as lying
    // outside the table.
    if (nSelect < 0)
        nSelect = m_listCode.AddString(m_options.strCode);
    m_listCode.SetCurSel(nSelect);
}

void COptionsDlg::OnOK()
{
    CString offset;
    m_editOffset.GetWindowText(offset);
    int64_t nUs = 0;
    // An empty offset is accepted without parsing. The parsed number is dropped: the check only
    // needs success, and the text itself is what gets saved.
    if (!offset.IsEmpty() && !ParseOffset(offset, &nUs)) {
        CString text;
        text.Format(WindowTextOf(kWindowBadOffset), static_cast<const char*>(offset));
        MessageBox(text, RunTextOf(kCaptionNotice), MB_OK | MB_ICONINFORMATION);
        GotoDlgCtrl(m_editOffset);
        return;
    }

    RunOptions options;
    options.bUtf8 = m_chkUtf8.GetCheck() == BST_CHECKED;
    int nCode = m_listCode.GetCurSel();
    // Index 3 gives "1251"; the extra row at 12, or -1 for no selection, keeps the code that was
    // loaded.
    options.strCode = nCode >= 0 && nCode < kCodeChoiceCount ? CString(kCodeChoices[nCode].code) : m_options.strCode;
    int nTimed = m_listTimed.GetCurSel();
    // With no selection the index is -1, and the field keeps the value a new RunOptions starts
    // with.
    if (nTimed >= kTimedNone && nTimed <= kTimedWords)
        options.timedLyrics = static_cast<TimedLyricsChoice>(nTimed);
    options.bKaraokeSubtitles = m_chkSubtitles.GetCheck() == BST_CHECKED;
    options.strOffset = offset;
    // A failed save leaves the dialog open with the entries intact, so the user can try again or
    // cancel.
    if (!SaveRunOptions(m_store, options)) {
        MessageBox(WindowTextOf(kWindowCannotSave), RunTextOf(kCaptionError), MB_OK | MB_ICONWARNING);
        return;
    }
    EndDialog(IDOK);
}
