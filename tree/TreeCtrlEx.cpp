/*
 * Extends CTreeCtrl so that every navigation and insertion answers a CTreeCursor bound to this
 * control. Each item's colour and font are kept in m_mapItemColorFont, keyed by HTREEITEM, and
 * bold is kept in the control's own item state. The control's NM_CUSTOMDRAW notifications,
 * reflected back to it, read the map for each item: they set the text colour and select a font
 * created from the stored LOGFONT. One created font is held in m_hItemFont at a time and deleted
 * when the next is made or when the control is destroyed.
 */
#include "QZUserSettings/TreeCtrlEx.h"

namespace {

// No RGB value has its top byte set, so this marks an item with no colour of its own.
constexpr COLORREF kNoColour = 0xFFFFFFFF;

}  // namespace

BEGIN_MESSAGE_MAP(CTreeCtrlEx, CTreeCtrl)
ON_NOTIFY_REFLECT(NM_CUSTOMDRAW, OnCustomDraw)
END_MESSAGE_MAP()

CTreeCtrlEx::CTreeCtrlEx() = default;

CTreeCtrlEx::~CTreeCtrlEx()
{
    // The font is released last because the control owns the one handle in m_hItemFont.
    m_mapItemColorFont.RemoveAll();
    ReleaseItemFont();
}

CTreeCursor CTreeCtrlEx::GetNextItem(HTREEITEM hItem, UINT nCode)
{
    // Every navigation helper below funnels through here with its TVGN code; a null answer gives a
    // cursor holding a null item.
    return CTreeCursor(CTreeCtrl::GetNextItem(hItem, nCode), this);
}

CTreeCursor CTreeCtrlEx::GetChildItem(HTREEITEM hItem)
{
    return GetNextItem(hItem, TVGN_CHILD);
}

CTreeCursor CTreeCtrlEx::GetNextSiblingItem(HTREEITEM hItem)
{
    return GetNextItem(hItem, TVGN_NEXT);
}

CTreeCursor CTreeCtrlEx::GetPrevSiblingItem(HTREEITEM hItem)
{
    return GetNextItem(hItem, TVGN_PREVIOUS);
}

CTreeCursor CTreeCtrlEx::GetParentItem(HTREEITEM hItem)
{
    return GetNextItem(hItem, TVGN_PARENT);
}

CTreeCursor CTreeCtrlEx::GetNextVisibleItem(HTREEITEM hItem)
{
    return GetNextItem(hItem, TVGN_NEXTVISIBLE);
}

CTreeCursor CTreeCtrlEx::GetPrevVisibleItem(HTREEITEM hItem)
{
    return GetNextItem(hItem, TVGN_PREVIOUSVISIBLE);
}

CTreeCursor CTreeCtrlEx::GetFirstVisibleItem()
{
    return GetNextItem(nullptr, TVGN_FIRSTVISIBLE);
}

CTreeCursor CTreeCtrlEx::GetSelectedItem()
{
    return GetNextItem(nullptr, TVGN_CARET);
}

CTreeCursor CTreeCtrlEx::GetDropHilightItem()
{
    return GetNextItem(nullptr, TVGN_DROPHILITE);
}

CTreeCursor CTreeCtrlEx::GetRootItem()
{
    return GetNextItem(nullptr, TVGN_ROOT);
}

CTreeCursor CTreeCtrlEx::InsertItem(LPTVINSERTSTRUCT lpInsertStruct)
{
    return CTreeCursor(CTreeCtrl::InsertItem(lpInsertStruct), this);
}

CTreeCursor CTreeCtrlEx::InsertItem(UINT nMask, LPCTSTR lpszItem, int nImage, int nSelectedImage, UINT nState,
                                    UINT nStateMask, LPARAM lParam, HTREEITEM hParent, HTREEITEM hInsertAfter)
{
    return CTreeCursor(CTreeCtrl::InsertItem(nMask, lpszItem, nImage, nSelectedImage, nState, nStateMask, lParam,
                                             hParent, hInsertAfter),
                       this);
}

CTreeCursor CTreeCtrlEx::InsertItem(LPCTSTR lpszItem, HTREEITEM hParent, HTREEITEM hInsertAfter)
{
    // Text only: the zero image, state and data arguments are ignored because TVIF_TEXT alone is
    // in the mask.
    return InsertItem(TVIF_TEXT, lpszItem, 0, 0, 0, 0, 0, hParent, hInsertAfter);
}

CTreeCursor CTreeCtrlEx::InsertItem(LPCTSTR lpszItem, int nImage, int nSelectedImage, HTREEITEM hParent,
                                    HTREEITEM hInsertAfter)
{
    return InsertItem(TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE, lpszItem, nImage, nSelectedImage, 0, 0, 0, hParent,
                      hInsertAfter);
}

