// The main window: its controls, the handlers of its buttons and system menu,
// timer 1, and the run's window operations served with its controls.
#include "ui/lyrics_dlg.h"

#include "platform/fs.h"
#include "platform/user_settings.h"
#include "runner/run_options.h"
#include "ui/about_box.h"
#include "ui/folder_pick_dlg.h"
#include "ui/minimised_icon.h"
#include "ui/options_dlg.h"
#include "ui/overwrite_dlg.h"
#include "ui/resource.h"
#include "ui/window_texts.h"

namespace {

const UINT_PTR kRunTimer = 1;

// Timer messages come at most every 10 ms or so, whatever period is asked
// for; one directory entry per message would hold a run near 100 files a
// second. Each message runs the run for this long instead, one entry at a
// time, and the window handles its input between two messages.
const LONGLONG kRunSliceMs = 8;
// How often a run shows its progress (see ShowProgress).
const LONGLONG kShowEveryMs = 200;

}  // namespace

CLyricsDlg::CLyricsDlg(CWnd* pParent)
    : CDialog(IDD_VERSARO_DIALOG, pParent),
      m_hIcon(LoadIconA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDR_MAINFRAME)))
{
}

void CLyricsDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_BROWSE, m_btnBrowse);
    DDX_Control(pDX, IDC_HELP_BUTTON, m_btnHelp);
    DDX_Control(pDX, IDC_FOLDER, m_editFolder);
    DDX_Control(pDX, IDC_SUBFOLDERS, m_chkSubfolders);
    DDX_Control(pDX, IDCANCEL, m_btnCancel);
    DDX_Control(pDX, IDC_EXTRACT, m_btnExtract);
    DDX_Control(pDX, IDC_LYRICS_LIST, m_listLyrics);
    DDX_Text(pDX, IDC_FILES_EXAMINED, m_strFilesExamined);
    DDX_Text(pDX, IDC_LYRICS_FOUND, m_strLyricsFound);
    DDX_Text(pDX, IDC_CUR_FILE, m_strCurFile);
}

BOOL CLyricsDlg::OnCommand(UINT nID, UINT nCode)
{
    if (nCode == BN_CLICKED) {
        switch (nID) {
        case IDC_EXTRACT: OnExtract(); return TRUE;
        case IDCANCEL: OnExitOrStop(); return TRUE;
        case IDC_HELP_BUTTON: OnHelpButton(); return TRUE;
        case IDC_BROWSE: OnBrowse(); return TRUE;
        }
    }
    return CDialog::OnCommand(nID, nCode);
}

INT_PTR CLyricsDlg::OnMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_SYSCOMMAND: return OnSysCommand(static_cast<UINT>(wParam));
    case WM_PAINT: return OnPaint();
    case WM_QUERYDRAGICON: return reinterpret_cast<INT_PTR>(OnQueryDragIcon());
    case WM_TIMER:
        if (wParam != kRunTimer)
            break;
        OnTimer();
        return TRUE;
    }
    return CDialog::OnMessage(message, wParam, lParam);
}

BOOL CLyricsDlg::OnInitDialog()
{
    CDialog::OnInitDialog();

    char about[64] = "";
    char options[64] = "";
    LoadStringA(GetModuleHandleA(nullptr), IDS_ABOUTBOX, about, sizeof about);
    LoadStringA(GetModuleHandleA(nullptr), IDS_OPTIONS, options, sizeof options);
    HMENU hSysMenu = GetSystemMenu(FALSE);
    if (hSysMenu && about[0] != '\0') {
        AppendMenuA(hSysMenu, MF_SEPARATOR, 0, nullptr);
        AppendMenuA(hSysMenu, MF_STRING, IDM_ABOUTBOX, about);
    }
    if (hSysMenu && options[0] != '\0')
        AppendMenuA(hSysMenu, MF_STRING, IDM_OPTIONS, options);
    SendMessage(WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(m_hIcon));
    SendMessage(WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(m_hIcon));

    m_editFolder.SetWindowText(fs::GetCurrentDir());
    m_chkSubfolders.SetCheck(BST_UNCHECKED);
    ShowBoxes();
    return TRUE;
}

// Enter with the default button disabled, during a run, may come as IDOK: the
// window has no OK button and closes only through IDCANCEL, from its idle state.
void CLyricsDlg::OnOK() {}

