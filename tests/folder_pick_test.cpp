// Folder chooser tests: the real dialog runs on a thread of its own while the
// test drives its tree and buttons as a user does, over the drives that
// folder_pick_drives gives the Wine prefix (see that script).
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/songs.h"
#include "ui/folder_pick_dlg.h"
#include "ui/lyrics_dlg.h"
#include "ui/resource.h"

namespace {

namespace stdfs = std::filesystem;

const char kCaption[] = "Scelta cartella";

// Pictures of the drives bitmap.
const int kHardDisk = 0, kFloppy = 1, kCdrom = 2, kFolder = 3, kOpenFolder = 4;

class ChooserEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        // As the program does at start: a drive without a disk fails quietly.
        SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
        INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_TREEVIEW_CLASSES};
        InitCommonControlsEx(&controls);
    }
};
const auto* const g_environment = ::testing::AddGlobalTestEnvironment(new ChooserEnvironment);

// Folder trees of the test drives, built afresh for every test.
void MakeFolders(const std::string& root, const std::vector<std::string>& folders)
{
    for (const std::string& folder : folders)
        stdfs::create_directories(root + folder);
}

void MakeFile(const std::string& path, const std::string& bytes = "testo\r\n")
{
    std::ofstream(path, std::ios::binary) << bytes;
}

void EmptyFolder(const std::string& folder)
{
    std::error_code ec;
    for (const auto& entry : stdfs::directory_iterator(folder, ec))
        stdfs::remove_all(entry.path(), ec);
}

// The host folder behind drive A:, seen through drive Z:; while it does not
// exist the floppy drive has no disk.
std::string FloppyDiskFolder()
{
    const char* prefix = std::getenv("WINEPREFIX");
    std::string path = std::string("Z:") + (prefix ? prefix : "") + "/media/floppy-a";
    std::replace(path.begin(), path.end(), '/', '\\');
    return path;
}

