// The visible rows of a tree view and its vertical scroll position.
#include <algorithm>

#include "TreeView.h"
#include "TreeWalk.h"

namespace fw {

// Also forgets the measured widest row, because a new layout can change which rows sit in the
// window.
void markRowsStale(TreeView& tree)
{
    tree.rowsStale = true;
    tree.widest = -1;
}

namespace {

// Keeps the top row on a shown item after the rows changed: a hidden top moves up to the
// ancestor that hides it.
void settleTop(TreeView& tree)
{
    TreeItem* top = tree.firstVisible;
    while (top != nullptr && top->row < 0) top = top->parent;
    // The walk ends at the root or at null, and both become null here, which makes scrollTo choose
    // row 0.
    scrollTo(tree, top != nullptr && top->isRoot() ? nullptr : top);
}

}  // namespace

// Resets every listed item's row to -1, so that an item dropped from the rows no longer looks
// shown. The next visibleRows call then builds the rows again.
void forgetRows(TreeView& tree)
{
    for (TreeItem* shown : tree.rows) shown->row = -1;
    tree.rows.clear();
    tree.rowsStale = true;
}

const std::vector<TreeItem*>& visibleRows(TreeView& tree)
{
    if (!tree.rowsStale) return tree.rows;
    forgetRows(tree);
    // Items come in the order nextShown gives, starting from the root's first child. Each item's
    // row is its index in the rows, so the third item gets row 2.
    for (TreeItem* item = tree.model.root().firstChild; item != nullptr; item = nextShown(*item)) {
        item->row = static_cast<int>(tree.rows.size());
        tree.rows.push_back(item);
    }
    // The flag must be cleared before settleTop. Its scrollTo calls visibleRows again, and a stale
    // flag would start another layout and recurse without end.
    tree.rowsStale = false;
    settleTop(tree);
    return tree.rows;
}

// Only ancestors below the root must be expanded, and the root itself never counts as visible. For
// example, an item under a collapsed parent answers false.
bool isVisible(const TreeItem& item)
{
    for (const TreeItem* up = item.parent; up != nullptr && !up->isRoot(); up = up->parent) {
        if (!up->expanded()) return false;
    }
    return !item.isRoot();
}

TreeItem* shownBeside(TreeView& tree, const TreeItem& item, int step)
{
    const std::vector<TreeItem*>& rows = visibleRows(tree);
    if (item.row < 0) return nullptr;
    // The sum is taken in long. For row 5 and step -1 the answer is rows[4]; for row 0 and step -1
    // it is null.
    long at = static_cast<long>(item.row) + step;
    return at >= 0 && at < static_cast<long>(rows.size()) ? rows[static_cast<std::size_t>(at)] : nullptr;
}

int fullyVisibleCount(TreeView& tree)
{
    RECT client{};
    GetClientRect(tree.window, &client);
    int height = static_cast<int>(client.bottom) - horizontalBarHeight(tree);
    // Division rounds down, so a partly shown row is not counted. For example, 200 pixels less a
    // 0-pixel bar, divided by 18, gives 11.
    return std::max(0, height / tree.itemHeight);
}

void scrollTo(TreeView& tree, TreeItem* top)
{
    const std::vector<TreeItem*>& rows = visibleRows(tree);
    if (rows.empty()) {
        tree.firstVisible = nullptr;
        return;
    }
    // A null or hidden top asks for row 0. With 30 rows and 11 that fit, lastTop is 19, so asking
    // for row 25 settles on row 19.
    int wanted = top != nullptr && top->row >= 0 ? top->row : 0;
    // The max(1, ...) lets a window shorter than one row still scroll to the last row.
    int lastTop = std::max(0, static_cast<int>(rows.size()) - std::max(1, fullyVisibleCount(tree)));
    TreeItem* settled = rows[static_cast<std::size_t>(std::min(wanted, lastTop))];
    if (settled != tree.firstVisible) repaint(tree);
    tree.firstVisible = settled;
}

void scrollIntoView(TreeView& tree, TreeItem& item)
{
    const std::vector<TreeItem*>& rows = visibleRows(tree);
    if (item.row < 0) return;
    int top = tree.firstVisible != nullptr ? tree.firstVisible->row : 0;
    int shown = std::max(1, fullyVisibleCount(tree));
    if (item.row < top) scrollTo(tree, &item);
    // Suppose the top is row 10 and 11 rows fit. Row 25 is at or past 21, so rows[15] becomes the
    // top and row 25 is the last fully shown row.
    if (item.row >= top + shown) scrollTo(tree, rows[static_cast<std::size_t>(item.row - shown + 1)]);
}

void repaint(TreeView& tree)
{
    // Clearing widest makes widestInView measure again after this repaint.
    tree.widest = -1;
    InvalidateRect(tree.window, nullptr, TRUE);
}

void repaintItem(TreeView& tree, const TreeItem& item)
{
    // Stale rows mean row numbers cannot be trusted, so the whole window repaints. For example,
    // row 7 with top row 4 and height 18 spans y 54 to 72.
    if (tree.rowsStale || item.row < 0) return repaint(tree);
    int top = (item.row - (tree.firstVisible != nullptr ? tree.firstVisible->row : 0)) * tree.itemHeight;
    RECT row{0, top, 0x7FFF, top + tree.itemHeight};
    InvalidateRect(tree.window, &row, TRUE);
}

void repaintFrom(TreeView& tree, const TreeItem& item)
{
    if (item.row < 0) return repaint(tree);
    int top = (item.row - (tree.firstVisible != nullptr ? tree.firstVisible->row : 0)) * tree.itemHeight;
    // A top above the window comes out negative, so it is clamped to 0 and the area runs to the
    // bottom edge.
    RECT below{0, std::max(0, top), 0x7FFF, 0x7FFF};
    InvalidateRect(tree.window, &below, TRUE);
    // The rows change in number, and the scroll bar's thumb with them.
    repaintScrollBar(tree);
}

void scrollBy(TreeView& tree, int rows)
{
    const std::vector<TreeItem*>& shown = visibleRows(tree);
    if (shown.empty()) return;
    long top = (tree.firstVisible != nullptr ? tree.firstVisible->row : 0) + static_cast<long>(rows);
    // For example, a top of 3 moved by -5 clamps to row 0. scrollTo may then settle the top
    // further up to its last allowed top.
    top = std::clamp(top, 0L, static_cast<long>(shown.size()) - 1);
    scrollTo(tree, shown[static_cast<std::size_t>(top)]);
}

}  // namespace fw
