// CTcxMsgBox: the framework's message box with its own caption and layout measures.
#pragma once

#include "fw/CString.h"
#include "fw/Export.h"
#include "fw/MessageBox.h"
#include "fw/Win32Types.h"

class CWnd;

class QZ_MODULE_API CTcxMsgBox {
public:
    // The layout measures a caller may set, in pixels.
    enum Metric { CX_BORDER, CY_BORDER, CX_ICON_SPACE, CY_BUTTON_SPACE, CX_BUTTON, CY_BUTTON, METRIC_COUNT };

    // A box with no parent window.
    CTcxMsgBox();
    // A box owned by `parent` (null for none); the box does not own the parent.
    explicit CTcxMsgBox(CWnd* parent);
    virtual ~CTcxMsgBox();

    // `title` (GBK, copied) becomes the caption of the boxes shown from now on.
    void SetTitle(LPCTSTR title);
    // The string resource `id` becomes the title; the title stays as it was when no module
    // of the chain has it.
    void SetTitle(UINT id);
    // Records whether the text is meant as rich text; the box shows it as plain text either
    // way, and IsRtf answers the flag.
    void SetRtf(BOOL rtf);
    // Sets / answers layout measure `index` (a Metric). An index outside the measures is
    // ignored by SetMetric and answers 0 from GetMetric.
    ///@{
    void SetMetric(int index, int value);
    int GetMetric(int index);
    ///@}

    // Shows `text` through MessageBoxA with the title as caption, owned by the parent's
    // window (none without a parent); answers the button pressed (IDOK, IDYES, ...).
    int MessageBox(LPCTSTR text, UINT type = MB_OK);
    // The parent given at construction (not owned, possibly null), the caption (GBK, empty
    // until set) and the rich-text flag (FALSE until set).
    ///@{
    CWnd* GetParent() const { return m_pParent; }
    CString GetTitle() const { return m_strTitle; }
    BOOL IsRtf() const { return m_bRtf; }
    ///@}

private:
    CWnd* m_pParent;
    int m_aMetrics[METRIC_COUNT];
    BOOL m_bRtf;
    CString m_strTitle;
};
