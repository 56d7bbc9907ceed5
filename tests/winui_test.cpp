// The windows as only the program itself sees them: the system menu and icons of
// the main window, where a minimised window's icon goes, the data exchange of a
// dialog, and the tree control's and image list's operations.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ui/lyrics_dlg.h"
#include "ui/minimised_icon.h"
#include "ui/overwrite_dlg.h"
#include "ui/resource.h"
#include "winui/tree_ctrl.h"

namespace {

// Real dialogs, a tree control and an image list are driven here, and their state is read back
// mostly through Windows' own calls. CProbed wraps a dialog class and posts itself a message on
// opening; the modal loop delivers it, and the test's probe then runs inside the live window. Each
// probe has to close its dialog, directly or through a button or command, because DoModal or Ask
// returns only then. Icon placement is plain arithmetic and needs no window.
const UINT kProbeMessage = WM_APP;

// A dialog that, once shown, runs a probe on itself from its message loop.
template <class Dlg>
class CProbed : public Dlg {
public:
    // Must be set before the dialog opens: calling an empty std::function throws.
    std::function<void(CProbed&)> m_probe;
    using Dlg::UpdateData;

protected:
    BOOL OnInitDialog() override
    {
        BOOL bResult = Dlg::OnInitDialog();
        // Posted, not sent: the message waits until the modal loop runs, when initialisation is
        // over. A sent one would run the probe inside OnInitDialog.
        PostMessageA(this->m_hWnd, kProbeMessage, 0, 0);
        return bResult;
    }
    INT_PTR OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message != kProbeMessage)
            return Dlg::OnMessage(message, wParam, lParam);
        m_probe(*this);
        return TRUE;
    }
};

// Gives an empty string if the control is missing, and at most 255 characters of a longer text.
std::string ItemText(HWND hWnd, int nID)
{
    char text[256] = "";
    GetDlgItemTextA(hWnd, nID, text, sizeof text);
    return text;
}

TEST(MainWindow, SystemMenuEndsWithAboutAndOptionsAndTheIconIsSet)
{
    CProbed<CLyricsDlg> dlg;
    dlg.m_probe = [](CProbed<CLyricsDlg>& self) {
        // FALSE asks for the window's own copy of the menu, with the entries added to it; TRUE
        // would reset it to the system's default.
        HMENU hMenu = GetSystemMenu(self.m_hWnd, FALSE);
        int n = GetMenuItemCount(hMenu);
        ASSERT_GE(n, 3);
        // Positions are counted from the end, as the entries before these are the system's own.
        EXPECT_TRUE(GetMenuState(hMenu, static_cast<UINT>(n - 3), MF_BYPOSITION) & MF_SEPARATOR);
        EXPECT_EQ(GetMenuItemID(hMenu, n - 2), static_cast<UINT>(IDM_ABOUTBOX));
        EXPECT_EQ(GetMenuItemID(hMenu, n - 1), static_cast<UINT>(IDM_OPTIONS));
        // Read as wide text, so that the ellipsis compares equal whatever the ANSI code page.
        wchar_t text[64] = L"";
        GetMenuStringW(hMenu, static_cast<UINT>(n - 2), text, 64, MF_BYPOSITION);
        EXPECT_STREQ(text, L"Infor&mazioni su Versaro");
        GetMenuStringW(hMenu, static_cast<UINT>(n - 1), text, 64, MF_BYPOSITION);
        EXPECT_STREQ(text, L"&Opzioni\u2026");
        EXPECT_NE(self.m_hIcon, nullptr);
        EXPECT_EQ(reinterpret_cast<HICON>(self.SendMessage(WM_GETICON, ICON_BIG)), self.m_hIcon);
        EXPECT_EQ(reinterpret_cast<HICON>(self.SendMessage(WM_GETICON, ICON_SMALL)), self.m_hIcon);
        self.EndDialog(IDCANCEL);
    };
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
}

// Closes the About box once it shows, and counts it.
int s_nAboutBoxes = 0;
// Runs from the About box's own message loop while the SendMessage that opened it is still
// waiting. If the box is not up yet, the next tick looks again. The title sought is Italian, so
// the resources must be loaded in that language.
void CALLBACK CloseAboutBox(HWND, UINT, UINT_PTR, DWORD)
{
    HWND hAbout = FindWindowA("#32770", "Informazioni su Versaro");
    if (!hAbout)
        return;
    s_nAboutBoxes++;
    PostMessageA(hAbout, WM_COMMAND, IDOK, 0);
}

TEST(MainWindow, SystemCommandsFrom16To31OpenTheAboutBox)
{
    CProbed<CLyricsDlg> dlg;
    dlg.m_probe = [](CProbed<CLyricsDlg>& self) {
        UINT_PTR timer = SetTimer(nullptr, 0, 20, CloseAboutBox);
        // Both ends and the middle of the range: the window clears the lowest four bits, so 23 &
        // 0xFFF0 and 31 & 0xFFF0 are both 16.
        for (UINT nID : {16u, 23u, 31u}) {
            SCOPED_TRACE(nID);
            s_nAboutBoxes = 0;
            // Returns only once the box has closed, so the count is final on the next line.
            self.SendMessage(WM_SYSCOMMAND, nID);
            EXPECT_EQ(s_nAboutBoxes, 1);
        }
        KillTimer(nullptr, timer);
        self.EndDialog(IDCANCEL);
    };
    dlg.DoModal();
}

