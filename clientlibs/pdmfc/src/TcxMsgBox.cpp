// The framework library's members of CTcxMsgBox: construction and showing the box.
#include "pdmfc/TcxMsgBox.h"

#include "fw/CWnd.h"

CTcxMsgBox::CTcxMsgBox(CWnd* parent) : m_pParent(parent), m_aMetrics{8, 8, 12, 10, 75, 23}, m_bRtf(FALSE) {}

CTcxMsgBox::~CTcxMsgBox() = default;

int CTcxMsgBox::MessageBox(LPCTSTR text, UINT type)
{
    return MessageBoxA(m_pParent ? m_pParent->GetSafeHwnd() : nullptr, text, m_strTitle, type);
}
