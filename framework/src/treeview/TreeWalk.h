// Walking the items in display order: an item, then its children when it is expanded, then
// its next sibling. Each step looks only at neighbours, so a walk over n items costs O(n).
#pragma once

#include "TreeItem.h"

namespace fw {

// The item shown after `item`; null after the last one.
TreeItem* nextShown(const TreeItem& item);
// The item shown before `item`; null before the first one.
TreeItem* previousShown(const TreeItem& item);
// The last item shown under `root`; null when there is none.
TreeItem* lastShown(const TreeItem& root);

}  // namespace fw