// Subfolders of a folder in the order the directory search gives them.
std::vector<std::string> SearchOrder(const std::string& folder)
{
    std::vector<std::string> names;
    WIN32_FIND_DATAA entry;
    HANDLE h = FindFirstFileA((folder + "\\*.*").c_str(), &entry);
    if (h == INVALID_HANDLE_VALUE)
        return names;
    do {
        std::string name = entry.cFileName;
        if ((entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && name != "." && name != "..")
            names.push_back(name);
    } while (FindNextFileA(h, &entry));
    FindClose(h);
    return names;
}

// Names as a failure message shows them.
std::string Listed(const std::vector<std::string>& names)
{
    std::string text;
    for (const std::string& name : names)
        text += '"' + name + "\" ";
    return text;
}

// A shown dialog window with that caption, once it comes; null if it never does.
HWND WaitForDialog(const char* caption)
{
    for (int i = 0; i < 1000; i++) {
        HWND h = FindWindowA("#32770", caption);
        if (h && IsWindowVisible(h))
            return h;
        Sleep(10);
    }
    return nullptr;
}

bool WaitUntilClosed(HWND hWnd)
{
    for (int i = 0; i < 1000 && IsWindow(hWnd); i++)
        Sleep(10);
    return !IsWindow(hWnd);
}

// One of the program's dialogs, shown with DoModal on a thread of its own (its
// user-interface thread) while the test thread drives it through its window.
template <class Dlg>
class ModalRun {
public:
    explicit ModalRun(const char* caption)
    {
        m_thread = std::thread([this] {
            m_nThreadId = GetCurrentThreadId();
            m_nResult = m_dlg.DoModal();
            m_bEnded = true;
        });
        m_hWindow = WaitForDialog(caption);
    }

    // Whatever a test left open (the chooser, a message box, a run) is
    // cancelled, again until the dialog has ended.
    ~ModalRun()
    {
        while (!m_bEnded) {
            EnumThreadWindows(m_nThreadId, PostCancel, 0);
            Sleep(50);
        }
        m_thread.join();
    }

    // Waits for the dialog to end: DoModal's result, or -1 if it stays open.
    INT_PTR Wait()
    {
        for (int i = 0; i < 1000 && !m_bEnded; i++)
            Sleep(10);
        return m_bEnded ? static_cast<INT_PTR>(m_nResult) : -1;
    }

protected:
    Dlg m_dlg;
    HWND m_hWindow = nullptr;

private:
    static BOOL CALLBACK PostCancel(HWND hWnd, LPARAM)
    {
        PostMessageA(hWnd, WM_COMMAND, IDCANCEL, 0);
        return TRUE;
    }

    std::thread m_thread;
    std::atomic<DWORD> m_nThreadId{0};
    std::atomic<INT_PTR> m_nResult{-1};
    std::atomic<bool> m_bEnded{false};
};

// The chooser's window, driven as a user drives it.
class ChooserWindow {
public:
    explicit ChooserWindow(HWND hDlg) : m_hDlg(hDlg), m_hTree(GetDlgItem(hDlg, IDC_TREE)) {}

    bool IsOpen() const { return m_hDlg && m_hTree; }
    HWND Handle() const { return m_hDlg; }

    HTREEITEM Next(HTREEITEM hItem, UINT code) const
    {
        return reinterpret_cast<HTREEITEM>(SendMessageA(m_hTree, TVM_GETNEXTITEM, code, reinterpret_cast<LPARAM>(hItem)));
    }

    std::vector<HTREEITEM> Children(HTREEITEM hParent) const
    {
        std::vector<HTREEITEM> items;
        for (HTREEITEM h = hParent ? Next(hParent, TVGN_CHILD) : Next(nullptr, TVGN_ROOT); h; h = Next(h, TVGN_NEXT))
            items.push_back(h);
        return items;
    }

    TVITEMA Get(HTREEITEM hItem, std::string* text = nullptr) const
    {
        char buffer[MAX_PATH] = "";
        TVITEMA item = {};
        item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_STATE;
        item.hItem = hItem;
        item.stateMask = TVIS_EXPANDED | TVIS_SELECTED;
        item.pszText = buffer;
        item.cchTextMax = sizeof buffer;
        SendMessageA(m_hTree, TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&item));
        if (text)
            *text = buffer;
        item.pszText = nullptr;
        return item;
    }

    std::string Text(HTREEITEM hItem) const
    {
        std::string text;
        Get(hItem, &text);
        return text;
    }

    std::vector<std::string> ChildTexts(HTREEITEM hParent) const
    {
        std::vector<std::string> texts;
        for (HTREEITEM h : Children(hParent))
            texts.push_back(Text(h));
        return texts;
    }

    // The item at a path such as "D:\Musica\alfa"; every item on the way must be listed.
    HTREEITEM Item(const std::string& path) const
    {
        HTREEITEM hParent = nullptr;
        size_t start = 0;
        for (;;) {
            size_t end = path.find('\\', start);
            std::string name = path.substr(start, end == std::string::npos ? std::string::npos : end - start);
            HTREEITEM hFound = nullptr;
            for (HTREEITEM h : Children(hParent))
                if (Text(h) == name)
                    hFound = h;
            if (!hFound || end == std::string::npos)
                return hFound;
            hParent = hFound;
            start = end + 1;
        }
    }

    bool IsExpanded(HTREEITEM hItem) const { return (Get(hItem).state & TVIS_EXPANDED) != 0; }

    // Where the item's expand button is drawn, found as the tree's own hit test
    // finds it (the tree answers there for every item, button or not).
    bool FindButton(HTREEITEM hItem, POINT* pt) const
    {
        SendMessageA(m_hTree, TVM_ENSUREVISIBLE, 0, reinterpret_cast<LPARAM>(hItem));
        // TVM_GETITEMRECT takes the item in the rectangle's place.
        RECT rect;
        std::memcpy(&rect, &hItem, sizeof hItem);
        if (!SendMessageA(m_hTree, TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&rect)))
            return false;
        for (LONG x = 0; x < rect.left; x++) {
            TVHITTESTINFO hit = {};
            hit.pt = {x, (rect.top + rect.bottom) / 2};
            SendMessageA(m_hTree, TVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit));
            if (hit.hItem == hItem && (hit.flags & TVHT_ONITEMBUTTON)) {
                *pt = hit.pt;
                return true;
            }
        }
        return false;
    }

    // The tree draws an expand button beside an item that it counts as having children.
    bool HasButton(HTREEITEM hItem) const
    {
        TVITEMA item = {};
        item.mask = TVIF_CHILDREN;
        item.hItem = hItem;
        SendMessageA(m_hTree, TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&item));
        return item.cChildren != 0;
    }

    // A mouse click on the item's expand button: expands or collapses it.
    void ClickButton(HTREEITEM hItem) const
    {
        POINT pt;
        ASSERT_TRUE(FindButton(hItem, &pt)) << Text(hItem) << " has no expand button";
        SendMessageA(m_hTree, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(pt.x, pt.y));
        SendMessageA(m_hTree, WM_LBUTTONUP, 0, MAKELPARAM(pt.x, pt.y));
    }

    void Select(HTREEITEM hItem) const { SendMessageA(m_hTree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(hItem)); }
    HTREEITEM Selected() const { return Next(nullptr, TVGN_CARET); }

    bool IsOkEnabled() const { return IsWindowEnabled(GetDlgItem(m_hDlg, IDOK)) != FALSE; }

    // The ways of closing the chooser.
    void PressOk() const { PostMessageA(GetDlgItem(m_hDlg, IDOK), BM_CLICK, 0, 0); }
    void PressCancel() const { PostMessageA(GetDlgItem(m_hDlg, IDCANCEL), BM_CLICK, 0, 0); }
    void PressEscape() const
    {
        SetFocusToTree();
        PostMessageA(m_hTree, WM_KEYDOWN, VK_ESCAPE, 0);
        PostMessageA(m_hTree, WM_KEYUP, VK_ESCAPE, 0xC0000001);
    }
    void PressCloseBox() const { PostMessageA(m_hDlg, WM_SYSCOMMAND, SC_CLOSE, 0); }

