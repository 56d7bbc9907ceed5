// The folder chooser (implements folder_pick_dlg.h): drives as root items,
// folders listed only when their parent is expanded.
#include "ui/folder_pick_dlg.h"


#include "platform/fs.h"
#include "ui/resource.h"

namespace {

// The pictures of bitmap IDB_DRIVES, left to right.
enum {
    kImageHardDisk = 0,
    kImageFloppy = 1,
    kImageCdrom = 2,
    kImageFolder = 3,
    kImageOpenFolder = 4,
};
const int kImageWidth = 16;
const COLORREF kTransparent = RGB(255, 0, 255);

// Every item carries its text and its two pictures, nothing else.
const UINT kItemMask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE;

// The empty child that only gives a collapsed item its expand button.
void InsertPlaceholder(const CTreeCtrl& tree, HTREEITEM hParent, HTREEITEM hInsertAfter)
{
    tree.InsertItem(kItemMask, "", kImageFolder, kImageFolder, 0, 0, 0, hParent, hInsertAfter);
}

}  // namespace

CFolderPickDlg::CFolderPickDlg(CWnd* pParent) : CDialog(IDD_FOLDER_PICK, pParent) {}

void CFolderPickDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDOK, m_btnOK);
    DDX_Control(pDX, IDC_TREE, m_tree);
}

BOOL CFolderPickDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_imageList.Create(IDB_DRIVES, kImageWidth, 1, kTransparent);
    m_tree.SetImageList(&m_imageList, TVSIL_NORMAL);
    FillDrives();
    return TRUE;
}

BOOL CFolderPickDlg::OnNotify(UINT nID, NMHDR* pNMHDR, LRESULT* pResult)
{
    if (nID == IDC_TREE) {
        switch (pNMHDR->code) {
        case TVN_ITEMEXPANDING: OnItemExpanding(pNMHDR, pResult); return TRUE;
        case TVN_SELCHANGED: OnSelChanged(pNMHDR, pResult); return TRUE;
        }
    }
    return CDialog::OnNotify(nID, pNMHDR, pResult);
}

// Root items in drive-letter order; the lowest-lettered fixed drive is selected
// and expanded as it is added, before the drives after it.
void CFolderPickDlg::FillDrives()
{
    char drive[] = "?:";
    unsigned long mask = fs::GetLogicalDrives();
    m_bSelectFirstFixed = TRUE;
    for (int i = 0; i < 26; i++) {
        if (mask & (1UL << i)) {
            drive[0] = static_cast<char>('A' + i);
            AddDrive(drive);
        }
    }
    m_bSelectFirstFixed = FALSE;
}

// FALSE for a drive of a type the tree does not show.
BOOL CFolderPickDlg::AddDrive(const CString& strDrive)
{
    int type = fs::GetFolderDriveType(strDrive);
    int image;
    switch (type) {
    case fs::kDriveRemovable: image = kImageFloppy; break;
    case fs::kDriveCdrom: image = kImageCdrom; break;
    case fs::kDriveFixed:
    case fs::kDriveRemote:
    case fs::kDriveRamdisk: image = kImageHardDisk; break;
    default: return FALSE;
    }
    HTREEITEM hItem = m_tree.InsertItem(kItemMask, strDrive, image, image, 0, 0, 0, TVI_ROOT, TVI_LAST);
    switch (type) {
    case fs::kDriveRemovable:
        // Reading a floppy drive is slow and may find no disk: it is read only
        // when the user expands it.
        InsertPlaceholder(m_tree, hItem, TVI_LAST);
        break;
    case fs::kDriveCdrom:
        // No text file can be written there, so its folders are never offered.
        break;
    case fs::kDriveFixed:
        AddPlaceholderIfSubfolders(hItem, strDrive);
        if (m_bSelectFirstFixed) {
            m_tree.Select(hItem, TVGN_CARET);
            m_tree.Expand(hItem, TVE_EXPAND);
            m_bSelectFirstFixed = FALSE;
        }
        break;
    default:
        AddPlaceholderIfSubfolders(hItem, strDrive);
        break;
    }
    return TRUE;
}