struct IconCase {
    const char* name;
    int cxClient, cyClient, cxIcon, cyIcon;
    POINT expected;
};

TEST(MainWindow, MinimisedIconIsCentredWithDivisionsTowardZero)
{
    // The expected values follow (client - icon + 1) / 2. For 161 and 32 that is 130 / 2 = 65; for
    // 30 and 32 it is -1 / 2, which C++ division makes 0 where a right shift would give -1.
    const IconCase kCases[] = {
        {"even room", 160, 40, 32, 32, {64, 4}},
        {"odd room rounds up", 161, 41, 32, 32, {65, 5}},
        {"one pixel short rounds to 0, not -1", 31, 30, 32, 32, {0, 0}},
        {"more than one pixel short", 29, 28, 32, 32, {-1, -1}},
        {"small icon", 36, 20, 16, 16, {10, 2}},
    };
    for (const IconCase& c : kCases) {
        SCOPED_TRACE(c.name);
        POINT at = IconOrigin(c.cxClient, c.cyClient, c.cxIcon, c.cyIcon);
        EXPECT_EQ(at.x, c.expected.x);
        EXPECT_EQ(at.y, c.expected.y);
    }
}

struct AnswerCase {
    int nCommand;   // a button's id, or IDCANCEL for Escape and the close box
    OverwriteAnswer answer;
};

TEST(OverwritePrompt, ShowsTheQuestionReadsItBackAndGivesTheAnswer)
{
    const AnswerCase kCases[] = {
        {IDC_ANSWER_YES, kAnswerYes},
        {IDC_ANSWER_YES_ALL, kAnswerYesAll},
        {IDC_ANSWER_NO, kAnswerNo},
        {IDC_ANSWER_NO_ALL, kAnswerNoAll},
        {IDCANCEL, kAnswerCancel},
    };
    for (const AnswerCase& c : kCases) {
        SCOPED_TRACE(c.nCommand);
        CProbed<COverwriteDlg> dlg;
        dlg.m_strMessage = "Sovrascrive il file song.txt?";
        dlg.m_probe = [c](CProbed<COverwriteDlg>& self) {
            EXPECT_EQ(ItemText(self.m_hWnd, IDC_MESSAGE), "Sovrascrive il file song.txt?");
            // A text different from the one shown proves that UpdateData(TRUE) reads the control
            // and does not just keep the member's old value.
            SetDlgItemTextA(self.m_hWnd, IDC_MESSAGE, "letto");
            self.UpdateData(TRUE);
            EXPECT_STREQ(self.m_strMessage, "letto");
            // Cancel is sent as the command that Escape produces; the other answers click their
            // real button, which sends its own command to the dialog.
            if (c.nCommand == IDCANCEL)
                self.SendMessage(WM_COMMAND, IDCANCEL);
            else
                SendMessageA(GetDlgItem(self.m_hWnd, c.nCommand), BM_CLICK, 0, 0);
        };
        EXPECT_EQ(dlg.Ask(), c.answer);
    }
}

TEST(TreeCtrl, InsertsSortedWalksAndDeletes)
{
    // Registers the tree view's window class, without which CreateWindowExA would fail.
    INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_TREEVIEW_CLASSES};
    ASSERT_TRUE(InitCommonControlsEx(&controls));
    CTreeCtrl tree;
    tree.m_hWnd = CreateWindowExA(0, WC_TREEVIEWA, "", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(tree.m_hWnd, nullptr);
    const UINT kMask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE;
    HTREEITEM hDrive = tree.InsertItem(kMask, "C:", 0, 0, 0, 0, 0, TVI_ROOT, TVI_LAST);
    for (const char* name : {"Rock", "Jazz", "Pop"})
        tree.InsertItem(kMask, name, 3, 4, 0, 0, 0, hDrive, TVI_SORT);

    std::vector<std::string> children;
    // The walk goes from the first child through its siblings until a null handle. TVI_SORT has
    // put each name in alphabetical place, whatever the order of insertion.
    for (HTREEITEM h = tree.GetChildItem(hDrive); h; h = tree.GetNextSiblingItem(h)) {
        children.push_back(static_cast<const char*>(tree.GetItemText(h)));
        EXPECT_EQ(tree.GetParentItem(h), hDrive);
    }
    EXPECT_EQ(children, (std::vector<std::string>{"Jazz", "Pop", "Rock"}));
    // A null parent marks a root item; the folder chooser tells drives from folders by it.
    EXPECT_EQ(tree.GetParentItem(hDrive), nullptr);

    EXPECT_TRUE(tree.DeleteItem(tree.GetChildItem(hDrive)));
    EXPECT_EQ(tree.GetItemText(tree.GetChildItem(hDrive)), CString("Pop"));
    // The test created the window itself and handed over only its handle, so it destroys it here.
    DestroyWindow(tree.m_hWnd);
}

TEST(ImageList, CutsTheDrivesBitmapIntoFivePictures)
{
    CImageList images;
    // Only the width of a picture is given: five of them take 80 pixels of the bitmap, and the
    // height of 15 comes from the bitmap itself.
    ASSERT_TRUE(images.Create(IDB_DRIVES, 16, 1, RGB(255, 0, 255)));
    EXPECT_EQ(ImageList_GetImageCount(images.m_hImageList), 5);
    int cx = 0, cy = 0;
    ImageList_GetIconSize(images.m_hImageList, &cx, &cy);
    EXPECT_EQ(cx, 16);
    EXPECT_EQ(cy, 15);
}

}  // namespace