private:
    void SetFocusToTree() const { SendMessageA(m_hDlg, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(m_hTree), TRUE); }

    HWND m_hDlg;
    HWND m_hTree;
};

// The chooser by itself.
class Chooser : public ModalRun<CFolderPickDlg>, public ChooserWindow {
public:
    Chooser() : ModalRun(kCaption), ChooserWindow(m_hWindow) {}

    const CString& Path() const { return m_dlg.m_strPath; }
};

// The program's main window, whose "..." button opens the chooser.
class MainWindow : public ModalRun<CLyricsDlg> {
public:
    MainWindow() : ModalRun("Versaro 2.0") {}

    bool IsOpen() const { return m_hWindow != nullptr; }

    std::string Text(int nID) const
    {
        char text[MAX_PATH] = "";
        GetDlgItemTextA(m_hWindow, nID, text, sizeof text);
        return text;
    }

    // Posted, as the button's handler runs a modal window.
    void Click(int nID) const { PostMessageA(GetDlgItem(m_hWindow, nID), BM_CLICK, 0, 0); }

    // Waits for the end of a run that examines something: the count of files
    // examined, "0" before, has changed and the stop button reads "&Esci" again.
    bool WaitForRunEnd() const
    {
        for (int i = 0; i < 1000; i++) {
            if (Text(IDC_FILES_EXAMINED) != "0" && Text(IDCANCEL) == "&Esci")
                return true;
            Sleep(10);
        }
        return false;
    }

    std::vector<std::string> ListedLyrics() const
    {
        HWND hList = GetDlgItem(m_hWindow, IDC_LYRICS_LIST);
        std::vector<std::string> texts;
        int n = static_cast<int>(SendMessageA(hList, LB_GETCOUNT, 0, 0));
        for (int i = 0; i < n; i++) {
            char text[MAX_PATH] = "";
            SendMessageA(hList, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
            texts.push_back(text);
        }
        return texts;
    }
};

class FolderPickTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(stdfs::is_directory("D:\\") && stdfs::is_directory("E:\\"))
            << "run through: wine-run --setup folder_pick_drives";
        for (const char* drive : {"B:\\", "D:\\", "E:\\", "R:\\"})
            EmptyFolder(drive);
        std::error_code ec;
        stdfs::remove_all(FloppyDiskFolder(), ec);
        MakeFolders("D:\\", {"Musica\\_Archivio", "Musica\\alfa", "Musica\\Basi\\Midi", "Musica\\canzoni",
                             "Musica\\.nascosta", "Vuota"});
        MakeFile("D:\\leggimi.txt");
        MakeFile("D:\\Musica\\canto.kar", songs::Kept());
        MakeFile("E:\\leggimi.txt");
        MakeFile("B:\\elenco.txt");
        MakeFolders("R:\\", {"Video"});
    }
};

