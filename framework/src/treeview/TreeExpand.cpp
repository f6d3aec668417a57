// TVM_EXPAND: expanding and collapsing an item's list of children.
#include <vector>

#include "TreeView.h"

namespace fw {

namespace {

// The parent's nonzero answer to TVN_ITEMEXPANDINGA vetoes the change; the answer to
// TVN_ITEMEXPANDEDA is ignored.
LRESULT sendExpansion(TreeView& tree, UINT code, UINT action, TreeItem& item)
{
    NMTREEVIEWA note{};
    note.action = action;
    note.itemNew = notifiedItem(&item);
    return notifyParent(tree, code, note.hdr);
}

// Only the rows from the item down change.
void relayout(TreeView& tree, const TreeItem& item)
{
    repaintFrom(tree, item);
    markRowsStale(tree);
}

// `always`: the person using the control asked, and the parent is told every time; for
// TVM_EXPAND only the first expansion (until a collapse-reset) tells it.
LRESULT expand(TreeView& tree, TreeItem& item, bool always)
{
    // Expanding an item that is already expanded succeeds without telling the parent.
    if (item.expanded()) return TRUE;
    bool tell = always || (item.state & TVIS_EXPANDEDONCE) == 0;
    // A veto returns before any state changes, so the item stays collapsed.
    if (tell && sendExpansion(tree, TVN_ITEMEXPANDINGA, TVE_EXPAND, item) != 0) return FALSE;
    // Setting TVIS_EXPANDEDONCE makes later TVM_EXPAND expansions of this item silent.
    item.state |= TVIS_EXPANDED | TVIS_EXPANDEDONCE;
    relayout(tree, item);
    if (tell) sendExpansion(tree, TVN_ITEMEXPANDEDA, TVE_EXPAND, item);
    return TRUE;
}

void removeChildren(TreeView& tree, TreeItem& item)
{
    while (item.firstChild != nullptr) deleteItem(tree, item.firstChild->handle);
    // Clearing TVIS_EXPANDEDONCE makes the next expansion tell the parent again, so it can supply
    // the children anew.
    item.state &= ~TVIS_EXPANDEDONCE;
}

LRESULT collapse(TreeView& tree, TreeItem& item, bool reset, bool always)
{
    bool wasExpanded = item.expanded();
    // A collapsed item is never announced; with `reset` its children are still deleted below, and
    // FALSE is returned.
    bool tell = wasExpanded && (always || (item.state & TVIS_EXPANDEDONCE) == 0);
    UINT action = TVE_COLLAPSE | (reset ? TVE_COLLAPSERESET : 0);
    if (tell && sendExpansion(tree, TVN_ITEMEXPANDINGA, action, item) != 0) return FALSE;
    // A caret that the collapse hides moves up to the collapsed item.
    if (wasExpanded && tree.caret != &item && within(tree.caret, item)) changeCaret(tree, &item, TVC_UNKNOWN);
    item.state &= ~TVIS_EXPANDED;
    if (reset) removeChildren(tree, item);
    relayout(tree, item);
    if (tell) sendExpansion(tree, TVN_ITEMEXPANDEDA, action, item);
    return wasExpanded ? TRUE : FALSE;
}

}  // namespace

LRESULT expandItem(TreeView& tree, UINT action, HTREEITEM handle)
{
    TreeItem* item = tree.model.item(handle);
    // Items without children, as itemHasChildren reports them, neither expand nor notify.
    if (item == nullptr || !itemHasChildren(tree, *item)) return FALSE;
    // TVE_TOGGLE becomes collapse or expand by the item's current state; any other action code
    // gives FALSE.
    UINT code = action & TVE_ACTIONMASK;
    if (code == TVE_TOGGLE) code = item->expanded() ? TVE_COLLAPSE : TVE_EXPAND;
    if (code == TVE_EXPAND) return expand(tree, *item, false);
    if (code == TVE_COLLAPSE) return collapse(tree, *item, (action & TVE_COLLAPSERESET) != 0, false);
    return FALSE;
}

bool expandByUser(TreeView& tree, TreeItem& item, UINT action)
{
    if (!itemHasChildren(tree, item)) return false;
    if (action == TVE_TOGGLE) action = item.expanded() ? TVE_COLLAPSE : TVE_EXPAND;
    // A collapse by the user never resets, so the children stay.
    LRESULT done = action == TVE_EXPAND ? expand(tree, item, true) : collapse(tree, item, false, true);
    return done != FALSE;
}

bool expandAncestors(TreeView& tree, TreeItem& item)
{
    std::vector<TreeItem*> collapsed;
    // Collects collapsed ancestors from the parent upward, stopping below the hidden root.
    for (TreeItem* up = item.parent; up != nullptr && !up->isRoot(); up = up->parent) {
        if (!up->expanded()) collapsed.push_back(up);
    }
    // Expands the outermost first; a veto stops the walk, leaving the ancestors already expanded
    // open.
    for (auto it = collapsed.rbegin(); it != collapsed.rend(); ++it) {
        if (!expand(tree, **it, false)) return false;
    }
    return true;
}

}  // namespace fw
