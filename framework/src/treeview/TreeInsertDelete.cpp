// TVM_INSERTITEMA and TVM_DELETEITEM.
#include "TreeView.h"
#include "TreeWalk.h"

namespace fw {

namespace {

// The text an insertion gives its item, for placing it among sorted siblings.
std::string insertedText(const TVITEMA& fields)
{
    // Callback text, or no text at all, sorts as the empty string.
    bool hasText = (fields.mask & TVIF_TEXT) != 0 && fields.pszText != nullptr && fields.pszText != LPSTR_TEXTCALLBACKA;
    return hasText ? std::string(fields.pszText) : std::string();
}

// The item that shows in place of a removed subtree: the one after it, else the one before.
TreeItem* successorOfSubtree(const TreeItem& top)
{
    // Climbs from `top` to the first item, itself or an ancestor, with a next sibling: deleting
    // the last child of A, whose next sibling is B, gives B.
    for (const TreeItem* up = &top; !up->isRoot(); up = up->parent) {
        if (up->next != nullptr) return up->next;
    }
    // With no later item anywhere, the one shown before `top` takes its place.
    return previousShown(top);
}

// The item the caret moves to when `top` goes: its next sibling, its previous one, its parent.
TreeItem* caretAfterDeleting(const TreeItem& top)
{
    if (top.isRoot()) return nullptr;
    if (top.next != nullptr) return top.next;
    if (top.prev != nullptr) return top.prev;
    // A top-level item with no siblings leaves no caret, since the hidden root is not shown.
    return top.parent->isRoot() ? nullptr : top.parent;
}

void moveMarksOff(TreeView& tree, TreeItem& top)
{
    // Every mark into the subtree is moved or cleared before the items are erased, so none is left
    // pointing into it.
    if (within(tree.editing, top)) endLabelEdit(tree, true);
    // If the caret cannot move, it is cleared.
    if (within(tree.caret, top) && !changeCaret(tree, caretAfterDeleting(top), TVC_UNKNOWN)) tree.caret = nullptr;
    if (within(tree.dropTarget, top)) tree.dropTarget = nullptr;
    if (within(tree.insertMark, top)) tree.insertMark = nullptr;
    // Deleting everything leaves no first visible item.
    if (within(tree.firstVisible, top)) tree.firstVisible = top.isRoot() ? nullptr : successorOfSubtree(top);
}

void notifyDeletion(TreeView& tree, TreeItem& top)
{
    tree.model.visitSubtree(top, [&](TreeItem& gone) {
        // The hidden root gets no note when all items are deleted.
        if (gone.isRoot()) return;
        NMTREEVIEWA note{};
        note.itemOld.mask = TVIF_HANDLE | TVIF_PARAM;
        note.itemOld.hItem = gone.handle;
        note.itemOld.lParam = gone.lParam;
        notifyParent(tree, TVN_DELETEITEMA, note.hdr);
    });
}

}  // namespace

bool within(const TreeItem* item, const TreeItem& top)
{
    // An item counts as within itself; null is within nothing.
    for (; item != nullptr; item = item->parent) {
        if (item == &top) return true;
    }
    return false;
}

LRESULT insertItem(TreeView& tree, const TVINSERTSTRUCTA* insert)
{
    if (insert == nullptr) return 0;
    TreeItem* parent = tree.model.parent(insert->hParent);
    // An unknown parent handle gives 0.
    if (parent == nullptr) return 0;
    HTREEITEM after = insert->hInsertAfter;
    if (after == TVI_SORT) {
        TreeItem* place = tree.model.sortedPlace(*parent, insertedText(insert->item));
        // With no sorted place, the item goes first.
        after = place != nullptr ? place->handle : TVI_FIRST;
    }
    TreeItem* item = tree.model.insert(*parent, after);
    if (item == nullptr) return 0;
    applyFields(*item, insert->item);
    // Runs after applyFields, so a state image the caller gave is kept rather than replaced by the
    // unchecked box.
    checkNewItem(tree, *item);
    markRowsStale(tree);
    if (isVisible(*item)) {
        // The first visible item to arrive becomes the top row.
        if (tree.firstVisible == nullptr) tree.firstVisible = item;
        repaint(tree);
    }
    return reinterpret_cast<LRESULT>(item->handle);
}

LRESULT deleteItem(TreeView& tree, HTREEITEM handle)
{
    // A null handle or TVI_ROOT deletes every item.
    bool all = handle == nullptr || handle == TVI_ROOT;
    TreeItem* top = all ? &tree.model.root() : tree.model.item(handle);
    if (top == nullptr) return FALSE;
    moveMarksOff(tree, *top);
    notifyDeletion(tree, *top);
    // Visibility is read before the erase, while the item still exists.
    bool wasVisible = all || isVisible(*top);
    // The rows are forgotten before the erase, while their items still exist.
    forgetRows(tree);
    tree.model.erase(*top);
    if (wasVisible) repaint(tree);
    return TRUE;
}

}  // namespace fw