struct DriveRow {
    const char* name;
    const char* text;
    int image;
    bool hasButton;
};

TEST_F(FolderPickTest, DrivesStandInLetterOrderWithThePictureOfTheirType)
{
    const DriveRow rows[] = {
        {"floppy drive without a disk", "A:", kFloppy, true},
        {"floppy drive with files only, not read yet", "B:", kFloppy, true},
        {"first fixed drive, expanded", "C:", kHardDisk, true},
        {"fixed drive with folders", "D:", kHardDisk, true},
        {"fixed drive with only a file", "E:", kHardDisk, false},
        {"CD-ROM drive holding a folder", "R:", kCdrom, false},
        {"fixed drive over the host's root", "Z:", kHardDisk, true},
    };
    Chooser chooser;
    ASSERT_TRUE(chooser.IsOpen());
    std::vector<HTREEITEM> roots = chooser.Children(nullptr);
    ASSERT_EQ(roots.size(), std::size(rows)) << Listed(chooser.ChildTexts(nullptr));
    for (size_t i = 0; i < roots.size(); i++) {
        const DriveRow& row = rows[i];
        std::string text;
        TVITEMA item = chooser.Get(roots[i], &text);
        EXPECT_EQ(text, row.text) << row.name;
        EXPECT_EQ(item.iImage, row.image) << row.name;
        EXPECT_EQ(item.iSelectedImage, row.image) << row.name;
        EXPECT_EQ(chooser.HasButton(roots[i]), row.hasButton) << row.name;
    }
}

TEST_F(FolderPickTest, OpensWithTheFirstFixedDriveSelectedAndExpanded)
{
    Chooser chooser;
    ASSERT_TRUE(chooser.IsOpen());
    HTREEITEM hC = chooser.Item("C:");
    EXPECT_EQ(chooser.Selected(), hC);
    EXPECT_TRUE(chooser.IsExpanded(hC));
    EXPECT_TRUE(chooser.IsOkEnabled());
    std::vector<std::string> folders = chooser.ChildTexts(hC);
    EXPECT_NE(std::find(folders.begin(), folders.end(), "windows"), folders.end()) << Listed(folders);
    for (HTREEITEM h : chooser.Children(hC)) {
        TVITEMA item = chooser.Get(h);
        EXPECT_EQ(item.iImage, kFolder) << chooser.Text(h);
        EXPECT_EQ(item.iSelectedImage, kOpenFolder) << chooser.Text(h);
    }
    // The other fixed drive waits, collapsed, with its placeholder.
    HTREEITEM hD = chooser.Item("D:");
    EXPECT_FALSE(chooser.IsExpanded(hD));
    EXPECT_EQ(chooser.ChildTexts(hD), std::vector<std::string>{""});

    chooser.PressOk();
    EXPECT_EQ(chooser.Wait(), IDOK);
    EXPECT_STREQ(chooser.Path(), "C:");
}

TEST_F(FolderPickTest, FloppyDriveWithoutDiskRefusesToExpandUntilADiskIsIn)
{
    Chooser chooser;
    ASSERT_TRUE(chooser.IsOpen());
    HTREEITEM hA = chooser.Item("A:");
    chooser.ClickButton(hA);
    EXPECT_FALSE(chooser.IsExpanded(hA));
    EXPECT_TRUE(chooser.HasButton(hA));
    EXPECT_EQ(chooser.ChildTexts(hA), std::vector<std::string>{""});

    MakeFolders(FloppyDiskFolder(), {"\\Canzoni\\Vecchie", "\\Basi"});
    chooser.ClickButton(hA);
    EXPECT_TRUE(chooser.IsExpanded(hA));
    EXPECT_EQ(chooser.ChildTexts(hA), (std::vector<std::string>{"Basi", "Canzoni"}));
    // A folder holding a folder has its own placeholder; one holding none, nothing.
    EXPECT_EQ(chooser.ChildTexts(chooser.Item("A:\\Canzoni")), std::vector<std::string>{""});
    EXPECT_TRUE(chooser.ChildTexts(chooser.Item("A:\\Basi")).empty());
}

