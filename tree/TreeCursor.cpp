/*
 * Pairs one HTREEITEM with the CTreeCtrlEx that holds it, so an item can be navigated and edited
 * as a value. Copying copies both fields and owns neither. Each operation forwards m_hItem to the
 * owner's methods or sends a message to its window. Navigation answers new cursors made by the
 * owner, and the Set helpers all go through Set with a mask naming the fields that apply. Every
 * method except the two accessors dereferences m_pOwnerTree, so a default-constructed cursor must
 * not be used for them.
 */
#include "QZUserSettings/TreeCursor.h"

#include "QZUserSettings/TreeCtrlEx.h"

namespace {

// One message to the control's window about `item`; its answer as a BOOL.
BOOL sendItem(CTreeCtrlEx* tree, UINT message, WPARAM wParam, HTREEITEM item)
{
    // SendMessageA goes straight to the control's window; its LRESULT is narrowed to a BOOL,
    // nonzero for success.
    return static_cast<BOOL>(::SendMessageA(tree->GetSafeHwnd(), message, wParam, reinterpret_cast<LPARAM>(item)));
}

}  // namespace

CTreeCursor::CTreeCursor() : m_hItem(nullptr), m_pOwnerTree(nullptr) {}

CTreeCursor::CTreeCursor(HTREEITEM hTreeItem, CTreeCtrlEx* pTree) : m_hItem(hTreeItem), m_pOwnerTree(pTree) {}

CTreeCursor::CTreeCursor(const CTreeCursor& posSrc)
{
    *this = posSrc;
}

CTreeCursor::~CTreeCursor() = default;

const CTreeCursor& CTreeCursor::operator=(const CTreeCursor& posSrc)
{
    m_hItem = posSrc.m_hItem;
    m_pOwnerTree = posSrc.m_pOwnerTree;
    return *this;
}

HTREEITEM CTreeCursor::GetTreeCursorHtreeItem() const
{
    return m_hItem;
}

CTreeCtrlEx* CTreeCursor::GetOwnerTree() const
{
    return m_pOwnerTree;
}

CTreeCursor CTreeCursor::_Insert(LPCTSTR strItem, int nImageIndex, HTREEITEM hAfter)
{
    // A cursor holding a null item inserts at the top level (TVI_ROOT). The one image index serves
    // as both the normal and the selected image.
    return m_pOwnerTree->InsertItem(TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE, strItem, nImageIndex, nImageIndex, 0,
                                    0, 0, m_hItem != nullptr ? m_hItem : TVI_ROOT, hAfter);
}

CTreeCursor CTreeCursor::GetNext(UINT nCode)
{
    return m_pOwnerTree->GetNextItem(m_hItem, nCode);
}

CTreeCursor CTreeCursor::GetChild()
{
    return m_pOwnerTree->GetChildItem(m_hItem);
}

CTreeCursor CTreeCursor::GetNextSibling()
{
    return m_pOwnerTree->GetNextSiblingItem(m_hItem);
}

CTreeCursor CTreeCursor::GetPrevSibling()
{
    return m_pOwnerTree->GetPrevSiblingItem(m_hItem);
}

CTreeCursor CTreeCursor::GetParent()
{
    return m_pOwnerTree->GetParentItem(m_hItem);
}

CTreeCursor CTreeCursor::GetNextVisible()
{
    return m_pOwnerTree->GetNextVisibleItem(m_hItem);
}

CTreeCursor CTreeCursor::GetPrevVisible()
{
    return m_pOwnerTree->GetPrevVisibleItem(m_hItem);
}

CTreeCursor CTreeCursor::GetFirstVisible()
{
    // This getter and the three after it are tree-wide: they ignore m_hItem and answer the same
    // cursor whichever item this one holds.
    return m_pOwnerTree->GetFirstVisibleItem();
}

CTreeCursor CTreeCursor::GetSelected()
{
    return m_pOwnerTree->GetSelectedItem();
}

CTreeCursor CTreeCursor::GetDropHilight()
{
    return m_pOwnerTree->GetDropHilightItem();
}

CTreeCursor CTreeCursor::GetRoot()
{
    return m_pOwnerTree->GetRootItem();
}

CTreeCursor CTreeCursor::AddHead(LPCTSTR strItem, int nImageIndex)
{
    return _Insert(strItem, nImageIndex, TVI_FIRST);
}

CTreeCursor CTreeCursor::AddTail(LPCTSTR strItem, int nImageIndex)
{
    return _Insert(strItem, nImageIndex, TVI_LAST);
}

