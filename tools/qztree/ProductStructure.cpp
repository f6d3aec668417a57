/*
 * Turns the parsed lines into a tree held as index vectors. BuildStructure first records each
 * line's code and its GBK code and name, then links each item into its parent's children or into
 * the tops, so a parent may stand after its child in the file. It then rejects cycles, and last
 * sorts the tops and each list of children with a stable merge sort over CProductStructItem's
 * comparison functions. VisitInOrder walks the finished tree depth first on its own stack. Every
 * error is a StructureError that starts with the file's name and line, as "tree.csv:7: ...".
 */
#include "ProductStructure.h"

#include <algorithm>
#include <map>
#include <numeric>

#include "QZUserSettings/ProductStructItem.h"
#include "fw/Gbk.h"

namespace qztree {

namespace {

[[noreturn]] void fail(const std::string& name, int line, const std::string& what)
{
    throw StructureError(name + ":" + std::to_string(line) + ": " + what);
}

CString toGbk(const std::string& text, const std::string& what, const std::string& name, int line)
{
    CString gbk;
    if (!Utf8ToGbk(text, gbk)) fail(name, line, what + " '" + text + "' holds characters that GBK cannot hold");
    return gbk;
}

using Comparison = int (*)(const CProductStructItem*, const CProductStructItem*);

Comparison comparisonFor(ChildOrder order)
{
    switch (order) {
        case ChildOrder::Code:
            return &CProductStructItem::CompByCode;
        case ChildOrder::ItemNo:
            return &CProductStructItem::CompByItemNo;
        // CodeNum and any other value fall back to comparing codes as numbers.
        default:
            return &CProductStructItem::CompByCodeNum;
    }
}

CProductStructItem sortKey(const StructureItem& item)
{
    // A key carries only the two fields set from the item, its GBK code and its item number.
    CProductStructItem key;
    key.m_strCode = item.gbkCode;
    key.m_nItemNo = item.line.itemNo;
    return key;
}

// One pass of a bottom-up merge sort: runs of `width` in `from` merged in pairs into `to`.
// The right-hand item goes first only when the left-hand one sorts after it.
void mergeRuns(const std::vector<std::size_t>& from, std::vector<std::size_t>& to, std::size_t width,
               const std::vector<CProductStructItem>& keys, Comparison compare)
{
    std::size_t count = from.size();
    // With 5 items and width 2, [0,2) and [2,4) are merged; at low 4, middle and high both clamp
    // to 5, so the lone run [4,5) is copied unchanged.
    for (std::size_t low = 0; low < count; low += 2 * width) {
        std::size_t middle = std::min(low + width, count);
        std::size_t high = std::min(low + 2 * width, count);
        std::size_t left = low;
        std::size_t right = middle;
        std::size_t out = low;
        // A tie (compare gives 0) takes the left item, which keeps the sort stable.
        while (left < middle && right < high)
            to[out++] = compare(&keys[from[left]], &keys[from[right]]) > 0 ? from[right++] : from[left++];
        while (left < middle) to[out++] = from[left++];
        while (right < high) to[out++] = from[right++];
    }
}

// Orders the indexes by a stable merge sort: items that sort together keep their file
// order, and an ordering that is not a strict weak order (codes with leading zeros) still
// gives one definite result, in n log n comparisons whatever order the file has.
void orderChildren(std::vector<int>& children, const std::vector<StructureItem>& items, Comparison compare)
{
    std::vector<CProductStructItem> keys;
    keys.reserve(children.size());
    for (int child : children) keys.push_back(sortKey(items[static_cast<std::size_t>(child)]));
    std::vector<std::size_t> order(children.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::vector<std::size_t> merged(order.size());
    // Widths run 1, 2, 4 and so on, and the swap leaves the latest pass in `order`; with no child
    // or one child the loop never runs and the file order stays.
    for (std::size_t width = 1; width < order.size(); width *= 2) {
        mergeRuns(order, merged, width, keys, compare);
        order.swap(merged);
    }
    std::vector<int> ordered;
    ordered.reserve(order.size());
    // `order` holds positions in `children`, so each is mapped back to its item index.
    for (std::size_t at : order) ordered.push_back(children[at]);
    children = std::move(ordered);
}

// Marks every item reachable from the tops; the rest lie on or under a cycle.
void markReachable(const ProductStructure& structure, int index, std::vector<bool>& reached)
{
    // Each item has one parent at most, so a cycle cannot be entered from a top and this walk ends
    // without checking `reached`.
    std::vector<int> pending{index};
    while (!pending.empty()) {
        int at = pending.back();
        pending.pop_back();
        reached[static_cast<std::size_t>(at)] = true;
        for (int child : structure.items[static_cast<std::size_t>(at)].children) pending.push_back(child);
    }
}

void checkNoCycle(const ProductStructure& structure, const std::string& name)
{
    std::vector<bool> reached(structure.items.size(), false);
    for (int top : structure.tops) markReachable(structure, top, reached);
    // If A's parent is B and B's parent is A, neither is a top or under one, so both stay
    // unreached and the first of them in file order is reported.
    for (std::size_t i = 0; i < structure.items.size(); ++i) {
        const StructureLine& line = structure.items[i].line;
        if (!reached[i]) fail(name, line.lineNumber, "item '" + line.code + "' is its own ancestor (a cycle)");
    }
}

}  // namespace

ProductStructure BuildStructure(const std::vector<StructureLine>& lines, ChildOrder order, const std::string& name)
{
    ProductStructure structure;
    std::map<std::string, int> byCode;
    for (const StructureLine& line : lines) {
        // emplace fails on a repeated code; the index stored is where the item is about to be
        // pushed.
        if (!byCode.emplace(line.code, static_cast<int>(structure.items.size())).second)
            fail(name, line.lineNumber, "code '" + line.code + "' is used by an earlier line");
        // Children stay empty until every code is known, so a parent is found whatever line it is
        // on.
        structure.items.push_back({line,
                                   toGbk(line.code, "code", name, line.lineNumber),
                                   toGbk(line.name, "name", name, line.lineNumber),
                                   {}});
    }
    for (std::size_t i = 0; i < structure.items.size(); ++i) {
        const StructureLine& line = structure.items[i].line;
        if (line.upCode.empty()) {
            structure.tops.push_back(static_cast<int>(i));
            continue;
        }
        auto parent = byCode.find(line.upCode);
        if (parent == byCode.end())
            fail(name, line.lineNumber, "parent '" + line.upCode + "' of '" + line.code + "' is not in the file");
        structure.items[static_cast<std::size_t>(parent->second)].children.push_back(static_cast<int>(i));
    }
    // VisitInOrder starts only from the tops, so items on a cycle would otherwise drop silently
    // out of every view.
    checkNoCycle(structure, name);
    Comparison compare = comparisonFor(order);
    orderChildren(structure.tops, structure.items, compare);
    // Each list is sorted on its own: only siblings are ever compared.
    for (StructureItem& item : structure.items) orderChildren(item.children, structure.items, compare);
    return structure;
}

void VisitInOrder(const ProductStructure& structure, int depth, const std::function<void(int, int)>& visit)
{
    struct Pending {
        int index;
        int level;
    };
    std::vector<Pending> pending;
    // Tops are pushed in reverse so that the first top is popped first.
    for (auto top = structure.tops.rbegin(); top != structure.tops.rend(); ++top) pending.push_back({*top, 0});
    while (!pending.empty()) {
        Pending at = pending.back();
        pending.pop_back();
        visit(at.index, at.level);
        // With depth 2, a level 0 item pushes its children, but a level 1 item stops because 1 + 1
        // >= 2, so only levels 0 and 1 are visited.
        if (depth != 0 && at.level + 1 >= depth) continue;
        const std::vector<int>& children = structure.items[static_cast<std::size_t>(at.index)].children;
        // Children go on in reverse for the same reason, so the first child's subtree is visited
        // before its next sibling.
        for (auto child = children.rbegin(); child != children.rend(); ++child)
            pending.push_back({*child, at.level + 1});
    }
}

}  // namespace qztree