TEST_F(FolderPickTest, FloppyDiskWithFilesOnlyRefusesToExpandAndLosesItsButton)
{
    Chooser chooser;
    ASSERT_TRUE(chooser.IsOpen());
    HTREEITEM hB = chooser.Item("B:");
    chooser.ClickButton(hB);
    EXPECT_FALSE(chooser.IsExpanded(hB));
    EXPECT_FALSE(chooser.HasButton(hB));
    EXPECT_TRUE(chooser.ChildTexts(hB).empty());
}

TEST_F(FolderPickTest, ListsHiddenFoldersButNeverDotEntriesInAlphabeticalOrder)
{
    DWORD attributes = GetFileAttributesA("D:\\Musica\\.nascosta");
    ASSERT_NE(attributes, INVALID_FILE_ATTRIBUTES);
    ASSERT_TRUE(attributes & FILE_ATTRIBUTE_HIDDEN) << "Wine hides names beginning with a full stop";
    const std::vector<std::string> expected = {".nascosta", "_Archivio", "alfa", "Basi", "canzoni"};
    // The search gives them in another order: the tree puts them in its own.
    ASSERT_NE(SearchOrder("D:\\Musica"), expected);

    Chooser chooser;
    ASSERT_TRUE(chooser.IsOpen());
    chooser.ClickButton(chooser.Item("D:"));
    EXPECT_EQ(chooser.ChildTexts(chooser.Item("D:")), (std::vector<std::string>{"Musica", "Vuota"}));
    chooser.ClickButton(chooser.Item("D:\\Musica"));
    EXPECT_EQ(chooser.ChildTexts(chooser.Item("D:\\Musica")), expected);
}

TEST_F(FolderPickTest, CollapsingDropsTheListingAndExpandingReadsTheDiskAgain)
{
    Chooser chooser;
    ASSERT_TRUE(chooser.IsOpen());
    HTREEITEM hD = chooser.Item("D:");
    chooser.ClickButton(hD);
    chooser.ClickButton(chooser.Item("D:\\Musica"));
    chooser.ClickButton(chooser.Item("D:\\Musica\\Basi"));
    ASSERT_EQ(chooser.ChildTexts(chooser.Item("D:\\Musica\\Basi")), std::vector<std::string>{"Midi"});

    // A folder that lost its last subfolder keeps no button after a collapse.
    stdfs::remove("D:\\Musica\\Basi\\Midi");
    HTREEITEM hBasi = chooser.Item("D:\\Musica\\Basi");
    chooser.ClickButton(hBasi);
    EXPECT_TRUE(chooser.ChildTexts(hBasi).empty());
    EXPECT_FALSE(chooser.HasButton(hBasi));

    // A collapsed drive holds only its placeholder; the next expansion lists it afresh.
    chooser.ClickButton(hD);
    EXPECT_FALSE(chooser.IsExpanded(hD));
    EXPECT_EQ(chooser.ChildTexts(hD), std::vector<std::string>{""});
    stdfs::remove("D:\\Vuota");
    MakeFolders("D:\\", {"Nuova"});
    chooser.ClickButton(hD);
    EXPECT_TRUE(chooser.IsExpanded(hD));
    EXPECT_EQ(chooser.ChildTexts(hD), (std::vector<std::string>{"Musica", "Nuova"}));
    EXPECT_EQ(chooser.ChildTexts(chooser.Item("D:\\Musica")), std::vector<std::string>{""});
}

TEST_F(FolderPickTest, DriveThatLostItsLastFolderKeepsItsButtonUntilTheNextExpansion)
{
    Chooser chooser;
    ASSERT_TRUE(chooser.IsOpen());
    HTREEITEM hD = chooser.Item("D:");
    chooser.ClickButton(hD);
    ASSERT_TRUE(chooser.IsExpanded(hD));
    stdfs::remove_all("D:\\Musica");
    stdfs::remove_all("D:\\Vuota");
    chooser.ClickButton(hD);
    EXPECT_TRUE(chooser.HasButton(hD));
    chooser.ClickButton(hD);
    EXPECT_FALSE(chooser.IsExpanded(hD));
    EXPECT_FALSE(chooser.HasButton(hD));
}

