// CTreeCtrlEx: the framework's tree control with navigation that answers CTreeCursor
// values, a colour and a font of their own for any item, and a bold switch per item.
//
// The colours and fonts are kept by this object, beside the window, in a map from item
// handle to record. Records are added by SetItemColor and SetItemFont and removed only all
// together, by DeleteAllItems when the control empties and by the destructor: deleting one
// item keeps its record, and an item that later gets the same handle finds it. Bold is
// the control's own item state (TVIS_BOLD); it makes no record. None of the attribute
// members redraws the control: invalidate it to see the change.
//
// Painting: the control's parent must be a window of the framework (a CWnd), which reflects
// the control's NM_CUSTOMDRAW to it; each item is then drawn in its own colour (but for the
// selected item, which keeps the highlight colours) and font, where it has them.
//
// Without a window, every message answers 0: navigation and insertion give cursors with a
// null item and DeleteAllItems answers 0, keeping the records. Running out of memory while
// the map grows throws std::bad_alloc. Used on the thread that owns the window.
#pragma once

#include "QZUserSettings/TreeCursor.h"
#include "fw/CMap.h"
#include "fw/CPoint.h"
#include "fw/CTreeCtrl.h"
#include "fw/Export.h"
#include "fw/WinGdi.h"

// One item's look: its colour first (0xFFFFFFFF: none of its own), then its whole font
// (counted as set only when the face name is not empty).
struct CItemColorFont {
    COLORREF crItem;  // the item's text colour, 0x00BBGGRR, or 0xFFFFFFFF for the control's own
    LOGFONT lfItem;   // the item's font; an empty face name means the control's own
};

class QZ_MODULE_API CTreeCtrlEx : public CTreeCtrl {
    DECLARE_MESSAGE_MAP()

public:
    // No window yet (Create makes it) and no records.
    CTreeCtrlEx();
    ~CTreeCtrlEx() override;

    // TVM_GETNEXTITEM with the relation code; a cursor on the answer and this control.
    CTreeCursor GetNextItem(HTREEITEM hItem, UINT nCode);
    // GetNextItem with TVGN_CHILD, TVGN_NEXT, TVGN_PREVIOUS, TVGN_PARENT, TVGN_NEXTVISIBLE and
    // TVGN_PREVIOUSVISIBLE from `hItem`, then TVGN_FIRSTVISIBLE, TVGN_CARET (the selection),
    // TVGN_DROPHILITE and TVGN_ROOT of the whole control. A cursor with a null item when there
    // is no such item.
    ///@{
    CTreeCursor GetChildItem(HTREEITEM hItem);
    CTreeCursor GetNextSiblingItem(HTREEITEM hItem);
    CTreeCursor GetPrevSiblingItem(HTREEITEM hItem);
    CTreeCursor GetParentItem(HTREEITEM hItem);
    CTreeCursor GetNextVisibleItem(HTREEITEM hItem);
    CTreeCursor GetPrevVisibleItem(HTREEITEM hItem);
    CTreeCursor GetFirstVisibleItem();
    CTreeCursor GetSelectedItem();
    CTreeCursor GetDropHilightItem();
    CTreeCursor GetRootItem();
    ///@}

    // Insertion: a cursor on the new item, with a null item when the control refuses.
    CTreeCursor InsertItem(LPTVINSERTSTRUCT lpInsertStruct);
    // The same from the item's fields: the TVIF_ mask says which of text, images, state and
    // lParam are set; the new item goes under `hParent` (TVI_ROOT: at the top) after
    // `hInsertAfter` (an item, TVI_FIRST or TVI_LAST). The text is GBK and is copied by the
    // control. A cursor with a null item when the control refuses.
    ///@{
    CTreeCursor InsertItem(UINT nMask, LPCTSTR lpszItem, int nImage, int nSelectedImage, UINT nState, UINT nStateMask,
                           LPARAM lParam, HTREEITEM hParent, HTREEITEM hInsertAfter);
    CTreeCursor InsertItem(LPCTSTR lpszItem, HTREEITEM hParent = TVI_ROOT, HTREEITEM hInsertAfter = TVI_LAST);
    CTreeCursor InsertItem(LPCTSTR lpszItem, int nImage, int nSelectedImage, HTREEITEM hParent = TVI_ROOT,
                           HTREEITEM hInsertAfter = TVI_LAST);
    ///@}
    // The item under a client point (null item when none); the hit flags go to pFlags when given.
    CTreeCursor HitTest(CPoint pt, UINT* pFlags = nullptr);
    // The item under `pHitTestInfo->pt`; the control fills the rest of the structure, which
    // the caller owns. A null item when there is none.
    CTreeCursor HitTest(TVHITTESTINFO* pHitTestInfo);

    // Gives the control `pImageList` of that kind (null removes it); the previous list.
    CImageList* SetImageList(CImageList* pImageList, int nImageListType);

    // The item's own font: all of `logfont` is kept, whatever its face name holds.
    void SetItemFont(HTREEITEM hItem, LOGFONT& logfont);
    // 1 and the font copied into `logfont` when the item has one; 0, `logfont` untouched, otherwise.
    BOOL GetItemFont(HTREEITEM hItem, LOGFONT& logfont);
    // The item's own colour; 0xFFFFFFFF is the same as none.
    void SetItemColor(HTREEITEM hItem, COLORREF color);
    // The item's own colour, 0xFFFFFFFF when it has none.
    COLORREF GetItemColor(HTREEITEM hItem);
    // Makes the item bold (any nonzero flag) or not, through the control's item state.
    void SetItemBold(HTREEITEM hItem, BOOL bBold);
    // TVIS_BOLD (0x10) when the item is bold, else 0.
    BOOL GetItemBold(HTREEITEM hItem);

    // Removes every item; when the control did, every record too. The control's answer.
    virtual BOOL DeleteAllItems();

protected:
    // Reflected NM_CUSTOMDRAW: asks for each item and gives it its colour and font.
    void OnCustomDraw(NMHDR* pNMHDR, LRESULT* pResult);

    // Colour and font records by item handle, owned by this object (see the class description).
    CMap<HTREEITEM, HTREEITEM, CItemColorFont, CItemColorFont&> m_mapItemColorFont;

private:
    // The record of the item, or a new one with no colour and no font.
    CItemColorFont RecordOf(HTREEITEM hItem);
    void SelectItemFont(HDC dc, const LOGFONT& logfont);
    void ReleaseItemFont();

    // The font last given to an item being painted: the control copies it at once, and it
    // is freed when the next item needs one or this object goes.
    HFONT m_hItemFont = nullptr;
};
