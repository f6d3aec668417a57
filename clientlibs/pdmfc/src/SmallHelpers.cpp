// The framework library's members of the progress window and the resize helper.
#include "QZUserSettings/SmallHelpers.h"

CProgressWnd::CProgressWnd() : m_bCancelled(FALSE), m_nPosition(0) {}

CProgressWnd::~CProgressWnd() = default;

void CProgressWnd::Cancel()
{
    m_bCancelled = TRUE;
}

CResizeCtrl::CResizeCtrl(HWND parent) : m_hWndParent(parent), m_nMinWidth(0), m_nMinHeight(0), m_bEnabled(TRUE) {}

CResizeCtrl::~CResizeCtrl() = default;
