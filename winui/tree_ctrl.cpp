// Operations of the tree-view control and the image list (implements tree_ctrl.h).
#include "winui/tree_ctrl.h"

// Turns calls on a tree-view control into window messages and manages the picture strip it shows.
// Each tree method packs its arguments into one message, sent synchronously to m_hWnd, and casts
// the reply back, so no tree state is kept here and the control must exist first. An image list is
// filled by Create, lent to the tree by SetImageList and destroyed with its own object, which
// therefore has to outlive the tree's use of it.
CImageList::~CImageList()
{
    if (m_hImageList)
        ImageList_Destroy(m_hImageList);
}

BOOL CImageList::Create(UINT nBitmapID, int cx, int nGrow, COLORREF crMask)
{
    // The null module name means the program's own executable supplies the bitmap. Its width sets
    // the picture count: 64 pixels with cx 16 gives pictures 0 to 3.
    m_hImageList = ImageList_LoadImageA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(nBitmapID), cx, nGrow, crMask,
                                        IMAGE_BITMAP, LR_CREATEDIBSECTION);
    return m_hImageList != nullptr;
}

HTREEITEM CTreeCtrl::InsertItem(UINT nMask, const char* text, int nImage, int nSelectedImage, UINT nState,
                                UINT nStateMask, LPARAM lParam, HTREEITEM hParent, HTREEITEM hInsertAfter) const
{
    TVINSERTSTRUCTA insert = {};
    insert.hParent = hParent;
    insert.hInsertAfter = hInsertAfter;
    // The tree reads only the fields flagged here; without TVIF_PARAM, for example, lParam is
    // ignored.
    insert.item.mask = nMask;
    insert.item.pszText = const_cast<char*>(text);
    insert.item.iImage = nImage;
    insert.item.iSelectedImage = nSelectedImage;
    insert.item.state = nState;
    insert.item.stateMask = nStateMask;
    insert.item.lParam = lParam;
    return reinterpret_cast<HTREEITEM>(SendMessage(TVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&insert)));
}

CString CTreeCtrl::GetItemText(HTREEITEM hItem) const
{
    // An item's text is at most a folder name or a drive's two letters.
    char buffer[MAX_PATH * 4] = "";
    TVITEMA item = {};
    item.mask = TVIF_TEXT;
    item.hItem = hItem;
    item.pszText = buffer;
    // The limit counts the terminating zero, so longer text is cut to 1039 bytes.
    item.cchTextMax = sizeof buffer;
    if (!SendMessage(TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&item)))
        return CString();
    return CString(buffer);
}

HTREEITEM CTreeCtrl::GetParentItem(HTREEITEM hItem) const
{
    return reinterpret_cast<HTREEITEM>(SendMessage(TVM_GETNEXTITEM, TVGN_PARENT, reinterpret_cast<LPARAM>(hItem)));
}

HTREEITEM CTreeCtrl::GetChildItem(HTREEITEM hItem) const
{
    // This yields the first child; following GetNextSiblingItem from it until null visits the
    // whole level.
    return reinterpret_cast<HTREEITEM>(SendMessage(TVM_GETNEXTITEM, TVGN_CHILD, reinterpret_cast<LPARAM>(hItem)));
}

HTREEITEM CTreeCtrl::GetNextSiblingItem(HTREEITEM hItem) const
{
    return reinterpret_cast<HTREEITEM>(SendMessage(TVM_GETNEXTITEM, TVGN_NEXT, reinterpret_cast<LPARAM>(hItem)));
}

BOOL CTreeCtrl::DeleteItem(HTREEITEM hItem) const
{
    return static_cast<BOOL>(SendMessage(TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(hItem)));
}

BOOL CTreeCtrl::Select(HTREEITEM hItem, UINT nCode) const
{
    return static_cast<BOOL>(SendMessage(TVM_SELECTITEM, nCode, reinterpret_cast<LPARAM>(hItem)));
}

BOOL CTreeCtrl::Expand(HTREEITEM hItem, UINT nCode) const
{
    return static_cast<BOOL>(SendMessage(TVM_EXPAND, nCode, reinterpret_cast<LPARAM>(hItem)));
}

void CTreeCtrl::SetImageList(CImageList* pImageList, int nImageListType) const
{
    // A null pImageList takes the pictures off the tree. The reply, the previous list's handle, is
    // dropped because the tree never owned it.
    SendMessage(TVM_SETIMAGELIST, static_cast<WPARAM>(nImageListType),
                reinterpret_cast<LPARAM>(pImageList ? pImageList->m_hImageList : nullptr));
}