TEST_F(FolderPickTest, OkIsDisabledOnACdromDriveAndEnabledElsewhere)
{
    struct Row {
        const char* path;
        bool okEnabled;
    };
    const Row rows[] = {
        {"R:", false}, {"D:\\Musica", true}, {"R:", false}, {"A:", true}, {"R:", false}, {"E:", true},
    };
    Chooser chooser;
    ASSERT_TRUE(chooser.IsOpen());
    chooser.ClickButton(chooser.Item("D:"));
    for (const Row& row : rows) {
        chooser.Select(chooser.Item(row.path));
        EXPECT_EQ(chooser.IsOkEnabled(), row.okEnabled) << row.path;
    }
}

TEST_F(FolderPickTest, OkHandsBackThePathOfTheSelectedDriveOrFolder)
{
    struct Row {
        const char* name;
        const char* path;   // expanded on the way, then selected
    };
    const Row rows[] = {
        {"fixed drive", "D:"},
        {"floppy drive without a disk", "A:"},
        {"folder", "D:\\Musica"},
        {"folder in a folder", "D:\\Musica\\Basi\\Midi"},
    };
    for (const Row& row : rows) {
        Chooser chooser;
        ASSERT_TRUE(chooser.IsOpen());
        std::string path = row.path;
        for (size_t sep = path.find('\\'); sep != std::string::npos; sep = path.find('\\', sep + 1))
            chooser.ClickButton(chooser.Item(path.substr(0, sep)));
        chooser.Select(chooser.Item(path));
        chooser.PressOk();
        EXPECT_EQ(chooser.Wait(), IDOK) << row.name;
        EXPECT_STREQ(chooser.Path(), row.path) << row.name;
    }
}

// The ways to leave the chooser without OK.
struct CloseWay {
    const char* name;
    void (ChooserWindow::*close)() const;
};
const CloseWay kCloseWays[] = {
    {"Annulla", &ChooserWindow::PressCancel},
    {"Escape", &ChooserWindow::PressEscape},
    {"close box", &ChooserWindow::PressCloseBox},
};

TEST_F(FolderPickTest, AnnullaEscapeAndTheCloseBoxCancel)
{
    for (const CloseWay& row : kCloseWays) {
        Chooser chooser;
        ASSERT_TRUE(chooser.IsOpen());
        (chooser.*row.close)();
        EXPECT_EQ(chooser.Wait(), IDCANCEL) << row.name;
    }
}

TEST_F(FolderPickTest, FolderChosenInTheMainWindowFillsTheFolderBoxAndARunStartsThere)
{
    MainWindow main;
    ASSERT_TRUE(main.IsOpen());
    main.Click(IDC_BROWSE);
    ChooserWindow chooser(WaitForDialog(kCaption));
    ASSERT_TRUE(chooser.IsOpen());
    chooser.ClickButton(chooser.Item("D:"));
    chooser.Select(chooser.Item("D:\\Musica"));
    chooser.PressOk();
    ASSERT_TRUE(WaitUntilClosed(chooser.Handle()));
    EXPECT_EQ(main.Text(IDC_FOLDER), "D:\\Musica");

    ASSERT_EQ(main.Text(IDC_FILES_EXAMINED), "0");
    main.Click(IDC_EXTRACT);
    ASSERT_TRUE(main.WaitForRunEnd());
    EXPECT_EQ(main.Text(IDC_FILES_EXAMINED), "1");
    EXPECT_EQ(main.Text(IDC_FOLDER), "D:\\Musica\\");
    EXPECT_EQ(main.ListedLyrics(), std::vector<std::string>{"canto.txt"});
    EXPECT_TRUE(stdfs::exists("D:\\Musica\\canto.txt"));
}

TEST_F(FolderPickTest, ChooserLeftWithoutOkLeavesTheFolderBoxAsItWas)
{
    MainWindow main;
    ASSERT_TRUE(main.IsOpen());
    const std::string before = main.Text(IDC_FOLDER);
    for (const CloseWay& row : kCloseWays) {
        main.Click(IDC_BROWSE);
        ChooserWindow chooser(WaitForDialog(kCaption));
        ASSERT_TRUE(chooser.IsOpen()) << row.name;
        // A selection the chooser would hand back after OK.
        chooser.Select(chooser.Item("D:"));
        (chooser.*row.close)();
        ASSERT_TRUE(WaitUntilClosed(chooser.Handle())) << row.name;
        EXPECT_EQ(main.Text(IDC_FOLDER), before) << row.name;
    }
}

}  // namespace
