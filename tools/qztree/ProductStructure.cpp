#include "ProductStructure.h"

#include <map>

#include "fw/Gbk.h"
#include "QZUserSettings/ProductStructItem.h"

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
        default:
            return &CProductStructItem::CompByCodeNum;
    }
}

CProductStructItem sortKey(const StructureItem& item)
{
    CProductStructItem key;
    key.m_strCode = item.gbkCode;
    key.m_nItemNo = item.line.itemNo;
    return key;
}

// Orders the indexes by insertion: each goes after the last one that does not sort after
// it, so items that sort together keep their file order, and an ordering that is not a
// strict weak order (codes with leading zeros) still gives one definite result.
void orderChildren(std::vector<int>& children, const std::vector<StructureItem>& items, Comparison compare)
{
    std::vector<int> ordered;
    std::vector<CProductStructItem> keys;
    for (int child : children) {
        CProductStructItem key = sortKey(items[static_cast<std::size_t>(child)]);
        std::size_t at = ordered.size();
        while (at > 0 && compare(&keys[at - 1], &key) > 0) --at;
        ordered.insert(ordered.begin() + static_cast<long>(at), child);
        keys.insert(keys.begin() + static_cast<long>(at), key);
    }
    children = std::move(ordered);
}

// Marks every item reachable from the tops; the rest lie on or under a cycle.
void markReachable(const ProductStructure& structure, int index, std::vector<bool>& reached)
{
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
        if (!byCode.emplace(line.code, static_cast<int>(structure.items.size())).second)
            fail(name, line.lineNumber, "code '" + line.code + "' is used by an earlier line");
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
    checkNoCycle(structure, name);
    Comparison compare = comparisonFor(order);
    orderChildren(structure.tops, structure.items, compare);
    for (StructureItem& item : structure.items) orderChildren(item.children, structure.items, compare);
    return structure;
}
