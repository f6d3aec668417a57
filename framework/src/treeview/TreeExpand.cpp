// TVM_EXPAND: expanding and collapsing an item's list of children.
#include <vector>

#include "TreeView.h"

namespace fw {

namespace {

LRESULT sendExpansion(TreeView& tree, UINT code, UINT action, TreeItem& item)
{
    NMTREEVIEWA note{};
    note.action = action;
    note.itemNew = notifiedItem(&item);
    return notifyParent(tree, code, note.hdr);
}

void relayout(TreeView& tree)
{
    markRowsStale(tree);
    repaint(tree);
}

LRESULT expand(TreeView& tree, TreeItem& item)
{
    if (item.expanded()) return TRUE;
    // Only the first expansion (until a collapse-reset) tells the parent.
    bool tell = (item.state & TVIS_EXPANDEDONCE) == 0;
    if (tell && sendExpansion(tree, TVN_ITEMEXPANDINGA, TVE_EXPAND, item) != 0) return FALSE;
    item.state |= TVIS_EXPANDED | TVIS_EXPANDEDONCE;
    relayout(tree);
    if (tell) sendExpansion(tree, TVN_ITEMEXPANDEDA, TVE_EXPAND, item);
    return TRUE;
}

void removeChildren(TreeView& tree, TreeItem& item)
{
    while (item.firstChild != nullptr) deleteItem(tree, item.firstChild->handle);
    item.state &= ~TVIS_EXPANDEDONCE;
}

LRESULT collapse(TreeView& tree, TreeItem& item, bool reset)
{
    bool wasExpanded = item.expanded();
    bool tell = wasExpanded && (item.state & TVIS_EXPANDEDONCE) == 0;
    UINT action = TVE_COLLAPSE | (reset ? TVE_COLLAPSERESET : 0);
    if (tell && sendExpansion(tree, TVN_ITEMEXPANDINGA, action, item) != 0) return FALSE;
    // A caret that the collapse hides moves up to the collapsed item.
    if (wasExpanded && tree.caret != &item && within(tree.caret, item)) changeCaret(tree, &item, TVC_UNKNOWN);
    item.state &= ~TVIS_EXPANDED;
    if (reset) removeChildren(tree, item);
    relayout(tree);
    if (tell) sendExpansion(tree, TVN_ITEMEXPANDEDA, action, item);
    return wasExpanded ? TRUE : FALSE;
}

}  // namespace

LRESULT expandItem(TreeView& tree, UINT action, HTREEITEM handle)
{
    TreeItem* item = tree.model.item(handle);
    if (item == nullptr || !item->mayExpand()) return FALSE;
    UINT code = action & TVE_ACTIONMASK;
    if (code == TVE_TOGGLE) code = item->expanded() ? TVE_COLLAPSE : TVE_EXPAND;
    if (code == TVE_EXPAND) return expand(tree, *item);
    if (code == TVE_COLLAPSE) return collapse(tree, *item, (action & TVE_COLLAPSERESET) != 0);
    return FALSE;
}

bool expandAncestors(TreeView& tree, TreeItem& item)
{
    std::vector<TreeItem*> collapsed;
    for (TreeItem* up = item.parent; up != nullptr && !up->isRoot(); up = up->parent) {
        if (!up->expanded()) collapsed.push_back(up);
    }
    for (auto it = collapsed.rbegin(); it != collapsed.rend(); ++it) {
        if (!expand(tree, **it)) return false;
    }
    return true;
}

}  // namespace fw
