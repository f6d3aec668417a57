// The framework library's members of CToolBarEx: construction, its window, the sizes and
// labels that move the images, and drawing its borders.
#include "pdmfc/ToolBarEx.h"

BEGIN_MESSAGE_MAP(CToolBarEx, CToolBar)
ON_WM_NCPAINT()
END_MESSAGE_MAP()

CToolBarEx::CToolBarEx() : m_bFlatLook(FALSE), m_hwndParentFrame(nullptr)
{
    CalculateOffset();
}

CToolBarEx::~CToolBarEx() = default;

BOOL CToolBarEx::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID)
{
    if (!CToolBar::Create(pParentWnd, dwStyle, nID)) return FALSE;
    m_hwndParentFrame = pParentWnd->GetSafeHwnd();
    return TRUE;
}

BOOL CToolBarEx::SetButtons(const UINT* lpIDArray, int nIDCount)
{
    if (!CToolBar::SetButtons(lpIDArray, nIDCount)) return FALSE;
    CalculateOffset();
    return TRUE;
}

void CToolBarEx::SetSizes(SIZE sizeButton, SIZE sizeImage)
{
    CToolBar::SetSizes(sizeButton, sizeImage);
    CalculateOffset();
}

BOOL CToolBarEx::SetButtonText(int nIndex, LPCTSTR lpszText)
{
    if (!CToolBar::SetButtonText(nIndex, lpszText)) return FALSE;
    CalculateOffset();
    return TRUE;
}

void CToolBarEx::OnNcPaint()
{
    DrawBorders(m_bFlatLook);
}
