/*
 * Defaulted special members: every construction, copy, assignment and destruction is the
 * compiler's member-wise version.
 */
#include "QZUserSettings/ProductTreeItem.h"

CProductTreeItem::CProductTreeItem() = default;

CProductTreeItem::CProductTreeItem(const CProductTreeItem& other) = default;

CProductTreeItem& CProductTreeItem::operator=(const CProductTreeItem& other) = default;

CProductTreeItem::~CProductTreeItem() = default;
