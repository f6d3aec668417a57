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

    // The colour that the selection mode addresses (0x00BBGGRR), read or set; setting it
    // stores it and repaints as SetTextColour and SetBkColour do.
    ///@{
    COLORREF GetColour();
    void SetColour(COLORREF colour);
    ///@}
    // Which colour GetColour and SetColour address: kTextColourMode for the text colour,
    // anything else (0 at first) for the background colour. Changes nothing on screen.
    ///@{
    void SetSelectionMode(UINT mode);
    UINT GetSelectionMode();
    ///@}
    // The background colour (white at first) and the text colour (black at first).
    ///@{
    COLORREF GetBkColour();
    COLORREF GetTextColour();
    ///@}
    // Store the colour and repaint the button when it has a window.
    ///@{
    void SetBkColour(COLORREF colour);
    void SetTextColour(COLORREF colour);
    ///@}
    // The resource identifier of the menu the button drops down (0 at first: none).
    ///@{
    void SetMenuSourceID(UINT id);
    UINT GetMenuSourceID() const { return m_nMenuSourceID; }
    ///@}
    // The identifier of the menu entry the user chose last, 0 before any.
    UINT GetCheckID();
    // The left-click flag: false from construction; no member of this class sets it.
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
