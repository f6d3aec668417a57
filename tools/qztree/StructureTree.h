// A product structure put into an extended tree control, as render paints it and view shows it.
#pragma once

#include <string>
#include <vector>

#include "ProductStructure.h"
#include "QZUserSettings/TreeCtrlEx.h"

namespace qztree {

// Inserts every item under its parent in the structure's order, each with its code and
// name, its colour and bold (top items in a larger font), then expands the items of the
// levels above `depth` (0: every level). Answers each structure item's tree item, by index.
std::vector<HTREEITEM> FillTree(CTreeCtrlEx& tree, const ProductStructure& structure, int depth);

// Selects the item with that code (UTF-8), expanding its ancestors. Throws
// std::runtime_error naming the code and `name` (the file) when no item has it.
void SelectByCode(CTreeCtrlEx& tree, const ProductStructure& structure, const std::vector<HTREEITEM>& items,
                  const std::string& code, const std::string& name);

}  // namespace qztree
