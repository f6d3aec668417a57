/*
 * Drives a tree-view control by sending it one message per call through `send`, which casts the
 * answer to the type each method returns. Item reads and writes go through a TVITEMA whose mask
 * names the fields that count. The shorthand SetItem and InsertItem overloads fill one and pass
 * zeros for the masked-out fields. Navigation helpers are GetNextItem with a fixed TVGN code, and
 * selection helpers are Select with one. Image-list handles from the control come back wrapped as
 * CImageList objects, and edit-window handles as CEdit objects.
 */
#include "fw/CTreeCtrl.h"

#include <cstring>
#include <type_traits>
#include <vector>

namespace {

// Sends one message to the control and gives its answer as the type asked for.
template <class RESULT = LRESULT>
RESULT send(HWND window, UINT message, WPARAM wParam = 0, LPARAM lParam = 0)
{
    LRESULT answer = ::SendMessageA(window, message, wParam, lParam);
    // Handles and pointers need reinterpret_cast from LRESULT; integer results such as UINT and
    // BOOL use static_cast.
    if constexpr (std::is_pointer_v<RESULT>)
        return reinterpret_cast<RESULT>(answer);
    else
        return static_cast<RESULT>(answer);
}

LPARAM itemParam(HTREEITEM item)
{
    return reinterpret_cast<LPARAM>(item);
}

template <class T>
LPARAM pointerParam(T* pointer)
{
    return reinterpret_cast<LPARAM>(pointer);
}

}  // namespace

CTreeCtrl::~CTreeCtrl()
{
    DestroyWindow();
}

BOOL CTreeCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX), ICC_TREEVIEW_CLASSES};
    // The tree-view classes are registered before the window is created with WC_TREEVIEWA.
    InitCommonControlsEx(&controls);
    return CWnd::Create(WC_TREEVIEWA, nullptr, dwStyle, rect, pParentWnd, nID);
}

UINT CTreeCtrl::GetCount() const
{
    return send<UINT>(m_hWnd, TVM_GETCOUNT);
}

UINT CTreeCtrl::GetIndent() const
{
    return send<UINT>(m_hWnd, TVM_GETINDENT);
}

void CTreeCtrl::SetIndent(UINT nIndent)
{
    send(m_hWnd, TVM_SETINDENT, nIndent);
}

UINT CTreeCtrl::GetVisibleCount() const
{
    return send<UINT>(m_hWnd, TVM_GETVISIBLECOUNT);
}

CImageList* CTreeCtrl::GetImageList(UINT nImageList) const
{
    // The handle goes through CImageList::FromHandle, which gives null when the control has no
    // list.
    return CImageList::FromHandle(send<HIMAGELIST>(m_hWnd, TVM_GETIMAGELIST, nImageList));
}

CImageList* CTreeCtrl::SetImageList(CImageList* pImageList, int nImageListType)
{
    HIMAGELIST list = pImageList != nullptr ? pImageList->GetSafeHandle() : nullptr;
    // The answer is the list set before this call, wrapped the same way, or null if there was
    // none.
    return CImageList::FromHandle(
        send<HIMAGELIST>(m_hWnd, TVM_SETIMAGELIST, static_cast<WPARAM>(nImageListType), pointerParam(list)));
}

HTREEITEM CTreeCtrl::GetNextItem(HTREEITEM hItem, UINT nCode) const
{
    return send<HTREEITEM>(m_hWnd, TVM_GETNEXTITEM, nCode, itemParam(hItem));
}

HTREEITEM CTreeCtrl::GetChildItem(HTREEITEM hItem) const
{
    return GetNextItem(hItem, TVGN_CHILD);
}

HTREEITEM CTreeCtrl::GetNextSiblingItem(HTREEITEM hItem) const
{
    return GetNextItem(hItem, TVGN_NEXT);
}

HTREEITEM CTreeCtrl::GetPrevSiblingItem(HTREEITEM hItem) const
{
    return GetNextItem(hItem, TVGN_PREVIOUS);
}

