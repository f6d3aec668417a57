// CDropDownButton: a button that drops down a colour menu. It edits either its text colour
// or its background colour, as its selection mode says.
#pragma once

#include "fw/CWnd.h"
#include "fw/Export.h"
#include "fw/Win32Types.h"

class QZ_MODULE_API CDropDownButton : public CWnd {
public:
    // Selection mode 1 addresses the text colour; every other mode the background colour.
    static constexpr UINT kTextColourMode = 1;

    CDropDownButton();
    ~CDropDownButton() override;

    COLORREF GetColour();
    void SetColour(COLORREF colour);
    void SetSelectionMode(UINT mode);
    UINT GetSelectionMode();
    COLORREF GetBkColour();
    COLORREF GetTextColour();
    // Store the colour and repaint the button when it has a window.
    void SetBkColour(COLORREF colour);
    void SetTextColour(COLORREF colour);
    void SetMenuSourceID(UINT id);
    UINT GetMenuSourceID() const { return m_nMenuSourceID; }
    UINT GetCheckID();
    bool bIsLeftClicked();

private:
    // Records the menu entry the user chose as the checked one (the menu's handler calls it).
    void SetCheckMenuID(int id);

    COLORREF m_crBkColour;
    COLORREF m_crTextColour;
    UINT m_nSelectionMode;
    UINT m_nMenuSourceID;
    bool m_bLeftClicked;
    UINT m_nCheckID;
};
