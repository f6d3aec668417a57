// A product structure as a tree: each item under the item its upper code names, children
// in the order of one of CProductStructItem's orderings, names in GBK.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "StructureFile.h"
#include "fw/CString.h"

namespace qztree {

struct StructureItem {
    StructureLine line;
    CString gbkCode;
    CString gbkName;
    std::vector<int> children;  // indexes into the structure's items, in order
};

struct ProductStructure {
    std::vector<StructureItem> items;
    std::vector<int> tops;  // the top items, in order
};

// The orderings of children: by code read as numbers, by code as text, by item number.
enum class ChildOrder { CodeNum, Code, ItemNo };

// Builds the tree. Throws StructureError naming the line for a code used twice, a parent
// code that no item has, an item that is its own ancestor (a cycle), or a name or code
// that GBK cannot hold. `name` stands for the file in messages.
ProductStructure BuildStructure(const std::vector<StructureLine>& lines, ChildOrder order, const std::string& name);

// Calls `visit(index, level)` for each item in the order a tree shows them: each top item
// (level 0) followed by its children's subtrees in order. With `depth` 0 every item is
// visited, else only those of the levels above `depth`. The walk keeps its own list of
// pending items, so however deep the structure nests it takes no more stack.
void VisitInOrder(const ProductStructure& structure, int depth, const std::function<void(int index, int level)>& visit);

}  // namespace qztree
