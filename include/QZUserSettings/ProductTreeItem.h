// The data of one item of a product tree.
#pragma once

#include "fw/CString.h"
#include "fw/Export.h"

// A plain record of eleven texts and six numbers. What each member holds is up to the code
// that fills the record; nothing in this module reads them. Copies share the strings'
// buffers until either side changes a string (copy on write). No locking: callers that
// share a record between threads serialise every write against all other use.
struct QZ_MODULE_API CProductTreeItem {
    // Empty texts and zero numbers.
    CProductTreeItem();
    // Copies every member; strings share the source's buffers. Never fails.
    CProductTreeItem(const CProductTreeItem& other);
    // Assigns every member from `other` (itself included) and returns this record. Never fails.
    CProductTreeItem& operator=(const CProductTreeItem& other);
    ~CProductTreeItem();

    // Texts of the item, GBK, empty until filled; numbered in declaration order, which is
    // also the order in which they are built, copied and assigned.
    ///@{
    CString m_strText1;
    CString m_strText2;
    CString m_strText3;
    ///@}
    // Numbers of the item, 0 until filled; copied by value.
    ///@{
    int m_nNumber1 = 0;
    ///@}
    // More texts of the item, GBK, like m_strText1 to m_strText3.
    ///@{
    CString m_strText4;
    CString m_strText5;
    CString m_strText6;
    ///@}
    // More numbers of the item, 0 until filled, like m_nNumber1.
    ///@{
    int m_nNumber2 = 0;
    int m_nNumber3 = 0;
    ///@}
    double m_dWideNumber = 0;  // copied bit for bit, NaN payloads and -0.0 included
    // The last texts of the item, GBK, like m_strText1 to m_strText3.
    ///@{
    CString m_strText7;
    CString m_strText8;
    CString m_strText9;
    CString m_strText10;
    CString m_strText11;
    ///@}
    // The last numbers of the item, 0 until filled, like m_nNumber1.
    ///@{
    int m_nNumber4 = 0;
    int m_nNumber5 = 0;
    ///@}
};
