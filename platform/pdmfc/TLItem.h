// CTLItem: one row of the framework's tree-list control: its texts (one sub-string per
// column; sub-string 0 is the item's text) and four small fields.
//
// The sub-strings are kept together in m_strItem, separated by a tab (0x09). A tab inside a
// sub-string is kept as ESC 't' (0x1B 0x74) and an ESC as ESC ESC; neither byte can be part
// of a GBK double-byte character, so any text survives. The item owns its strings.
#pragma once

#include "fw/CString.h"
#include "fw/Export.h"
#include "fw/Win32Types.h"

class QZ_MODULE_API CTLItem {
public:
    CTLItem();
    // Copies the strings (sharing the source's buffer) and the four fields.
    CTLItem(const CTLItem& other);
    // Assigns the strings, then the four fields in order; returns this item.
    CTLItem& operator=(const CTLItem& other);
    ~CTLItem();

    // All sub-strings, in the stored format above.
    CString GetItemString();
    // Sub-string 0.
    CString GetItemText();
    // Replaces sub-string 0 with `text`.
    void InsertItem(CString text);

    // Sub-string `n`; empty when the item has fewer (or n is negative).
    CString GetSubstring(int n);
    // Replaces sub-string `n` with `text`, adding empty ones before it as needed; a
    // negative n changes nothing.
    void SetSubstring(int n, CString text);

    CString m_strItem;  // the sub-strings, in the stored format above
    int m_nImage;       // image index in the control's image list
    BYTE m_bChecked;    // nonzero when the row's check box is set
    int m_nIndent;      // indentation level
    int m_nData;        // the caller's value
};
