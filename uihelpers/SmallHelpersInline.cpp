// The one-line members of the progress window, in-place combo box, property item and resize
// helper.
#include "pdmfc/SmallHelpers.h"

BOOL CProgressWnd::Cancelled()
{
    return m_bCancelled;
}

BOOL CInPlaceComboBox::IsList()
{
    return m_bIsList;
}

// The property item's table of virtual members lives with its do-nothing members, so the
// item is made and destroyed here too.
CPropertyItem::CPropertyItem(CString name, CString value) : m_strName(name), m_strValue(value) {}

CPropertyItem::~CPropertyItem() = default;

void CPropertyItem::OnButtonClicked() {}

void CPropertyItem::OnComboEditChange() {}

void CPropertyItem::OnComboSelectChange() {}

void CPropertyItem::OnEditCtrlChange() {}

CStringList* CPropertyItem::OnComboAskStringList()
{
    return nullptr;
}

CResizeCtrl::CResizeCtrl(const CResizeCtrl& other) = default;

CResizeCtrl& CResizeCtrl::operator=(const CResizeCtrl& other) = default;
