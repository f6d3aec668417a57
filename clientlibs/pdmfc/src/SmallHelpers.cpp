// The framework library's members of the progress window, the in-place combo box and the
// resize helper.
#include "pdmfc/SmallHelpers.h"

CProgressWnd::CProgressWnd() : m_bCancelled(FALSE), m_nPosition(0) {}

CProgressWnd::~CProgressWnd() = default;

void CProgressWnd::Cancel()
{
    m_bCancelled = TRUE;
}

CInPlaceComboBox::CInPlaceComboBox(BOOL bIsList) : m_bIsList(bIsList) {}

CInPlaceComboBox::~CInPlaceComboBox() = default;

CResizeCtrl::CResizeCtrl(HWND parent) : m_hWndParent(parent), m_nMinWidth(0), m_nMinHeight(0), m_bEnabled(TRUE) {}

CResizeCtrl::~CResizeCtrl() = default;