// The options are read as each run starts: what the user or an administrator
// set last holds. Without any, the run writes the plain text files only.
void CLyricsDlg::OnExtract()
{
    CString folder;
    m_editFolder.GetWindowText(folder);
    RunOptions options;
    LoadRunOptions(CUserSettings(kOptionsKey), &options);
    RunSettings settings;
    settings.songOptions = SongOptionsOf(options);
    m_pRun.reset(new CLyricsRun(*this, settings));
    m_pRun->StartRun(folder, m_chkSubfolders.GetCheck() == BST_CHECKED, kPolicyAsk);
}

void CLyricsDlg::OnExitOrStop()
{
    if (!IsRunning()) {
        CDialog::OnCancel();
        return;
    }
    m_pRun->StopRun();
    ShowProgress();
}

void CLyricsDlg::OnHelpButton()
{
    CString help;
    help.Format(WindowTextOf(kWindowHelp), VERSARO_SHORT_VERSION);
    MessageBox(help, RunTextOf(kCaptionHelp), MB_OK | MB_ICONINFORMATION);
}

// The folder box takes the chooser's path only when the user pressed OK.
void CLyricsDlg::OnBrowse()
{
    CFolderPickDlg dlg;
    if (dlg.DoModal() == IDOK)
        m_editFolder.SetWindowText(dlg.m_strPath);
}

void CLyricsDlg::OnTimer()
{
    // A timer message left in the queue while a tick shows a box must not start another.
    if (m_bInTick)
        return;
    m_bInTick = TRUE;
    const LONGLONG perSecond = CountsPerSecond();
    LARGE_INTEGER start, now;
    QueryPerformanceCounter(&start);
    m_bBatching = TRUE;
    do {
        m_pRun->ScanTick();
        QueryPerformanceCounter(&now);
    } while (m_bTimer && now.QuadPart - start.QuadPart < perSecond * kRunSliceMs / 1000);
    m_bBatching = FALSE;
    if (!m_bTimer || now.QuadPart - m_nShownAt >= perSecond * kShowEveryMs / 1000)
        ShowProgress();
    m_bInTick = FALSE;
}

// Showing every file as it is done costs more than the file itself under Wine:
// each text set is a round trip, each new entry scrolls the list, and drawing
// the list costs more the longer it grows. Within a timer message the boxes'
// texts and the new entries wait; they are shown together every kShowEveryMs,
// at the end of the run and before a box opens, with the last new entry
// selected as if it alone had been added.
void CLyricsDlg::ShowProgress()
{
    if (!m_pendingLyrics.empty()) {
        // Each entry added to a list that draws itself sets its scroll bar anew.
        m_listLyrics.SendMessage(WM_SETREDRAW, FALSE);
        for (const CString& entry : m_pendingLyrics)
            m_listLyrics.AddString(entry);
        SelectFoundLyric(m_pendingLyrics.back());
        m_pendingLyrics.clear();
        m_listLyrics.SendMessage(WM_SETREDRAW, TRUE);
        RedrawWindow(m_listLyrics.m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME);
    }
    if (m_bBoxesStale) {
        m_bBoxesStale = FALSE;
        ShowBoxes();
    }
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    m_nShownAt = now.QuadPart;
}

LONGLONG CLyricsDlg::CountsPerSecond()
{
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    return frequency.QuadPart;
}

BOOL CLyricsDlg::OnSysCommand(UINT nID)
{
    // The system keeps the lowest four bits of a command id for itself.
    switch (nID & 0xFFF0) {
    case IDM_ABOUTBOX: OnAbout(); return TRUE;
    case IDM_OPTIONS: OnOptions(); return TRUE;
    }
    return FALSE;
}

void CLyricsDlg::OnAbout()
{
    CAboutBox dlgAbout;
    dlgAbout.DoModal();
}

// A run keeps the options it started with: during one the entry is greyed,
// and the command, which a program can send all the same, does nothing.
void CLyricsDlg::OnOptions()
{
    if (IsRunning())
        return;
    CUserSettings settings(kOptionsKey);
    COptionsDlg dlg(settings);
    dlg.DoModal();
}

BOOL CLyricsDlg::OnPaint()
{
    if (!IsIconic())
        return FALSE;
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(m_hWnd, &ps);
    SendMessage(WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(hdc));
    RECT rect;
    GetClientRect(m_hWnd, &rect);
    POINT at = IconOrigin(rect.right - rect.left, rect.bottom - rect.top, GetSystemMetrics(SM_CXICON),
                          GetSystemMetrics(SM_CYICON));
    DrawIcon(hdc, at.x, at.y, m_hIcon);
    EndPaint(m_hWnd, &ps);
    return TRUE;
}

