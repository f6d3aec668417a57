// The members that CToolBarEx's declaration defines inline: the flat look, the sizes, the
// parent frame and the image offset. The module exports them, and the framework library's
// own members of the tool bar compute the offset, so both libraries build this file.
#include "pdmfc/ToolBarEx.h"

void CToolBarEx::SetFlatLook(BOOL bFlat)
{
    if (bFlat == m_bFlatLook) return;
    m_bFlatLook = bFlat;
    if (::IsWindow(m_hWnd)) {
        ::InvalidateRect(m_hWnd, nullptr, TRUE);
        OnNcPaint();
    }
}

BOOL CToolBarEx::IsFlatLook() const
{
    return m_bFlatLook;
}

void CToolBarEx::GetSizes(CSize& sizeButton, CSize& sizeImage) const
{
    sizeButton = m_sizeButton;
    sizeImage = m_sizeImage;
}

CWnd* CToolBarEx::GetParentFrame() const
{
    return ::IsWindow(m_hwndParentFrame) ? CWnd::FromHandle(m_hwndParentFrame) : nullptr;
}

void CToolBarEx::CalculateOffset()
{
    // Integer division truncates toward zero, so an image larger than its button gets a
    // negative offset rounded toward zero.
    m_sizeOffset.cx = (m_sizeButton.cx - m_sizeImage.cx) / 2;
    if (m_pStringMap != nullptr && !m_pStringMap->IsEmpty()) {
        m_sizeOffset.cy = 3;
    } else {
        m_sizeOffset.cy = (m_sizeButton.cy - m_sizeImage.cy) / 2;
    }
}
