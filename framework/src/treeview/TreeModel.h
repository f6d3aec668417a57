// The items of one tree-view control: the hidden root, the handle table, and the structural
// changes (insertion, removal, reordering). Sends nothing: the control sends the notifications.
#pragma once

#include <functional>

#include "HandleTable.h"
#include "TreeItem.h"

namespace fw {

class TreeModel {
public:
    TreeModel();

    TreeItem& root() { return m_root; }
    // The item of a handle; null for null, TVI_ROOT and handles of deleted items.
    TreeItem* item(HTREEITEM handle) const;
    // The item that a parent handle names: the root for null and TVI_ROOT.
    TreeItem* parent(HTREEITEM handle);
    int count() const { return static_cast<int>(m_items.size()); }

    // Adds an empty item under `parent` at `after` (TVI_FIRST, TVI_LAST, a child of `parent`;
    // TVI_SORT is placed by the caller's text order through `sortedAfter`). Null when `after`
    // is none of these.
    TreeItem* insert(TreeItem& parent, HTREEITEM after);
    // The child of `parent` after which an item of `text` goes to keep the children sorted:
    // after the last child whose text is not greater. Null for the first place.
    TreeItem* sortedPlace(TreeItem& parent, const std::string& text) const;

    // Calls `visit` for each item of the subtree, children before their parent.
    void visitSubtree(TreeItem& top, const std::function<void(TreeItem&)>& visit);
    // Unlinks and frees `top` and everything under it (the root: all items).
    void erase(TreeItem& top);

    // Relinks the children of `parent` in the order of `less`, keeping equal ones in place.
    void sortChildren(TreeItem& parent, const std::function<bool(const TreeItem&, const TreeItem&)>& less);

private:
    void link(TreeItem& parent, TreeItem& added, TreeItem* after);
    void unlink(TreeItem& gone);

    TreeItem m_root;
    HandleTable<TreeItem> m_items;
};

}  // namespace fw