// Gives the item its placeholder when the folder holds at least one subfolder;
// the search stops at the first.
BOOL CFolderPickDlg::AddPlaceholderIfSubfolders(HTREEITEM hItem, const CString& strPath)
{
    fs::FindData entry;
    fs::FindHandle search = fs::FindFirst(fs::JoinPath(strPath, "*.*"), &entry);
    if (search == fs::kNoSearch)
        return FALSE;
    BOOL bAdded = FALSE;
    do {
        if (fs::IsSubfolder(entry)) {
            InsertPlaceholder(m_tree, hItem, TVI_SORT);
            bAdded = TRUE;
            break;
        }
    } while (fs::FindNext(search, &entry));
    fs::FindClose(search);
    return bAdded;
}

// Lists the subfolders of the folder under its item, each with a placeholder
// if it has subfolders of its own. Returns how many were added.
int CFolderPickDlg::FillChildren(HTREEITEM hItem, const CString& strPath)
{
    int nCount = 0;
    fs::FindData entry;
    fs::FindHandle search = fs::FindFirst(fs::JoinPath(strPath, "*.*"), &entry);
    if (search == fs::kNoSearch) {
        // A drive that cannot be read (a floppy drive without a disk) keeps its
        // button, so the user can try again once a disk is in.
        if (!m_tree.GetParentItem(hItem))
            InsertPlaceholder(m_tree, hItem, TVI_SORT);
        return 0;
    }
    do {
        if (fs::IsSubfolder(entry)) {
            HTREEITEM hChild = m_tree.InsertItem(kItemMask, entry.cFileName, kImageFolder, kImageOpenFolder, 0, 0,
                                                 0, hItem, TVI_SORT);
            AddPlaceholderIfSubfolders(hChild, fs::JoinPath(strPath, entry.cFileName));
            nCount++;
        }
    } while (fs::FindNext(search, &entry));
    fs::FindClose(search);
    return nCount;
}

// The item's text behind those of its ancestors, one backslash between each.
CString CFolderPickDlg::GetItemPath(HTREEITEM hItem) const
{
    CString path = m_tree.GetItemText(hItem);
    for (HTREEITEM hParent = m_tree.GetParentItem(hItem); hParent; hParent = m_tree.GetParentItem(hParent))
        path = fs::JoinPath(m_tree.GetItemText(hParent), path);
    return path;
}

void CFolderPickDlg::DeleteFirstChild(HTREEITEM hItem)
{
    if (HTREEITEM hChild = m_tree.GetChildItem(hItem))
        m_tree.DeleteItem(hChild);
}

void CFolderPickDlg::DeleteAllChildren(HTREEITEM hItem)
{
    HTREEITEM hChild = m_tree.GetChildItem(hItem);
    while (hChild) {
        // Deleting an item takes its subtree with it: find the next one first.
        HTREEITEM hNext = m_tree.GetNextSiblingItem(hChild);
        m_tree.DeleteItem(hChild);
        hChild = hNext;
    }
}

// Expanding lists the folder afresh in place of the placeholder, and is refused
// when nothing is listed; collapsing drops the listing, so the next expansion
// sees folders made or removed in between.
void CFolderPickDlg::OnItemExpanding(NMHDR* pNMHDR, LRESULT* pResult)
{
    const NMTREEVIEWA* pNMTreeView = reinterpret_cast<const NMTREEVIEWA*>(pNMHDR);
    HTREEITEM hItem = pNMTreeView->itemNew.hItem;
    CString path = GetItemPath(hItem);
    LRESULT result = 0;
    if (pNMTreeView->action == TVE_EXPAND) {
        DeleteFirstChild(hItem);
        if (FillChildren(hItem, path) == 0)
            result = TRUE;
    } else {
        DeleteAllChildren(hItem);
        // A drive keeps its button whatever it holds: its disk may change.
        if (!m_tree.GetParentItem(hItem))
            InsertPlaceholder(m_tree, hItem, TVI_LAST);
        else
            AddPlaceholderIfSubfolders(hItem, path);
    }
    *pResult = result;
}

// Follows every selection change, the one made at opening included: the path
// of the new item, and OK only off a CD-ROM drive.
void CFolderPickDlg::OnSelChanged(NMHDR* pNMHDR, LRESULT* pResult)
{
    const NMTREEVIEWA* pNMTreeView = reinterpret_cast<const NMTREEVIEWA*>(pNMHDR);
    m_strPath = GetItemPath(pNMTreeView->itemNew.hItem);
    m_btnOK.EnableWindow(fs::GetFolderDriveType(m_strPath) != fs::kDriveCdrom);
    *pResult = 0;
}
