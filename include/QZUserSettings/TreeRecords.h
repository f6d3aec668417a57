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
    // Copies every member in declaration order; strings share the source's buffers.
    QZ_TREESTACK(const QZ_TREESTACK& other);
    // Assigns every member from `other` in declaration order (itself included) and returns this
    // record.
    QZ_TREESTACK& operator=(const QZ_TREESTACK& other);
    ~QZ_TREESTACK();

    // The saved item and its control, neither owned (see CTreeCursor).
    CTreeCursor m_TreeCursor;
    // Two texts saved with the position, GBK.
    ///@{
    CString m_strText1;
    CString m_strText2;
    ///@}
    // A number saved with the position.
    int m_nNumber = 0;
};

// A stack of exactly kCapacity saved positions, held inline; its users keep the depth.
// Construction, copying, assignment and destruction touch every entry, whatever the depth.
class QZ_MODULE_API TreeStack {
public:
    // How many entries the stack holds, always constructed, whatever the depth.
    static constexpr int kCapacity = 1500;

    // Depth 0 and kCapacity empty entries.
    TreeStack();
    // The depth, then every entry from index 0 up.
    TreeStack(const TreeStack& other);
    // The depth, then every entry from index 0 up, and returns this stack. A failure part-way
    // leaves the entries before the failing one assigned.
    TreeStack& operator=(const TreeStack& other);
    // The entries from the last to the first.
    ~TreeStack();

    // How many entries are in use, kept by the stack's users; nothing here reads or checks it.
    int m_nDepth = 0;
    // The entries, index 0 at the bottom of the stack.
    QZ_TREESTACK m_Stack[kCapacity];
};

// One number and three texts for comparing tree contents.
struct QZ_MODULE_API CTreeCompareItem {
    // Number 0 and empty texts.
    CTreeCompareItem();
    // Copies every member in declaration order; strings share the source's buffers.
    CTreeCompareItem(const CTreeCompareItem& other);
    // Assigns every member from `other` in declaration order (itself included) and returns this
    // record.
    CTreeCompareItem& operator=(const CTreeCompareItem& other);
    ~CTreeCompareItem();

    // The number compared, as its users define it.
    int m_nNumber = 0;
    // The three texts compared, GBK.
    ///@{
    CString m_strText1;
    CString m_strText2;
    CString m_strText3;
    ///@}
};

// Extra data of a tree item: six texts and a number.
class QZ_MODULE_API CTreeXData {
public:
    // Empty texts and number 0.
    CTreeXData();
    // Copies every member in declaration order; strings share the source's buffers.
    CTreeXData(const CTreeXData& other);
    // Assigns every member from `other` in declaration order (itself included) and returns this
    // record.
    CTreeXData& operator=(const CTreeXData& other);
    ~CTreeXData();

    // The item's extra texts, GBK, numbered in declaration order.
    ///@{
    CString m_strText1;
    CString m_strText2;
    CString m_strText3;
    CString m_strText4;
    ///@}
    // The item's extra number.
    int m_nNumber = 0;
    // The item's last two extra texts, GBK, like m_strText1 to m_strText4.
    ///@{
    CString m_strText5;
    CString m_strText6;
    ///@}
};