HTREEITEM CTreeCtrl::GetParentItem(HTREEITEM hItem) const
{
    return GetNextItem(hItem, TVGN_PARENT);
}

HTREEITEM CTreeCtrl::GetFirstVisibleItem() const
{
    // TVGN_FIRSTVISIBLE, TVGN_CARET, TVGN_DROPHILITE and TVGN_ROOT need no starting item, so null
    // is passed for them.
    return GetNextItem(nullptr, TVGN_FIRSTVISIBLE);
}

HTREEITEM CTreeCtrl::GetNextVisibleItem(HTREEITEM hItem) const
{
    return GetNextItem(hItem, TVGN_NEXTVISIBLE);
}

HTREEITEM CTreeCtrl::GetPrevVisibleItem(HTREEITEM hItem) const
{
    return GetNextItem(hItem, TVGN_PREVIOUSVISIBLE);
}

HTREEITEM CTreeCtrl::GetSelectedItem() const
{
    return GetNextItem(nullptr, TVGN_CARET);
}

HTREEITEM CTreeCtrl::GetDropHilightItem() const
{
    return GetNextItem(nullptr, TVGN_DROPHILITE);
}

HTREEITEM CTreeCtrl::GetRootItem() const
{
    return GetNextItem(nullptr, TVGN_ROOT);
}

BOOL CTreeCtrl::GetItem(TVITEMA* pItem) const
{
    return send<BOOL>(m_hWnd, TVM_GETITEMA, 0, pointerParam(pItem));
}

BOOL CTreeCtrl::SetItem(TVITEMA* pItem)
{
    return send<BOOL>(m_hWnd, TVM_SETITEMA, 0, pointerParam(pItem));
}

BOOL CTreeCtrl::SetItem(HTREEITEM hItem, UINT nMask, LPCTSTR lpszItem, int nImage, int nSelectedImage, UINT nState,
                        UINT nStateMask, LPARAM lParam)
{
    TVITEMA item{};
    item.mask = nMask;
    item.hItem = hItem;
    item.state = nState;
    item.stateMask = nStateMask;
    item.pszText = const_cast<LPSTR>(lpszItem);
    item.iImage = nImage;
    item.iSelectedImage = nSelectedImage;
    item.lParam = lParam;
    // Every field is filled, but the control reads only the ones that nMask names.
    return SetItem(&item);
}

CString CTreeCtrl::GetItemText(HTREEITEM hItem) const
{
    // The control cuts a text to the buffer: grow it until the text fits with room to spare.
    for (int size = 256;; size *= 2) {
        std::vector<char> buffer(static_cast<std::size_t>(size), 0);
        TVITEMA item{};
        item.mask = TVIF_TEXT;
        item.hItem = hItem;
        item.pszText = buffer.data();
        item.cchTextMax = size;
        // A failed read gives an empty string rather than a partial one.
        if (!GetItem(&item)) return CString();
        int length = static_cast<int>(std::strlen(buffer.data()));
        // A text that fills the buffer up to size - 1 may have been cut, so the loop doubles the
        // buffer and asks again. Example: a 300-character text shows 255 characters in the
        // 256-byte buffer, then all 300 in 512, which are returned. A text of exactly 255 also
        // costs one retry.
        if (length < size - 1) return CString(buffer.data(), length);
    }
}

BOOL CTreeCtrl::SetItemText(HTREEITEM hItem, LPCTSTR lpszItem)
{
    // Only TVIF_TEXT is set, so the zeros for image, state and data are not applied.
    return SetItem(hItem, TVIF_TEXT, lpszItem, 0, 0, 0, 0, 0);
}

BOOL CTreeCtrl::GetItemImage(HTREEITEM hItem, int& nImage, int& nSelectedImage) const
{
    TVITEMA item{};
    item.mask = TVIF_IMAGE | TVIF_SELECTEDIMAGE;
    item.hItem = hItem;
    if (!GetItem(&item)) return FALSE;
    nImage = item.iImage;
    nSelectedImage = item.iSelectedImage;
    return TRUE;
}

