// CToolBarEx: the framework's tool bar with a flat look. It also works out where a button's
// image sits inside the button, and remembers the frame it reports as its parent frame.
#pragma once

#include "fw/CPoint.h"
#include "fw/CToolBar.h"
#include "fw/Export.h"
#include "fw/Win32Types.h"

class QZ_MODULE_API CToolBarEx : public CToolBar {
    DECLARE_MESSAGE_MAP()

public:
    CToolBarEx();
    ~CToolBarEx() override;

    using CToolBar::Create;
    // The tool bar's window on the parent, which becomes the tool bar's parent frame.
    BOOL Create(CWnd* pParentWnd, DWORD dwStyle = WS_CHILD | WS_VISIBLE, UINT nID = AFX_IDW_TOOLBAR);

    // Turns the flat look on or off. A change repaints a tool bar that has a window: its
    // whole client area is invalidated with the background to erase, and its borders are
    // redrawn at once. Without a window only the flag changes; no change does nothing.
    void SetFlatLook(BOOL bFlat = TRUE);
    // Nonzero while the flat look is on.
    BOOL IsFlatLook() const;
    // The button size into the first argument, the image size into the second.
    void GetSizes(CSize& sizeButton, CSize& sizeImage) const;
    // The parent frame's object while its window exists; null otherwise.
    CWnd* GetParentFrame() const;

    // As the base does, and places the images inside the buttons again; when the base refuses
    // (answers 0), nothing is placed.
    ///@{
    BOOL SetButtons(const UINT* lpIDArray, int nIDCount);
    void SetSizes(SIZE sizeButton, SIZE sizeImage);
    BOOL SetButtonText(int nIndex, LPCTSTR lpszText);
    ///@}
    // Where a button's image sits inside the button, in pixels from its top left corner.
    CSize GetImageOffset() const { return m_sizeOffset; }

protected:
    // Draws the borders in the current look.
    void OnNcPaint();

private:
    // Centres the image across the button; down it is centred too, unless some button has a
    // label, which sits below the image: then the image is 3 pixels from the top.
    void CalculateOffset();

    BOOL m_bFlatLook;
    CSize m_sizeOffset;
    HWND m_hwndParentFrame;
};
