// CTreeCursor: one item of one CTreeCtrlEx, as a value that walks the tree and works on its
// item without handing handles and the control back and forth. Navigation answers another
// cursor on the same control, so calls chain: tree.GetRootItem().GetChild().GetNextSibling().
//
// A cursor is two words, the item handle and the control; it owns neither and is not told
// when either goes away. Every member but construction, copying, the conversion,
// GetTreeCursorHtreeItem and GetOwnerTree reaches the control, so the control must be set
// (a cursor with no control is the caller's error); a null item is passed to the control
// as it is. Missing items come back as cursors with a null item and the same control.
// Used on the thread that owns the control's window.
#pragma once

#include "fw/CEdit.h"
#include "fw/CImageList.h"
#include "fw/CString.h"
#include "fw/CommCtrl.h"
#include "fw/Export.h"

class CTreeCtrlEx;

class QZ_MODULE_API CTreeCursor {
public:
    // The null cursor: no item, no control.
    CTreeCursor();
    // The item of that control, unchecked.
    CTreeCursor(HTREEITEM hTreeItem, CTreeCtrlEx* pTree);
    // The same item of the same control as `posSrc`: two words copied, nothing sent.
    CTreeCursor(const CTreeCursor& posSrc);
    ~CTreeCursor();
    // Designates the same item of the same control as `posSrc`.
    const CTreeCursor& operator=(const CTreeCursor& posSrc);

    // The item handle, possibly null, so that a cursor goes wherever a handle does.
    ///@{
    operator HTREEITEM() const { return m_hItem; }
    HTREEITEM GetTreeCursorHtreeItem() const;
    ///@}
    // The control the cursor is on, possibly null; not owned.
    CTreeCtrlEx* GetOwnerTree() const;

    // The item in that TVGN_ relation to this one.
    CTreeCursor GetNext(UINT nCode);
    // GetNext with TVGN_CHILD (the first child), TVGN_NEXT, TVGN_PREVIOUS, TVGN_PARENT,
    // TVGN_NEXTVISIBLE and TVGN_PREVIOUSVISIBLE; a null item when there is no such item.
    ///@{
    CTreeCursor GetChild();
    CTreeCursor GetNextSibling();
    CTreeCursor GetPrevSibling();
    CTreeCursor GetParent();
    CTreeCursor GetNextVisible();
    CTreeCursor GetPrevVisible();
    ///@}
    // These four look only at the control: any cursor on it gives the same answer. The
    // first item in view, the selected item, the drop target and the first item at the top.
    ///@{
    CTreeCursor GetFirstVisible();
    CTreeCursor GetSelected();
    CTreeCursor GetDropHilight();
    CTreeCursor GetRoot();
    ///@}

    // A new child of this item (of the root when the item is null), first, last or after
    // `hAfter` among its children, with nImage as both its image and its selected image;
    // a cursor on it, with a null item when the control refuses. The text is GBK; the control
    // keeps its own copy.
    ///@{
    CTreeCursor AddHead(LPCTSTR strItem, int nImageIndex);
    CTreeCursor AddTail(LPCTSTR strItem, int nImageIndex);
    CTreeCursor InsertAfter(LPCTSTR strItem, HTREEITEM hAfter, int nImageIndex);
    ///@}

    // The item's fields, as the control's CTreeCtrl members answer them: its text (GBK, empty
    // when the control has none), its two image indexes (0 when the control refuses), its
    // state bits within the mask, its application value (0 when none), and its rectangle in
    // client coordinates, of the text only or of the whole line (0 when the item is not in
    // view).
    ///@{
    CString GetText();
    BOOL GetImage(int& nImage, int& nSelectedImage);
    UINT GetState(UINT nStateMask);
    DWORD GetData();
    BOOL GetRect(LPRECT lpRect, BOOL bTextOnly);
    ///@}
    // A new image list with the item's picture; the caller owns it (delete). Null on failure.
    CImageList* CreateDragImage();
    // Sets the item's fields that the TVIF_ mask names (text GBK, copied by the control);
    // nonzero when the control took them, 0 otherwise.
    BOOL Set(UINT nMask, LPCTSTR lpszItem, int nImage, int nSelectedImage, UINT nState, UINT nStateMask, LPARAM lParam);
    // Each changes only its own fields (the TVIF_ mask says which): the text, the two image
    // indexes, the state bits within the mask, the application value. Nonzero when the control
    // took them, 0 otherwise.
    ///@{
    BOOL SetText(LPCTSTR strText);
    BOOL SetImage(int nImage, int nSelectedImage);
    BOOL SetState(UINT nState, UINT nStateMask);
    BOOL SetData(DWORD dwData);
    ///@}

    // Item commands, each one message to the control; its answer, nonzero on success: delete
    // the item and its children, expand or collapse it (a TVE_ code), make it the item of a
    // TVGN_ role, and the three roles by name: the selection, the drop target and the first
    // item in view.
    ///@{
    BOOL Delete();
    BOOL Expand(UINT nCode);
    BOOL Select(UINT nCode);
    BOOL Select();
    BOOL SelectDropTarget();
    BOOL SelectSetFirstVisible();
    ///@}
    // Starts editing the label: the edit control, or null when the control gives none.
    CEdit* EditLabel();
    // Sorts the item's direct children by their text.
    BOOL SortChildren();
    // Expands the item's parents and scrolls until the item is in view; the control's answer.
    BOOL EnsureVisible();
    // 1 when the control has a child item under this one, else 0 (whatever the item's
    // expandable mark says).
    BOOL HasChildren();

protected:
    // What AddHead, AddTail and InsertAfter share: a new child after `hAfter`, with text and
    // both images set.
    CTreeCursor _Insert(LPCTSTR strItem, int nImageIndex, HTREEITEM hAfter);

    HTREEITEM m_hItem;          // the item, possibly null; not owned
    CTreeCtrlEx* m_pOwnerTree;  // the control, possibly null; not owned
};
