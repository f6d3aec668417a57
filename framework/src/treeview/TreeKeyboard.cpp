// The keys as the control answers them: moving the caret, expanding and collapsing, check
// boxes, label editing, Enter, and the search for an item by the first letters of its text.
#include <algorithm>
#include <cctype>
#include <chrono>
#include <string>
#include <vector>

#include "TreeView.h"
#include "TreeWalk.h"

namespace fw {

namespace {

// Letters typed within this time of each other make one search; a later one starts anew.
constexpr unsigned long long kSearchPauseMs = 1000;

unsigned long long nowMs()
{
    using namespace std::chrono;
    return static_cast<unsigned long long>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

void moveCaret(TreeView& tree, TreeItem* to)
{
    if (to != nullptr) changeCaret(tree, to, TVC_BYKEYBOARD);
}

// The shown item `rows` rows from the caret, stopping at the first or last one.
TreeItem* rowsAway(TreeView& tree, int rows)
{
    const std::vector<TreeItem*>& shown = visibleRows(tree);
    if (shown.empty()) return nullptr;
    long at = (tree.caret != nullptr && tree.caret->row >= 0 ? tree.caret->row : 0) + static_cast<long>(rows);
    at = std::clamp(at, 0L, static_cast<long>(shown.size()) - 1);
    return shown[static_cast<std::size_t>(at)];
}

int page(TreeView& tree)
{
    return std::max(1, fullyVisibleCount(tree) - 1);
}

// Right: a collapsed parent expands; an expanded one hands the caret to its first child.
void right(TreeView& tree, TreeItem& caret)
{
    if (!itemHasChildren(tree, caret)) return;
    if (!caret.expanded())
        expandByUser(tree, caret, TVE_EXPAND);
    else
        moveCaret(tree, caret.firstChild);
}

// Left: an expanded item collapses; any other hands the caret to its parent.
void left(TreeView& tree, TreeItem& caret)
{
    if (caret.expanded())
        expandByUser(tree, caret, TVE_COLLAPSE);
    else if (!caret.parent->isRoot())
        moveCaret(tree, caret.parent);
}

// Numpad *: the caret's item and every item under it expand.
void expandAll(TreeView& tree, TreeItem& item)
{
    if (!expandByUser(tree, item, TVE_EXPAND)) return;
    for (TreeItem* child = item.firstChild; child != nullptr; child = child->next) expandAll(tree, *child);
}

bool startsWith(const std::string& text, const std::string& prefix)
{
    if (text.size() < prefix.size()) return false;
    for (std::size_t at = 0; at < prefix.size(); ++at) {
        auto a = static_cast<unsigned char>(text[at]);
        auto b = static_cast<unsigned char>(prefix[at]);
        if (a < 0x80 && b < 0x80 ? std::tolower(a) != std::tolower(b) : a != b) return false;
    }
    return true;
}

// The next shown item after `from` (wrapping round, `from` itself last) whose text starts
// with `prefix`; null when none does.
TreeItem* findShown(TreeView& tree, TreeItem* from, const std::string& prefix)
{
    const std::vector<TreeItem*>& shown = visibleRows(tree);
    std::size_t start = from != nullptr && from->row >= 0 ? static_cast<std::size_t>(from->row) + 1 : 0;
    for (std::size_t step = 0; step < shown.size(); ++step) {
        TreeItem* item = shown[(start + step) % shown.size()];
        if (startsWith(itemText(tree, *item), prefix)) return item;
    }
    return nullptr;
}

// The same letter typed again steps to the next item starting with it; other letters
// narrow the search from the caret's item on.
void search(TreeView& tree, unsigned char character)
{
    unsigned long long now = nowMs();
    if (now - tree.searchTime > kSearchPauseMs) tree.search.clear();
    tree.searchTime = now;
    tree.search.push_back(static_cast<char>(character));
    bool repeated = tree.search.find_first_not_of(tree.search[0]) == std::string::npos;
    std::string prefix = repeated ? tree.search.substr(0, 1) : tree.search;
    TreeItem* from = tree.caret;
    if (!repeated && from != nullptr) from = shownBeside(tree, *from, -1);
    moveCaret(tree, findShown(tree, from, prefix));
}

// The keys that move the caret or change the caret's item; false for other keys.
bool caretKey(TreeView& tree, UINT virtualKey)
{
    TreeItem* caret = tree.caret;
    switch (virtualKey) {
        case VK_UP:
            moveCaret(tree, rowsAway(tree, -1));
            return true;
        case VK_DOWN:
            moveCaret(tree, caret != nullptr ? rowsAway(tree, 1) : rowsAway(tree, 0));
            return true;
        case VK_HOME:
            moveCaret(tree, tree.model.root().firstChild);
            return true;
        case VK_END:
            moveCaret(tree, lastShown(tree.model.root()));
            return true;
        case VK_PRIOR:
            moveCaret(tree, rowsAway(tree, -page(tree)));
            return true;
        case VK_NEXT:
            moveCaret(tree, rowsAway(tree, page(tree)));
            return true;
    }
    if (caret == nullptr) return false;
    switch (virtualKey) {
        case VK_RIGHT:
            right(tree, *caret);
            return true;
        case VK_LEFT:
            left(tree, *caret);
            return true;
        case VK_BACK:
            if (!caret->parent->isRoot()) moveCaret(tree, caret->parent);
            return true;
        case VK_ADD:
            expandByUser(tree, *caret, TVE_EXPAND);
            return true;
        case VK_SUBTRACT:
            expandByUser(tree, *caret, TVE_COLLAPSE);
            return true;
        case VK_MULTIPLY:
            expandAll(tree, *caret);
            return true;
    }
    return false;
}

}  // namespace

LRESULT keyDown(TreeView& tree, UINT virtualKey, LPARAM keyData)
{
    NMTVKEYDOWN key{};
    key.wVKey = static_cast<WORD>(virtualKey);
    bool parentTook = notifyParent(tree, TVN_KEYDOWN, key.hdr) != 0;
    bool moved = caretKey(tree, virtualKey);
    // A key that moves the caret also ends the search typed before it.
    if (moved) tree.search.clear();
    tree.keyTaken = parentTook || moved;
    tree.takenKey = keyData;
    if (moved) return 0;
    if (virtualKey == VK_RETURN) {
        NMHDR header{};
        notifyParent(tree, NM_RETURN, header);
    } else if (virtualKey == VK_SPACE && (tree.style() & TVS_CHECKBOXES) != 0 && tree.caret != nullptr) {
        toggleCheck(tree, *tree.caret);
    } else if (virtualKey == VK_F2 && (tree.style() & TVS_EDITLABELS) != 0 && tree.caret != nullptr) {
        editLabel(tree, tree.caret->handle);
    }
    return 0;
}

LRESULT typedCharacter(TreeView& tree, unsigned char character, LPARAM keyData)
{
    bool skip = tree.keyTaken && tree.takenKey == keyData;
    tree.keyTaken = false;
    // Control characters and a space that ticks a check box are no search.
    bool spaceTicks = character == ' ' && (tree.style() & TVS_CHECKBOXES) != 0;
    if (skip || character < ' ' || character == 0x7F || spaceTicks) return 0;
    search(tree, character);
    return 0;
}

}  // namespace fw