CTreeCursor CTreeCursor::InsertAfter(LPCTSTR strItem, HTREEITEM hAfter, int nImageIndex)
{
    return _Insert(strItem, nImageIndex, hAfter);
}

CString CTreeCursor::GetText()
{
    return m_pOwnerTree->GetItemText(m_hItem);
}

BOOL CTreeCursor::GetImage(int& nImage, int& nSelectedImage)
{
    return m_pOwnerTree->GetItemImage(m_hItem, nImage, nSelectedImage);
}

UINT CTreeCursor::GetState(UINT nStateMask)
{
    return m_pOwnerTree->GetItemState(m_hItem, nStateMask);
}

DWORD CTreeCursor::GetData()
{
    // The item's LPARAM is cast down to a DWORD.
    return static_cast<DWORD>(m_pOwnerTree->GetItemData(m_hItem));
}

BOOL CTreeCursor::GetRect(LPRECT lpRect, BOOL bTextOnly)
{
    return m_pOwnerTree->GetItemRect(m_hItem, lpRect, bTextOnly);
}

CImageList* CTreeCursor::CreateDragImage()
{
    return m_pOwnerTree->CreateDragImage(m_hItem);
}

BOOL CTreeCursor::Set(UINT nMask, LPCTSTR lpszItem, int nImage, int nSelectedImage, UINT nState, UINT nStateMask,
                      LPARAM lParam)
{
    // The mask decides which of the following arguments the control reads; the helpers below pass
    // zero or null for the rest.
    return m_pOwnerTree->SetItem(m_hItem, nMask, lpszItem, nImage, nSelectedImage, nState, nStateMask, lParam);
}

BOOL CTreeCursor::SetText(LPCTSTR strText)
{
    return Set(TVIF_TEXT, strText, 0, 0, 0, 0, 0);
}

BOOL CTreeCursor::SetImage(int nImage, int nSelectedImage)
{
    return Set(TVIF_IMAGE | TVIF_SELECTEDIMAGE, nullptr, nImage, nSelectedImage, 0, 0, 0);
}

BOOL CTreeCursor::SetState(UINT nState, UINT nStateMask)
{
    return Set(TVIF_STATE, nullptr, 0, 0, nState, nStateMask, 0);
}

BOOL CTreeCursor::SetData(DWORD dwData)
{
    return Set(TVIF_PARAM, nullptr, 0, 0, 0, 0, static_cast<LPARAM>(dwData));
}

BOOL CTreeCursor::Delete()
{
    return sendItem(m_pOwnerTree, TVM_DELETEITEM, 0, m_hItem);
}

BOOL CTreeCursor::Expand(UINT nCode)
{
    return sendItem(m_pOwnerTree, TVM_EXPAND, nCode, m_hItem);
}

BOOL CTreeCursor::Select(UINT nCode)
{
    return sendItem(m_pOwnerTree, TVM_SELECTITEM, nCode, m_hItem);
}

BOOL CTreeCursor::Select()
{
    return Select(TVGN_CARET);
}

BOOL CTreeCursor::SelectDropTarget()
{
    return Select(TVGN_DROPHILITE);
}

BOOL CTreeCursor::SelectSetFirstVisible()
{
    // TVGN_FIRSTVISIBLE scrolls the control so this item becomes its top row, without changing the
    // selection.
    return Select(TVGN_FIRSTVISIBLE);
}

CEdit* CTreeCursor::EditLabel()
{
    // TVM_EDITLABELA answers the label's edit window, or null when editing does not start.
    LRESULT edit = ::SendMessageA(m_pOwnerTree->GetSafeHwnd(), TVM_EDITLABELA, 0, reinterpret_cast<LPARAM>(m_hItem));
    // dynamic_cast answers null unless the framework's object for that handle is a CEdit.
    return dynamic_cast<CEdit*>(CWnd::FromHandle(reinterpret_cast<HWND>(edit)));
}

BOOL CTreeCursor::SortChildren()
{
    return sendItem(m_pOwnerTree, TVM_SORTCHILDREN, 0, m_hItem);
}

BOOL CTreeCursor::EnsureVisible()
{
    return sendItem(m_pOwnerTree, TVM_ENSUREVISIBLE, 0, m_hItem);
}

BOOL CTreeCursor::HasChildren()
{
    // Only children actually inserted count: the answer is 1 when TVGN_CHILD finds a first child
    // and 0 otherwise.
    return m_pOwnerTree->GetChildItem(m_hItem).m_hItem != nullptr ? 1 : 0;
}