BOOL CTreeCtrl::SetItemImage(HTREEITEM hItem, int nImage, int nSelectedImage)
{
    return SetItem(hItem, TVIF_IMAGE | TVIF_SELECTEDIMAGE, nullptr, nImage, nSelectedImage, 0, 0, 0);
}

UINT CTreeCtrl::GetItemState(HTREEITEM hItem, UINT nStateMask) const
{
    TVITEMA item{};
    item.mask = TVIF_STATE;
    item.hItem = hItem;
    item.stateMask = nStateMask;
    // The result of GetItem is not checked: on failure, state stays 0 from the zeroed item, so the
    // call gives 0. Only the bits in nStateMask are kept.
    GetItem(&item);
    return item.state & nStateMask;
}

BOOL CTreeCtrl::SetItemState(HTREEITEM hItem, UINT nState, UINT nStateMask)
{
    return SetItem(hItem, TVIF_STATE, nullptr, 0, 0, nState, nStateMask, 0);
}

DWORD_PTR CTreeCtrl::GetItemData(HTREEITEM hItem) const
{
    TVITEMA item{};
    item.mask = TVIF_PARAM;
    item.hItem = hItem;
    // On failure lParam stays 0 from the zeroed item, so the data reads as 0.
    GetItem(&item);
    return static_cast<DWORD_PTR>(item.lParam);
}

BOOL CTreeCtrl::SetItemData(HTREEITEM hItem, DWORD_PTR dwData)
{
    return SetItem(hItem, TVIF_PARAM, nullptr, 0, 0, 0, 0, static_cast<LPARAM>(dwData));
}

BOOL CTreeCtrl::ItemHasChildren(HTREEITEM hItem) const
{
    TVITEMA item{};
    item.mask = TVIF_CHILDREN;
    item.hItem = hItem;
    // A failed read gives FALSE, since cChildren starts at 0.
    GetItem(&item);
    return item.cChildren != 0;
}

BOOL CTreeCtrl::GetItemRect(HTREEITEM hItem, LPRECT lpRect, BOOL bTextOnly) const
{
    // The control reads the item from the rectangle's first bytes.
    *reinterpret_cast<HTREEITEM*>(lpRect) = hItem;
    // The rectangle is both input and output: on return it holds the bounds of the whole row or
    // only the item's text, as bTextOnly says. lpRect must not be null, because it is written
    // before the send.
    return send<BOOL>(m_hWnd, TVM_GETITEMRECT, static_cast<WPARAM>(bTextOnly), pointerParam(lpRect));
}

HTREEITEM CTreeCtrl::InsertItem(LPTVINSERTSTRUCTA lpInsertStruct)
{
    return send<HTREEITEM>(m_hWnd, TVM_INSERTITEMA, 0, pointerParam(lpInsertStruct));
}

HTREEITEM CTreeCtrl::InsertItem(UINT nMask, LPCTSTR lpszItem, int nImage, int nSelectedImage, UINT nState,
                                UINT nStateMask, LPARAM lParam, HTREEITEM hParent, HTREEITEM hInsertAfter)
{
    TVINSERTSTRUCTA insert{};
    insert.hParent = hParent;
    insert.hInsertAfter = hInsertAfter;
    insert.item.mask = nMask;
    insert.item.state = nState;
    insert.item.stateMask = nStateMask;
    insert.item.pszText = const_cast<LPSTR>(lpszItem);
    insert.item.iImage = nImage;
    insert.item.iSelectedImage = nSelectedImage;
    insert.item.lParam = lParam;
    return InsertItem(&insert);
}

HTREEITEM CTreeCtrl::InsertItem(LPCTSTR lpszItem, HTREEITEM hParent, HTREEITEM hInsertAfter)
{
    // The mask names only the text, so the zero image, state and data are not read.
    return InsertItem(TVIF_TEXT, lpszItem, 0, 0, 0, 0, 0, hParent, hInsertAfter);
}

