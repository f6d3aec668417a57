// TVM_GETNEXTITEM: the item in a given relation to another.
#include "TreeView.h"
#include "TreeWalk.h"

namespace fw {

namespace {

// The item after `item` when every item is walked, children before siblings.
TreeItem* nextInTree(const TreeItem& item)
{
    if (item.firstChild != nullptr) return item.firstChild;
    for (const TreeItem* up = &item; !up->isRoot(); up = up->parent) {
        if (up->next != nullptr) return up->next;
    }
    return nullptr;
}

TreeItem* nextSelected(TreeView& tree, TreeItem* after)
{
    TreeItem* item = after != nullptr ? nextInTree(*after) : tree.model.root().firstChild;
    while (item != nullptr && (item->state & TVIS_SELECTED) == 0) item = nextInTree(*item);
    return item;
}

// The relations that name an item of the control rather than one related to the argument.
TreeItem* controlItem(TreeView& tree, UINT relation, bool& known)
{
    switch (relation) {
        case TVGN_ROOT:
            return tree.model.root().firstChild;
        case TVGN_FIRSTVISIBLE:
            visibleRows(tree);
            return tree.firstVisible;
        case TVGN_LASTVISIBLE:
            return lastShown(tree.model.root());
        case TVGN_CARET:
            return tree.caret;
        case TVGN_DROPHILITE:
            return tree.dropTarget;
    }
    known = false;
    return nullptr;
}

TreeItem* relatedItem(TreeView& tree, UINT relation, TreeItem& item)
{
    switch (relation) {
        case TVGN_NEXT:
            return item.next;
        case TVGN_PREVIOUS:
            return item.prev;
        case TVGN_PARENT:
            return item.parent->isRoot() ? nullptr : item.parent;
        case TVGN_CHILD:
            return item.firstChild;
        case TVGN_NEXTVISIBLE:
            return shownBeside(tree, item, 1);
        case TVGN_PREVIOUSVISIBLE:
            return shownBeside(tree, item, -1);
        case TVGN_NEXTSELECTED:
            return nextSelected(tree, &item);
    }
    return nullptr;
}

LRESULT answer(const TreeItem* item)
{
    return item != nullptr ? reinterpret_cast<LRESULT>(item->handle) : 0;
}

}  // namespace

LRESULT nextItem(TreeView& tree, UINT relation, HTREEITEM handle)
{
    bool known = true;
    TreeItem* found = controlItem(tree, relation, known);
    if (known) return answer(found);
    // A null item stands for the root where a child or a selected item is asked for.
    bool fromRoot = handle == nullptr || handle == TVI_ROOT;
    if (fromRoot && relation == TVGN_CHILD) return answer(tree.model.root().firstChild);
    if (fromRoot && relation == TVGN_NEXTSELECTED) return answer(nextSelected(tree, nullptr));
    TreeItem* item = tree.model.item(handle);
    return item != nullptr ? answer(relatedItem(tree, relation, *item)) : 0;
}

}  // namespace fw
