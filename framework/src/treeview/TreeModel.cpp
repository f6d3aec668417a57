/*
 * Keeps the items in a handle table that owns them, each item's handle being its key in that
 * table. Each parent's children form a doubly linked list with first and last pointers. insert
 * allocates, registers and links an item, and link and unlink keep the sibling pointers and the
 * parent's ends consistent. erase walks a subtree children first to collect handles, unlinks its
 * top and then frees them from the table. The root lives inside the model and is never put in the
 * table.
 */
#include "TreeModel.h"

#include <algorithm>
#include <vector>

#include "fw/TextCompare.h"

namespace fw {

namespace {

std::uintptr_t value(HTREEITEM handle)
{
    return reinterpret_cast<std::uintptr_t>(handle);
}

}  // namespace

// The root carries TVI_ROOT as its handle and counts as expanded.
TreeModel::TreeModel()
{
    m_root.handle = TVI_ROOT;
    m_root.state = TVIS_EXPANDED;
}

TreeItem* TreeModel::item(HTREEITEM handle) const
{
    return m_items.find(value(handle));
}

TreeItem* TreeModel::parent(HTREEITEM handle)
{
    if (handle == nullptr || handle == TVI_ROOT) return &m_root;
    return item(handle);
}

TreeItem* TreeModel::insert(TreeItem& parent, HTREEITEM after)
{
    TreeItem* previous = nullptr;
    // TVI_SORT lands last here; the caller finds a sorted place through sortedPlace and passes
    // that instead.
    if (after == TVI_LAST || after == TVI_SORT) {
        previous = parent.lastChild;
    } else if (after != TVI_FIRST) {
        previous = item(after);
        // An `after` that names no child of this parent adds nothing and returns null.
        if (previous == nullptr || previous->parent != &parent) return nullptr;
    }
    auto added = std::make_unique<TreeItem>();
    TreeItem* raw = added.get();
    raw->handle = reinterpret_cast<HTREEITEM>(m_items.add(std::move(added)));
    link(parent, *raw, previous);
    return raw;
}

TreeItem* TreeModel::sortedPlace(TreeItem& parent, const std::string& text) const
{
    TreeItem* place = nullptr;
    for (TreeItem* child = parent.firstChild; child != nullptr; child = child->next) {
        // The comparison is case-insensitive, and equal texts go after the existing ones. For
        // children "a", "b", "c" and text "B", the loop stops at "c" and returns "b".
        if (lstrcmpiA(child->text.c_str(), text.c_str()) > 0) break;
        place = child;
    }
    return place;
}

void TreeModel::link(TreeItem& parent, TreeItem& added, TreeItem* after)
{
    added.parent = &parent;
    added.depth = parent.depth + 1;
    added.prev = after;
    // A null `after` makes the item the first child. Each conditional below picks either the
    // neighbour's link or the parent's end to point at the new item.
    added.next = after != nullptr ? after->next : parent.firstChild;
    (added.prev != nullptr ? added.prev->next : parent.firstChild) = &added;
    (added.next != nullptr ? added.next->prev : parent.lastChild) = &added;
}

void TreeModel::unlink(TreeItem& gone)
{
    TreeItem& parent = *gone.parent;
    (gone.prev != nullptr ? gone.prev->next : parent.firstChild) = gone.next;
    (gone.next != nullptr ? gone.next->prev : parent.lastChild) = gone.prev;
    gone.prev = gone.next = nullptr;
}

void TreeModel::visitSubtree(TreeItem& top, const std::function<void(TreeItem&)>& visit)
{
    // Iterative, so that deep trees cannot exhaust the stack.
    TreeItem* current = &top;
    while (current->firstChild != nullptr) current = current->firstChild;
    for (;;) {
        // The sibling and parent are read before visit runs. The siblings of top are never
        // visited.
        TreeItem* following = current == &top ? nullptr : current->next;
        TreeItem* up = current->parent;
        visit(*current);
        if (current == &top) return;
        // Example: a top with children a (holding a1) and b visits a1, a, b, then top.
        if (following != nullptr) {
            current = following;
            while (current->firstChild != nullptr) current = current->firstChild;
        } else {
            current = up;
        }
    }
}

void TreeModel::erase(TreeItem& top)
{
    std::vector<HTREEITEM> doomed;
    visitSubtree(top, [&](TreeItem& each) {
        if (!each.isRoot()) doomed.push_back(each.handle);
    });
    // The root is not in the table, so it only loses its children.
    if (top.isRoot()) {
        top.firstChild = top.lastChild = nullptr;
    } else {
        unlink(top);
    }
    // The table is emptied only after the subtree is unlinked, using handles collected while the
    // links were still intact.
    for (HTREEITEM handle : doomed) m_items.remove(value(handle));
}

void TreeModel::sortChildren(TreeItem& parent, const std::function<bool(const TreeItem&, const TreeItem&)>& less)
{
    std::vector<TreeItem*> children;
    for (TreeItem* child = parent.firstChild; child != nullptr; child = child->next) children.push_back(child);
    std::stable_sort(children.begin(), children.end(), [&](TreeItem* a, TreeItem* b) { return less(*a, *b); });
    // Both ends are cleared so that each link appends after the current last child, rewriting
    // every prev and next pointer.
    parent.firstChild = parent.lastChild = nullptr;
    for (TreeItem* child : children) link(parent, *child, parent.lastChild);
}

}  // namespace fw