HTREEITEM CTreeCtrl::InsertItem(LPCTSTR lpszItem, int nImage, int nSelectedImage, HTREEITEM hParent,
                                HTREEITEM hInsertAfter)
{
    return InsertItem(TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE, lpszItem, nImage, nSelectedImage, 0, 0, 0, hParent,
                      hInsertAfter);
}

BOOL CTreeCtrl::DeleteItem(HTREEITEM hItem)
{
    return send<BOOL>(m_hWnd, TVM_DELETEITEM, 0, itemParam(hItem));
}

BOOL CTreeCtrl::DeleteAllItems()
{
    // TVI_ROOT as the item deletes every item in the tree.
    return DeleteItem(TVI_ROOT);
}

BOOL CTreeCtrl::Expand(HTREEITEM hItem, UINT nCode)
{
    return send<BOOL>(m_hWnd, TVM_EXPAND, nCode, itemParam(hItem));
}

BOOL CTreeCtrl::Select(HTREEITEM hItem, UINT nCode)
{
    // nCode sets what the item becomes: the caret selection, the drop target or the first visible
    // item, as the three helpers below pass.
    return send<BOOL>(m_hWnd, TVM_SELECTITEM, nCode, itemParam(hItem));
}

BOOL CTreeCtrl::SelectItem(HTREEITEM hItem)
{
    return Select(hItem, TVGN_CARET);
}

BOOL CTreeCtrl::SelectDropTarget(HTREEITEM hItem)
{
    return Select(hItem, TVGN_DROPHILITE);
}

BOOL CTreeCtrl::SelectSetFirstVisible(HTREEITEM hItem)
{
    return Select(hItem, TVGN_FIRSTVISIBLE);
}

CEdit* CTreeCtrl::EditLabel(HTREEITEM hItem)
{
    // dynamic_cast gives null when the object found for the returned window is not a CEdit.
    return dynamic_cast<CEdit*>(CWnd::FromHandle(send<HWND>(m_hWnd, TVM_EDITLABELA, 0, itemParam(hItem))));
}

CEdit* CTreeCtrl::GetEditControl() const
{
    return dynamic_cast<CEdit*>(CWnd::FromHandle(send<HWND>(m_hWnd, TVM_GETEDITCONTROL)));
}

HTREEITEM CTreeCtrl::HitTest(CPoint pt, UINT* pFlags) const
{
    TVHITTESTINFO info{};
    info.pt = pt;
    HTREEITEM item = HitTest(&info);
    // The hit flags are copied out only when the caller asked for them.
    if (pFlags != nullptr) *pFlags = info.flags;
    return item;
}

HTREEITEM CTreeCtrl::HitTest(TVHITTESTINFO* pHitTestInfo) const
{
    return send<HTREEITEM>(m_hWnd, TVM_HITTEST, 0, pointerParam(pHitTestInfo));
}

CImageList* CTreeCtrl::CreateDragImage(HTREEITEM hItem)
{
    HIMAGELIST list = send<HIMAGELIST>(m_hWnd, TVM_CREATEDRAGIMAGE, 0, itemParam(hItem));
    if (list == nullptr) return nullptr;
    // The new object holds the list through Attach and is the caller's to delete; deleting it also
    // destroys the list, through ~CImageList.
    auto* image = new CImageList;
    image->Attach(list);
    return image;
}

BOOL CTreeCtrl::SortChildren(HTREEITEM hItem)
{
    return send<BOOL>(m_hWnd, TVM_SORTCHILDREN, 0, itemParam(hItem));
}

BOOL CTreeCtrl::SortChildrenCB(LPTVSORTCB pSort)
{
    return send<BOOL>(m_hWnd, TVM_SORTCHILDRENCB, 0, pointerParam(pSort));
}

BOOL CTreeCtrl::EnsureVisible(HTREEITEM hItem)
{
    return send<BOOL>(m_hWnd, TVM_ENSUREVISIBLE, 0, itemParam(hItem));
}
