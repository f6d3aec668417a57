// TVM_SORTCHILDREN and TVM_SORTCHILDRENCB.
#include "TreeView.h"
#include "fw/TextCompare.h"

namespace fw {

namespace {

using Less = std::function<bool(const TreeItem&, const TreeItem&)>;

// Sorts the parent's children and then, when recursing, each child's children in turn, so the
// whole subtree is ordered with the same comparison.
void sortUnder(TreeView& tree, TreeItem& parent, const Less& less, bool recurse)
{
    tree.model.sortChildren(parent, less);
    if (!recurse) return;
    for (TreeItem* child = parent.firstChild; child != nullptr; child = child->next) {
        sortUnder(tree, *child, less, true);
    }
}

LRESULT sortAndRelayout(TreeView& tree, HTREEITEM parentHandle, const Less& less, bool recurse)
{
    TreeItem* parent = tree.model.parent(parentHandle);
    // The platform's control answers FALSE for an item without children: nothing was sorted.
    if (parent == nullptr || parent->firstChild == nullptr) return FALSE;
    sortUnder(tree, *parent, less, recurse);
    // The order of the rows changes, so the rows are laid out again on the next question, and the
    // top row is settled there.
    markRowsStale(tree);
    repaint(tree);
    return TRUE;
}

}  // namespace

LRESULT sortChildren(TreeView& tree, HTREEITEM parent, bool recurse)
{
    // Texts compare as the platform's case-blind string order does.
    Less byText = [](const TreeItem& a, const TreeItem& b) { return lstrcmpiA(a.text.c_str(), b.text.c_str()) < 0; };
    return sortAndRelayout(tree, parent, byText, recurse);
}

LRESULT sortChildrenWith(TreeView& tree, const TVSORTCB* sort)
{
    if (sort == nullptr || sort->lpfnCompare == nullptr) return FALSE;
    // Compares the items' lParam values with the caller's function and its lParam; a negative
    // answer puts a before b. Only one level is sorted.
    Less byCaller = [sort](const TreeItem& a, const TreeItem& b) {
        return sort->lpfnCompare(a.lParam, b.lParam, sort->lParam) < 0;
    };
    return sortAndRelayout(tree, sort->hParent, byCaller, false);
}

}  // namespace fw
