// CTreeCtrl: the framework's object for a tree-view control (fw/CommCtrl.h). Each member
// sends the control one message and answers what the control answered: 0 or null when the
// object has no window or the control refuses.
#pragma once

#include "fw/CEdit.h"
#include "fw/CImageList.h"
#include "fw/CPoint.h"
#include "fw/CString.h"
#include "fw/CWnd.h"
#include "fw/CommCtrl.h"
#include "fw/Export.h"

class QZFW_API CTreeCtrl : public CWnd {
public:
    CTreeCtrl() = default;
    // Destroys the control's window.
    ~CTreeCtrl() override;

    // A child tree-view control at `rect` in the parent with control id nID; registers the
    // tree-view class first. FALSE when the control cannot be made.
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

    // The number of items; the indentation of a child under its parent, in pixels, read or
    // set; the number of items that fit in the client area at once.
    ///@{
    UINT GetCount() const;
    UINT GetIndent() const;
    void SetIndent(UINT nIndent);
    UINT GetVisibleCount() const;
    ///@}
    // The control's list of that kind (TVSIL_NORMAL, TVSIL_STATE) through CImageList::FromHandle.
    CImageList* GetImageList(UINT nImageList) const;
    // Gives the control `pImageList` (null removes the list); answers the previous one.
    CImageList* SetImageList(CImageList* pImageList, int nImageListType);

    // TVM_GETNEXTITEM with the relation code; null when there is no such item.
    HTREEITEM GetNextItem(HTREEITEM hItem, UINT nCode) const;
    // GetNextItem with TVGN_CHILD, TVGN_NEXT, TVGN_PREVIOUS, TVGN_PARENT from `hItem`, then
    // TVGN_FIRSTVISIBLE of the control, TVGN_NEXTVISIBLE and TVGN_PREVIOUSVISIBLE from `hItem`,
    // and TVGN_CARET (the selection), TVGN_DROPHILITE and TVGN_ROOT of the control.
    ///@{
    HTREEITEM GetChildItem(HTREEITEM hItem) const;
    HTREEITEM GetNextSiblingItem(HTREEITEM hItem) const;
    HTREEITEM GetPrevSiblingItem(HTREEITEM hItem) const;
    HTREEITEM GetParentItem(HTREEITEM hItem) const;
    HTREEITEM GetFirstVisibleItem() const;
    HTREEITEM GetNextVisibleItem(HTREEITEM hItem) const;
    HTREEITEM GetPrevVisibleItem(HTREEITEM hItem) const;
    HTREEITEM GetSelectedItem() const;
    HTREEITEM GetDropHilightItem() const;
    HTREEITEM GetRootItem() const;
    ///@}

    // TVM_GETITEMA and TVM_SETITEMA: the fields that pItem->mask names, for the item
    // pItem->hItem; the structure stays the caller's.
    ///@{
    BOOL GetItem(TVITEMA* pItem) const;
    BOOL SetItem(TVITEMA* pItem);
    ///@}
    // TVM_SETITEMA with these fields for the item.
    BOOL SetItem(HTREEITEM hItem, UINT nMask, LPCTSTR lpszItem, int nImage, int nSelectedImage, UINT nState,
                 UINT nStateMask, LPARAM lParam);
    // The item's whole text; empty when there is no such item.
    CString GetItemText(HTREEITEM hItem) const;
    // Replaces the item's text (GBK, copied by the control).
    BOOL SetItemText(HTREEITEM hItem, LPCTSTR lpszItem);
    // Writes both images through the references; FALSE (references untouched) when there is no such item.
    BOOL GetItemImage(HTREEITEM hItem, int& nImage, int& nSelectedImage) const;
    // Sets both images of the item.
    BOOL SetItemImage(HTREEITEM hItem, int nImage, int nSelectedImage);
    // The item's state bits within the mask.
    UINT GetItemState(HTREEITEM hItem, UINT nStateMask) const;
    // Sets the item's state bits within the mask.
    BOOL SetItemState(HTREEITEM hItem, UINT nState, UINT nStateMask);
    // The item's application value (its lParam), read or set; 0 when there is no such item.
    ///@{
    DWORD_PTR GetItemData(HTREEITEM hItem) const;
    BOOL SetItemData(HTREEITEM hItem, DWORD_PTR dwData);
    ///@}
    // TRUE when the item has child items.
    BOOL ItemHasChildren(HTREEITEM hItem) const;
    // The item's row (or with bTextOnly its label) in client coordinates; FALSE when it is not in view.
    BOOL GetItemRect(HTREEITEM hItem, LPRECT lpRect, BOOL bTextOnly) const;

    // TVM_INSERTITEMA: a new item from the structure, or from these fields under `hParent` after
    // `hInsertAfter`; the text is GBK and copied. The new item's handle, null when refused.
    ///@{
    HTREEITEM InsertItem(LPTVINSERTSTRUCTA lpInsertStruct);
    HTREEITEM InsertItem(UINT nMask, LPCTSTR lpszItem, int nImage, int nSelectedImage, UINT nState, UINT nStateMask,
                         LPARAM lParam, HTREEITEM hParent, HTREEITEM hInsertAfter);
    HTREEITEM InsertItem(LPCTSTR lpszItem, HTREEITEM hParent = TVI_ROOT, HTREEITEM hInsertAfter = TVI_LAST);
    HTREEITEM InsertItem(LPCTSTR lpszItem, int nImage, int nSelectedImage, HTREEITEM hParent = TVI_ROOT,
                         HTREEITEM hInsertAfter = TVI_LAST);
    ///@}
    // TVM_DELETEITEM for the item and its children (TVI_ROOT or DeleteAllItems: every item),
    // TVM_EXPAND with a TVE_ code, TVM_SELECTITEM with a TVGN_ role, and the three roles by
    // name: the selection, the drop target, the first item in view. Nonzero on success.
    ///@{
    BOOL DeleteItem(HTREEITEM hItem);
    BOOL DeleteAllItems();
    BOOL Expand(HTREEITEM hItem, UINT nCode);
    BOOL Select(HTREEITEM hItem, UINT nCode);
    BOOL SelectItem(HTREEITEM hItem);
    BOOL SelectDropTarget(HTREEITEM hItem);
    BOOL SelectSetFirstVisible(HTREEITEM hItem);
    ///@}
    // Starts editing the item's label; the edit control, or null.
    CEdit* EditLabel(HTREEITEM hItem);
    // The edit control of the label being edited, or null when none is.
    CEdit* GetEditControl() const;
    // The item under a client point; the hit flags go to pFlags when it is not null.
    HTREEITEM HitTest(CPoint pt, UINT* pFlags = nullptr) const;
    // TVM_HITTEST: the item under pHitTestInfo->pt; the control fills in the flags.
    HTREEITEM HitTest(TVHITTESTINFO* pHitTestInfo) const;
    // A new image list holding the item's picture; the caller owns it (delete). Null on failure.
    CImageList* CreateDragImage(HTREEITEM hItem);
    // Sorts the item's direct children by their text (TVI_ROOT: the top items).
    BOOL SortChildren(HTREEITEM hItem);
    // Sorts the children of pSort->hParent with pSort's comparison function.
    BOOL SortChildrenCB(LPTVSORTCB pSort);
    // Expands the item's parents and scrolls until the item is in view.
    BOOL EnsureVisible(HTREEITEM hItem);
};
