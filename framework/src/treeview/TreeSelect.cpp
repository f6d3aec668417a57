// TVM_SELECTITEM and TVM_ENSUREVISIBLE: the caret, the drop target and the top item.
#include "TreeView.h"

namespace fw {

namespace {

// A null target only clears the old drop highlight. The whole window repaints because the two rows
// may lie anywhere.
void moveDropTarget(TreeView& tree, TreeItem* to)
{
    if (tree.dropTarget != nullptr) tree.dropTarget->state &= ~TVIS_DROPHILITED;
    if (to != nullptr) to->state |= TVIS_DROPHILITED;
    tree.dropTarget = to;
    repaint(tree);
}

LRESULT showAtTop(TreeView& tree, TreeItem& item)
{
    // Expanding the ancestors gives the item a row. scrollTo may then settle it lower than the top
    // near the end of the rows, and TRUE is answered either way.
    expandAncestors(tree, item);
    scrollTo(tree, &item);
    return TRUE;
}

}  // namespace

bool changeCaret(TreeView& tree, TreeItem* to, UINT action)
{
    if (to == tree.caret) return true;
    NMTREEVIEWA changing{};
    changing.action = action;
    changing.itemOld = notifiedItem(tree.caret);
    changing.itemNew = notifiedItem(to);
    // The veto is asked before any state changes, so a refusal leaves caret, flags, expansion and
    // scroll as they were.
    if (notifyParent(tree, TVN_SELCHANGINGA, changing.hdr) != 0) return false;
    if (to != nullptr) {
        expandAncestors(tree, *to);
        scrollIntoView(tree, *to);
    }
    TreeItem* from = tree.caret;
    if (from != nullptr) from->state &= ~TVIS_SELECTED;
    if (to != nullptr) to->state |= TVIS_SELECTED;
    tree.caret = to;
    if (from != nullptr) repaintItem(tree, *from);
    if (to != nullptr) repaintItem(tree, *to);
    NMTREEVIEWA changed{};
    changed.action = action;
    changed.itemOld = notifiedItem(from);
    changed.itemNew = notifiedItem(to);
    notifyParent(tree, TVN_SELCHANGEDA, changed.hdr);
    return true;
}

LRESULT selectItem(TreeView& tree, UINT relation, HTREEITEM handle)
{
    TreeItem* item = tree.model.item(handle);
    // A null handle passes and, for TVGN_CARET, clears the caret. A non-null handle that names no
    // item answers FALSE.
    if (handle != nullptr && item == nullptr) return FALSE;
    // TVSI_NOSINGLEEXPAND is masked off and has no effect here.
    switch (relation & ~TVSI_NOSINGLEEXPAND) {
        case TVGN_CARET:
            return changeCaret(tree, item, TVC_UNKNOWN) ? TRUE : FALSE;
        case TVGN_DROPHILITE:
            moveDropTarget(tree, item);
            return TRUE;
        case TVGN_FIRSTVISIBLE:
            return item != nullptr ? showAtTop(tree, *item) : FALSE;
    }
    return FALSE;
}

LRESULT ensureVisible(TreeView& tree, HTREEITEM handle)
{
    TreeItem* item = tree.model.item(handle);
    if (item == nullptr) return FALSE;
    // This must be measured before expandAncestors, which makes the item visible.
    bool hidden = !isVisible(*item);
    expandAncestors(tree, *item);
    TreeItem* top = tree.firstVisible;
    scrollIntoView(tree, *item);
    // Nonzero only when the items scrolled and none had to be expanded.
    return !hidden && top != tree.firstVisible ? TRUE : FALSE;
}

}  // namespace fw