CTreeCursor CTreeCtrlEx::HitTest(CPoint pt, UINT* pFlags)
{
    return CTreeCursor(CTreeCtrl::HitTest(pt, pFlags), this);
}

CTreeCursor CTreeCtrlEx::HitTest(TVHITTESTINFO* pHitTestInfo)
{
    return CTreeCursor(CTreeCtrl::HitTest(pHitTestInfo), this);
}

CImageList* CTreeCtrlEx::SetImageList(CImageList* pImageList, int nImageListType)
{
    return CTreeCtrl::SetImageList(pImageList, nImageListType);
}

CItemColorFont CTreeCtrlEx::RecordOf(HTREEITEM hItem)
{
    // An item with no record gets kNoColour and a zeroed LOGFONT, whose empty face means no font.
    // Each setter reads the whole record first so that setting the colour keeps the font and
    // setting the font keeps the colour.
    CItemColorFont record{};
    record.crItem = kNoColour;
    m_mapItemColorFont.Lookup(hItem, record);
    return record;
}

void CTreeCtrlEx::SetItemFont(HTREEITEM hItem, LOGFONT& logfont)
{
    CItemColorFont record = RecordOf(hItem);
    record.lfItem = logfont;
    m_mapItemColorFont.SetAt(hItem, record);
}

BOOL CTreeCtrlEx::GetItemFont(HTREEITEM hItem, LOGFONT& logfont)
{
    CItemColorFont record;
    // An empty face name means the record holds only a colour, such as a record SetItemColor
    // created.
    if (!m_mapItemColorFont.Lookup(hItem, record) || record.lfItem.lfFaceName[0] == 0) return 0;
    logfont = record.lfItem;
    return 1;
}

void CTreeCtrlEx::SetItemColor(HTREEITEM hItem, COLORREF color)
{
    CItemColorFont record = RecordOf(hItem);
    record.crItem = color;
    m_mapItemColorFont.SetAt(hItem, record);
}

COLORREF CTreeCtrlEx::GetItemColor(HTREEITEM hItem)
{
    return RecordOf(hItem).crItem;
}

void CTreeCtrlEx::SetItemBold(HTREEITEM hItem, BOOL bBold)
{
    // The TVIS_BOLD mask changes only the bold bit and leaves the other state bits as they are.
    SetItem(hItem, TVIF_STATE, nullptr, 0, 0, bBold ? TVIS_BOLD : 0, TVIS_BOLD, 0);
}

BOOL CTreeCtrlEx::GetItemBold(HTREEITEM hItem)
{
    return static_cast<BOOL>(GetItemState(hItem, TVIS_BOLD) & TVIS_BOLD);
}

BOOL CTreeCtrlEx::DeleteAllItems()
{
    // The stored colours and fonts are dropped only when the control did delete its items, since
    // their handles then no longer name items.
    BOOL deleted = static_cast<BOOL>(::SendMessageA(m_hWnd, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(TVI_ROOT)));
    if (deleted) m_mapItemColorFont.RemoveAll();
    return deleted;
}

void CTreeCtrlEx::OnCustomDraw(NMHDR* pNMHDR, LRESULT* pResult)
{
    auto* draw = reinterpret_cast<NMTVCUSTOMDRAW*>(pNMHDR);
    *pResult = CDRF_DODEFAULT;
    // At the paint's start, asking for CDRF_NOTIFYITEMDRAW makes the control send one
    // CDDS_ITEMPREPAINT for each item; every other stage keeps the default drawing.
    if (draw->nmcd.dwDrawStage == CDDS_PREPAINT) {
        *pResult = CDRF_NOTIFYITEMDRAW;
        return;
    }
    if (draw->nmcd.dwDrawStage != CDDS_ITEMPREPAINT) return;
    auto item = reinterpret_cast<HTREEITEM>(draw->nmcd.dwItemSpec);
    COLORREF colour = GetItemColor(item);
    // Selected items keep the highlight text colour, so a coloured label stays readable when
    // selected.
    if (colour != kNoColour && (draw->nmcd.uItemState & CDIS_SELECTED) == 0) draw->clrText = colour;
    LOGFONT font;
    if (GetItemFont(item, font)) {
        // CDRF_NEWFONT tells the control that a new font was selected into the DC; the font stays
        // alive in m_hItemFont after this handler returns.
        SelectItemFont(draw->nmcd.hdc, font);
        *pResult |= CDRF_NEWFONT;
    }
}

void CTreeCtrlEx::SelectItemFont(HDC dc, const LOGFONT& logfont)
{
    // Deletes the previous item's font before making this one, so at most one created font is
    // held.
    ReleaseItemFont();
    m_hItemFont = CreateFontIndirectA(&logfont);
    SelectObject(dc, m_hItemFont);
}

void CTreeCtrlEx::ReleaseItemFont()
{
    if (m_hItemFont != nullptr) DeleteObject(m_hItemFont);
    m_hItemFont = nullptr;
}
