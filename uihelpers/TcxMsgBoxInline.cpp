// The members of CTcxMsgBox that the module carries.
#include "pdmfc/TcxMsgBox.h"

CTcxMsgBox::CTcxMsgBox() : CTcxMsgBox(nullptr) {}

void CTcxMsgBox::SetTitle(LPCTSTR title)
{
    m_strTitle = title;
}

void CTcxMsgBox::SetTitle(UINT id)
{
    // Loads the title from the string resource with that id.
    m_strTitle.LoadString(id);
}

void CTcxMsgBox::SetRtf(BOOL rtf)
{
    m_bRtf = rtf;
}

void CTcxMsgBox::SetMetric(int index, int value)
{
    // Indexes outside 0 to METRIC_COUNT-1 are ignored here, and GetMetric returns 0 for them.
    if (index >= 0 && index < METRIC_COUNT) m_aMetrics[index] = value;
}

int CTcxMsgBox::GetMetric(int index)
{
    return index >= 0 && index < METRIC_COUNT ? m_aMetrics[index] : 0;
}
