// One step of a part's flow.
#pragma once

#include "fw/CString.h"
#include "fw/Export.h"

// A plain record of three texts, filled and read by code outside this module. Copies share
// the strings' buffers until either side changes a string (copy on write). No locking:
// callers that share a record between threads serialise every write against all other use.
struct QZ_MODULE_API CPartFlowItem {
    // Three empty texts.
    CPartFlowItem();
    // Copies every text, sharing the source's buffers. Never fails.
    CPartFlowItem(const CPartFlowItem& other);
    // Assigns every text from `other` (itself included) and returns this record. Never fails.
    CPartFlowItem& operator=(const CPartFlowItem& other);
    ~CPartFlowItem();

    // The step's three texts, GBK, in the order the code that fills them chose; this module
    // gives them no meaning.
    ///@{
    CString m_strText1;
    CString m_strText2;
    CString m_strText3;
    ///@}
};
