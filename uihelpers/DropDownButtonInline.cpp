// The members of CDropDownButton that the module carries: its accessors.
#include "pdmfc/DropDownButton.h"

// The selection mode decides which colour the button works on: kTextColourMode means the text
// colour and any other mode means the background colour, and SetColour follows the same rule.
COLORREF CDropDownButton::GetColour()
{
    return m_nSelectionMode == kTextColourMode ? m_crTextColour : m_crBkColour;
}

void CDropDownButton::SetColour(COLORREF colour)
{
    if (m_nSelectionMode == kTextColourMode) {
        SetTextColour(colour);
    } else {
        SetBkColour(colour);
    }
}

void CDropDownButton::SetSelectionMode(UINT mode)
{
    m_nSelectionMode = mode;
}

UINT CDropDownButton::GetSelectionMode()
{
    return m_nSelectionMode;
}

COLORREF CDropDownButton::GetBkColour()
{
    return m_crBkColour;
}

COLORREF CDropDownButton::GetTextColour()
{
    return m_crTextColour;
}

void CDropDownButton::SetMenuSourceID(UINT id)
{
    m_nMenuSourceID = id;
}

UINT CDropDownButton::GetCheckID()
{
    return m_nCheckID;
}

bool CDropDownButton::bIsLeftClicked()
{
    return m_bLeftClicked;
}

// The signed id is cast to UINT, so a negative id becomes a large unsigned value; for example, -1
// becomes 0xFFFFFFFF.
void CDropDownButton::SetCheckMenuID(int id)
{
    m_nCheckID = static_cast<UINT>(id);
}
