// The members of CTLItem that the module carries.
#include "pdmfc/TLItem.h"

CTLItem::CTLItem(const CTLItem& other) = default;

// Assignment copies the text, image, check state, indent and data fields.
CTLItem& CTLItem::operator=(const CTLItem& other)
{
    m_strItem = other.m_strItem;
    m_nImage = other.m_nImage;
    m_bChecked = other.m_bChecked;
    m_nIndent = other.m_nIndent;
    m_nData = other.m_nData;
    return *this;
}

CTLItem::~CTLItem() = default;

CString CTLItem::GetItemString()
{
    return m_strItem;
}

// The text is substring 0 of the item string, read and written through GetSubstring and
// SetSubstring.
CString CTLItem::GetItemText()
{
    return GetSubstring(0);
}

void CTLItem::InsertItem(CString text)
{
    SetSubstring(0, text);
}
