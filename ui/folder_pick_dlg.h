// CFolderPickDlg: the folder chooser, a tree of the drives and their folders
// that fills as the user expands it and hands back the selected item's path.
#pragma once

#include "base/cstring.h"
#include "winui/controls.h"
#include "winui/dialog.h"
#include "winui/tree_ctrl.h"

class CFolderPickDlg : public CDialog {
public:
    // Without a parent, the main window owns the chooser.
    explicit CFolderPickDlg(CWnd* pParent = nullptr);

    // The selected item's path once DoModal returns IDOK: "C:" for a drive,
    // "C:\Musica\Kar" for a folder (never a trailing backslash).
    CString m_strPath;

protected:
    CButton m_btnOK;
    CTreeCtrl m_tree;
    // Set only while FillDrives runs and no fixed drive has been added yet.
    BOOL m_bSelectFirstFixed = FALSE;
    CImageList m_imageList;

    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    BOOL OnNotify(UINT nID, NMHDR* pNMHDR, LRESULT* pResult) override;

    void FillDrives();
    BOOL AddDrive(const CString& strDrive);
    BOOL AddPlaceholderIfSubfolders(HTREEITEM hItem, const CString& strPath);
    int FillChildren(HTREEITEM hItem, const CString& strPath);
    CString GetItemPath(HTREEITEM hItem) const;
    void DeleteFirstChild(HTREEITEM hItem);
    void DeleteAllChildren(HTREEITEM hItem);

    void OnItemExpanding(NMHDR* pNMHDR, LRESULT* pResult);
    void OnSelChanged(NMHDR* pNMHDR, LRESULT* pResult);
};
