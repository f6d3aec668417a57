/*
 * Steps through the tree in display order using only each item's parent, sibling and child links,
 * and treats the root as never shown.
 */
#include "TreeWalk.h"

namespace fw {

namespace {

// The deepest last descendant of `item` that is shown, or the item itself.
const TreeItem* lastShownUnder(const TreeItem* item)
{
    while (item->expanded() && item->lastChild != nullptr) item = item->lastChild;
    return item;
}

}  // namespace

TreeItem* nextShown(const TreeItem& item)
{
    if (item.expanded() && item.firstChild != nullptr) return item.firstChild;
    // Climbs from the item through its ancestors to the root and takes the first next sibling
    // found.
    for (const TreeItem* up = &item; !up->isRoot(); up = up->parent) {
        if (up->next != nullptr) return up->next;
    }
    return nullptr;
}

TreeItem* previousShown(const TreeItem& item)
{
    if (item.prev != nullptr) return const_cast<TreeItem*>(lastShownUnder(item.prev));
    // A first child's predecessor is its parent, unless the parent is the root.
    return item.parent != nullptr && !item.parent->isRoot() ? item.parent : nullptr;
}

TreeItem* lastShown(const TreeItem& root)
{
    if (root.lastChild == nullptr) return nullptr;
    return const_cast<TreeItem*>(lastShownUnder(root.lastChild));
}

}  // namespace fw
