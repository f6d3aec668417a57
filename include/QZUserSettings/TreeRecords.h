// Plain records that belong with the tree-control layer: a saved position in a tree, a
// fixed stack of them, and two records of texts and numbers that callers fill. What the
// fields hold is up to the code that fills them, outside this module.
//
// All four are values: a copy copies every member (strings sharing the source's buffers
// until either side changes, the cursor as two words). Copying can fail only when a string
// must take a buffer of its own (a locked source string) and memory runs out: std::bad_alloc
// is thrown, a constructor releases in reverse order the members it had built, and an
// assignment leaves the members before the failing one assigned and the rest unchanged.
// No locking: callers that share a record between threads serialise every write to it.
#pragma once

#include "QZUserSettings/TreeCursor.h"
#include "fw/CString.h"
#include "fw/Export.h"

// One saved position in a tree.
struct QZ_MODULE_API QZ_TREESTACK {
    // The null cursor, empty texts, number 0.
    QZ_TREESTACK();
    QZ_TREESTACK(const QZ_TREESTACK& other);
    QZ_TREESTACK& operator=(const QZ_TREESTACK& other);
    ~QZ_TREESTACK();

    CTreeCursor m_TreeCursor;
    CString m_strText1;
    CString m_strText2;
    int m_nNumber = 0;
};

// A stack of exactly kCapacity saved positions, held inline; its users keep the depth.
// Construction, copying, assignment and destruction touch every entry, whatever the depth.
class QZ_MODULE_API TreeStack {
public:
    static constexpr int kCapacity = 1500;

    // Depth 0 and kCapacity empty entries.
    TreeStack();
    // The depth, then every entry from index 0 up.
    TreeStack(const TreeStack& other);
    TreeStack& operator=(const TreeStack& other);
    // The entries from the last to the first.
    ~TreeStack();

    int m_nDepth = 0;
    QZ_TREESTACK m_Stack[kCapacity];
};

// One number and three texts for comparing tree contents.
struct QZ_MODULE_API CTreeCompareItem {
    CTreeCompareItem();
    CTreeCompareItem(const CTreeCompareItem& other);
    CTreeCompareItem& operator=(const CTreeCompareItem& other);
    ~CTreeCompareItem();

    int m_nNumber = 0;
    CString m_strText1;
    CString m_strText2;
    CString m_strText3;
};

// Extra data of a tree item: six texts and a number.
class QZ_MODULE_API CTreeXData {
public:
    CTreeXData();
    CTreeXData(const CTreeXData& other);
    CTreeXData& operator=(const CTreeXData& other);
    ~CTreeXData();

    CString m_strText1;
    CString m_strText2;
    CString m_strText3;
    CString m_strText4;
    int m_nNumber = 0;
    CString m_strText5;
    CString m_strText6;
};
