// CEdit: the framework's object for a window of the system's Edit class.
#pragma once

#include "fw/CWnd.h"
#include "fw/Export.h"

class QZFW_API CEdit : public CWnd {
public:
    CEdit() = default;
    ~CEdit() override;

    // A child Edit window at `rect` in the parent with control id nID; FALSE when it cannot be made.
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    // The selection, read or set: first character and the one after the last (byte offsets;
    // -1 as the start clears the selection).
    ///@{
    void GetSel(int& nStartChar, int& nEndChar) const;
    void SetSel(int nStartChar, int nEndChar);
    ///@}
    // The most characters the user may type; 0 restores the system's limit.
    void LimitText(int nChars = 0);
};
