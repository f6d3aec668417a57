// The framework library's members of CDropDownButton: construction and the colour setters.
#include "pdmfc/DropDownButton.h"

#include "fw/WinGdi.h"

// Starts with a white background and black text; the other members start at zero or false.
CDropDownButton::CDropDownButton()
    : m_crBkColour(RGB(255, 255, 255)),
      m_crTextColour(RGB(0, 0, 0)),
      m_nSelectionMode(0),
      m_nMenuSourceID(0),
      m_bLeftClicked(false),
      m_nCheckID(0)
{
}

CDropDownButton::~CDropDownButton() = default;

void CDropDownButton::SetBkColour(COLORREF colour)
{
    m_crBkColour = colour;
    // Invalidate needs a live window; before creation the colour is only stored.
    if (IsWindow(m_hWnd)) Invalidate();
}

void CDropDownButton::SetTextColour(COLORREF colour)
{
    m_crTextColour = colour;
    if (IsWindow(m_hWnd)) Invalidate();
}