void CLyricsDlg::UpdateBoxes(const RunProgress& progress)
{
    m_progress = progress;
    if (m_bBatching)
        m_bBoxesStale = TRUE;
    else
        ShowBoxes();
}

// A box that opens before the file is done shows its song counted.
void CLyricsDlg::SongCounted(const RunProgress& progress)
{
    m_progress = progress;
}

void CLyricsDlg::ShowBoxes()
{
    m_strFilesExamined.Format("%d", m_progress.nExamined);
    m_strLyricsFound.Format("%d", m_progress.nFound);
    m_strCurFile = m_progress.strCurFile;
    UpdateData(FALSE);
}

// Timer 1 is stopped while the question is open, so that no tick starts
// meanwhile, and started again after it if it was running.
OverwriteAnswer CLyricsDlg::AskOverwrite(const CString& outputName)
{
    COverwriteDlg dlg;
    dlg.m_strMessage = FormatRunText(kTextOverwrite, outputName);
    ShowProgress();
    BOOL bTimer = m_bTimer;
    StopTimer();
    OverwriteAnswer answer = dlg.Ask();
    if (bTimer)
        StartTimer();
    return answer;
}

// An error of the subfolder collection comes before timer 1 is started, and
// leaves it stopped.
void CLyricsDlg::ShowRunError(const CString& text)
{
    ShowProgress();
    BOOL bTimer = m_bTimer;
    StopTimer();
    MessageBox(text, RunTextOf(kCaptionError), MB_OK | MB_ICONWARNING);
    if (bTimer)
        StartTimer();
}

void CLyricsDlg::AddFoundLyric(const CString& entry)
{
    if (m_bBatching) {
        m_pendingLyrics.push_back(entry);
        return;
    }
    m_listLyrics.AddString(entry);
    SelectFoundLyric(entry);
}

// Selects the first item, searching from the second and then the first, that
// begins with the entry's text.
void CLyricsDlg::SelectFoundLyric(const CString& entry)
{
    m_listLyrics.SetCurSel(m_listLyrics.FindString(0, entry));
}

void CLyricsDlg::ResetFoundLyrics()
{
    m_pendingLyrics.clear();
    m_listLyrics.ResetContent();
}

void CLyricsDlg::ShowFolder(const CString& folder)
{
    m_editFolder.SetWindowText(folder);
}

// Each folder scanned is the working directory in turn, and the last stays
// it: a program started from the window later starts there.
void CLyricsDlg::EnterFolder(const CString& folder)
{
    fs::SetCurrentDir(folder);
}

void CLyricsDlg::SetIdleState(BOOL bIdle)
{
    EnableMenuItem(GetSystemMenu(FALSE), IDM_OPTIONS, MF_BYCOMMAND | (bIdle ? MF_ENABLED : MF_GRAYED));
    m_btnExtract.EnableWindow(bIdle);
    m_chkSubfolders.EnableWindow(bIdle);
    m_btnBrowse.EnableWindow(bIdle);
    // Read-only, not disabled: the folder can still be selected and copied.
    m_editFolder.SetReadOnly(!bIdle);
    m_btnCancel.SetWindowText(WindowTextOf(bIdle ? kWindowExit : kWindowStop));
}

// The walk cannot be stopped, and a box opened meanwhile would wait for its end.
void CLyricsDlg::SetCollecting(BOOL bCollecting)
{
    m_btnCancel.EnableWindow(!bCollecting);
    m_btnHelp.EnableWindow(!bCollecting);
}

void CLyricsDlg::FocusExtractButton()
{
    GotoDlgCtrl(m_btnExtract);
}

void CLyricsDlg::FocusStopButton()
{
    GotoDlgCtrl(m_btnCancel);
}

void CLyricsDlg::StartTimer()
{
    SetTimer(kRunTimer, 1);
    m_bTimer = TRUE;
}

void CLyricsDlg::StopTimer()
{
    KillTimer(kRunTimer);
    m_bTimer = FALSE;
}

void CLyricsDlg::ShowMessage(const CString& text, RunText caption, MessageIcon icon)
{
    ShowProgress();
    MessageBox(text, RunTextOf(caption), MB_OK | (icon == kIconWarning ? MB_ICONWARNING : MB_ICONINFORMATION));
}
