// CTreeCtrl and CImageList: the tree-view control and its pictures, for the
// folder chooser.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include "winui/wnd.h"

// A strip of equally wide pictures loaded from a bitmap resource.
class CImageList {
public:
    HIMAGELIST m_hImageList = nullptr;

    CImageList() = default;
    CImageList(const CImageList&) = delete;
    CImageList& operator=(const CImageList&) = delete;
    ~CImageList();

    // Cuts bitmap nBitmapID into pictures cx pixels wide, numbered from 0 left
    // to right; pixels of crMask are transparent. nGrow: room added at a time.
    BOOL Create(UINT nBitmapID, int cx, int nGrow, COLORREF crMask);
};

class CTreeCtrl : public CWnd {
public:
    // Inserts an item under hParent (TVI_ROOT at top level) after hInsertAfter
    // (an item, TVI_LAST, or TVI_SORT for alphabetical order); null on failure.
    HTREEITEM InsertItem(UINT nMask, const char* text, int nImage, int nSelectedImage, UINT nState,
                         UINT nStateMask, LPARAM lParam, HTREEITEM hParent, HTREEITEM hInsertAfter) const;
    CString GetItemText(HTREEITEM hItem) const;
    // Null when there is none.
    HTREEITEM GetParentItem(HTREEITEM hItem) const;
    HTREEITEM GetChildItem(HTREEITEM hItem) const;
    HTREEITEM GetNextSiblingItem(HTREEITEM hItem) const;
    // Deletes the item with everything below it.
    BOOL DeleteItem(HTREEITEM hItem) const;
    // TVGN_CARET selects the item; the tree reports it with TVN_SELCHANGED before returning.
    BOOL Select(HTREEITEM hItem, UINT nCode) const;
    // TVE_EXPAND expands the item; the tree asks with TVN_ITEMEXPANDING before returning.
    BOOL Expand(HTREEITEM hItem, UINT nCode) const;
    // nImageListType: TVSIL_NORMAL. The list stays the caller's.
    void SetImageList(CImageList* pImageList, int nImageListType) const;
};
