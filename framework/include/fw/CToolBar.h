// CToolBar: the framework's tool bar, a child window along the top of its parent that holds
// a row of buttons of one size, each showing an image of one size and, once given one, a
// text label.
//
// The labels live in a map from button index to text that the tool bar makes at the first
// SetButtonText and keeps until it is destroyed; a tool bar whose buttons never got a label
// has no map (m_pStringMap is null).
//
// Our windows have no frame, so the tool bar keeps the picture of its borders itself:
// OnNcPaint draws them, in the current look, into a bitmap of the window's size that the
// tool bar owns (GetBorderPicture).
#pragma once

#include <vector>

#include "fw/CMap.h"
#include "fw/CPoint.h"
#include "fw/CString.h"
#include "fw/CWnd.h"
#include "fw/Export.h"

// The control id the framework gives its standard tool bar.
constexpr UINT AFX_IDW_TOOLBAR = 0xE800;

// Colours of the borders: the face of a flat border, the lit and the shaded edge of a raised one.
///@{
constexpr COLORREF QZ_TOOLBAR_FACE = RGB(192, 192, 192);
constexpr COLORREF QZ_TOOLBAR_HIGHLIGHT = RGB(255, 255, 255);
constexpr COLORREF QZ_TOOLBAR_SHADOW = RGB(128, 128, 128);
///@}

class QZFW_API CToolBar : public CWnd {
    DECLARE_MESSAGE_MAP()

public:
    // Buttons of 23x22 pixels with images of 16x15, as the platform's tool bars start.
    CToolBar();
    ~CToolBar() override;

    using CWnd::Create;
    // The tool bar's window: a child of the parent as wide as its client area and one button
    // high plus the borders, with control id nID. FALSE when there is no parent window, this
    // object has a window already or the window cannot be made.
    BOOL Create(CWnd* pParentWnd, DWORD dwStyle = WS_CHILD | WS_VISIBLE, UINT nID = AFX_IDW_TOOLBAR);

    // Replaces the buttons with one per id (0 for a separator); FALSE for a negative count or
    // a null array with a positive count. The labels of the old buttons are dropped.
    BOOL SetButtons(const UINT* lpIDArray, int nIDCount);
    // How many buttons there are, separators included.
    int GetCount() const;
    // The id of button nIndex; 0 outside the buttons.
    UINT GetItemID(int nIndex) const;
    // The size of every button and of every image, in pixels.
    void SetSizes(SIZE sizeButton, SIZE sizeImage);
    // Gives button nIndex a label (null stands for an empty one); FALSE outside the buttons.
    BOOL SetButtonText(int nIndex, LPCTSTR lpszText);
    // The label of button nIndex; empty when it has none.
    CString GetButtonText(int nIndex) const;
    // The borders as OnNcPaint last drew them; null before the first time. The tool bar keeps it.
    HBITMAP GetBorderPicture() const { return m_hbmBorders; }

protected:
    // Draws the borders raised.
    void OnNcPaint();
    // Draws the borders into the border picture: a line of the face colour when flat, lit top
    // and left edges over shaded bottom and right ones when raised. Nothing without a window.
    void DrawBorders(BOOL bFlat);

    CSize m_sizeButton;  // every button's size, in pixels
    CSize m_sizeImage;   // every image's size, in pixels
    // The labels by button index; null until the first label. Owned by the tool bar.
    CMap<int, int, CString, LPCTSTR>* m_pStringMap;

private:
    std::vector<UINT> m_buttons;
    HBITMAP m_hbmBorders;
};
