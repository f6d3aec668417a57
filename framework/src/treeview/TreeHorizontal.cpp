// Horizontal scrolling: WM_HSCROLL moves the rows left and right by pixels, a line being
// one row's height and a page the room across the window, as the platform's control does.
// TVS_NOHSCROLL turns it off.
#include <algorithm>

#include "TreeLayout.h"

namespace fw {

namespace {

RECT clientOf(const TreeView& tree)
{
    RECT client{};
    GetClientRect(tree.window, &client);
    return client;
}

// Whether the rows overflow the window's full height, which is what puts up the vertical
// bar; asked without the horizontal bar so that neither bar depends on the other.
bool rowsOverflow(TreeView& tree)
{
    if ((tree.style() & TVS_NOSCROLL) != 0) return false;
    return static_cast<int>(visibleRows(tree).size()) * tree.itemHeight > clientOf(tree).bottom;
}

int furthest(TreeView& tree)
{
    return std::max(0, widestInView(tree) - roomAcross(tree));
}

}  // namespace

int widestInView(TreeView& tree)
{
    if (tree.widest >= 0) return tree.widest;
    const std::vector<TreeItem*>& rows = visibleRows(tree);
    int bottom = clientOf(tree).bottom;
    bool topShown = tree.firstVisible != nullptr && tree.firstVisible->row >= 0;
    std::size_t first = topShown ? static_cast<std::size_t>(tree.firstVisible->row) : 0;
    int widest = 0;
    for (std::size_t index = first; index < rows.size(); ++index) {
        if (static_cast<int>(index - first) * tree.itemHeight >= bottom) break;
        widest = std::max(widest, itemColumns(tree, *rows[index]).textRight + tree.scrollX);
    }
    tree.widest = widest;
    return widest;
}

int roomAcross(TreeView& tree)
{
    int right = static_cast<int>(clientOf(tree).right);
    return std::max(0, right - (rowsOverflow(tree) ? GetSystemMetrics(SM_CXVSCROLL) : 0));
}

bool hasHorizontalBar(TreeView& tree)
{
    if ((tree.style() & TVS_NOHSCROLL) != 0) return false;
    return widestInView(tree) > roomAcross(tree);
}

int horizontalBarHeight(TreeView& tree)
{
    return hasHorizontalBar(tree) ? GetSystemMetrics(SM_CYHSCROLL) : 0;
}

LRESULT horizontalScroll(TreeView& tree, WORD request, int position)
{
    if ((tree.style() & TVS_NOHSCROLL) != 0) return 0;
    int x = tree.scrollX;
    switch (request) {
        case SB_LINELEFT:
            x -= tree.itemHeight;
            break;
        case SB_LINERIGHT:
            x += tree.itemHeight;
            break;
        case SB_PAGELEFT:
            x -= roomAcross(tree);
            break;
        case SB_PAGERIGHT:
            x += roomAcross(tree);
            break;
        case SB_THUMBPOSITION:
        case SB_THUMBTRACK:
            x = position;
            break;
        case SB_LEFT:
            x = 0;
            break;
        case SB_RIGHT:
            x = furthest(tree);
            break;
    }
    x = std::clamp(x, 0, furthest(tree));
    if (x != tree.scrollX) {
        tree.scrollX = x;
        repaint(tree);
    }
    return 0;
}

void clampHorizontal(TreeView& tree)
{
    int x = std::clamp(tree.scrollX, 0, (tree.style() & TVS_NOHSCROLL) != 0 ? 0 : furthest(tree));
    if (x == tree.scrollX) return;
    tree.scrollX = x;
    repaint(tree);
}

}  // namespace fw
