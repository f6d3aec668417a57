#include "QZUserSettings/TreeRecords.h"

// Every member in declaration order: the language's own member-wise copy gives the release
// in reverse order on a failed construction and keeps the untouched rest on a failed assignment.

QZ_TREESTACK::QZ_TREESTACK() = default;
QZ_TREESTACK::QZ_TREESTACK(const QZ_TREESTACK& other) = default;
QZ_TREESTACK& QZ_TREESTACK::operator=(const QZ_TREESTACK& other) = default;
QZ_TREESTACK::~QZ_TREESTACK() = default;

TreeStack::TreeStack() = default;
TreeStack::TreeStack(const TreeStack& other) = default;
TreeStack& TreeStack::operator=(const TreeStack& other) = default;
TreeStack::~TreeStack() = default;

CTreeCompareItem::CTreeCompareItem() = default;
CTreeCompareItem::CTreeCompareItem(const CTreeCompareItem& other) = default;
CTreeCompareItem& CTreeCompareItem::operator=(const CTreeCompareItem& other) = default;
CTreeCompareItem::~CTreeCompareItem() = default;

CTreeXData::CTreeXData() = default;
CTreeXData::CTreeXData(const CTreeXData& other) = default;
CTreeXData& CTreeXData::operator=(const CTreeXData& other) = default;
CTreeXData::~CTreeXData() = default;
