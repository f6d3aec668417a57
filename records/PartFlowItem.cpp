/*
 * CPartFlowItem's construction, copying, assignment and destruction are all compiler-generated,
 * member by member.
 */
#include "QZUserSettings/PartFlowItem.h"

CPartFlowItem::CPartFlowItem() = default;

CPartFlowItem::CPartFlowItem(const CPartFlowItem& other) = default;

CPartFlowItem& CPartFlowItem::operator=(const CPartFlowItem& other) = default;

CPartFlowItem::~CPartFlowItem() = default;
