/*
 * Checks CProductTreeItem and CPartFlowItem as values: empty texts after default construction,
 * copies that share string buffers until one side writes, assignment and self-assignment that
 * replace or keep every member, and a double member that copying keeps bit for bit. Arrays of
 * member pointers let one loop visit every text and number field, so a field left out of those
 * arrays goes unchecked.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

#include "QZUserSettings/PartFlowItem.h"
#include "QZUserSettings/ProductTreeItem.h"

namespace {

using TreeText = CString CProductTreeItem::*;
using TreeNumber = int CProductTreeItem::*;
using FlowText = CString CPartFlowItem::*;

const TreeText kTreeTexts[] = {
    &CProductTreeItem::m_strText1,  &CProductTreeItem::m_strText2,  &CProductTreeItem::m_strText3,
    &CProductTreeItem::m_strText4,  &CProductTreeItem::m_strText5,  &CProductTreeItem::m_strText6,
    &CProductTreeItem::m_strText7,  &CProductTreeItem::m_strText8,  &CProductTreeItem::m_strText9,
    &CProductTreeItem::m_strText10, &CProductTreeItem::m_strText11,
};
const TreeNumber kTreeNumbers[] = {
    &CProductTreeItem::m_nNumber1, &CProductTreeItem::m_nNumber2, &CProductTreeItem::m_nNumber3,
    &CProductTreeItem::m_nNumber4, &CProductTreeItem::m_nNumber5,
};
const FlowText kFlowTexts[] = {&CPartFlowItem::m_strText1, &CPartFlowItem::m_strText2, &CPartFlowItem::m_strText3};

std::uint64_t bitsOf(double value)
{
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// A wide number whose bits a conversion through another type would change: a NaN with a
// payload.
double payloadNaN()
{
    std::uint64_t bits = 0x7FF8'0000'DEAD'BEEFull;
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

class Records : public ::testing::Test {
protected:
    // A product tree item with a distinct value in every member; `tag` sets them apart.
    static CProductTreeItem filledTreeItem(const std::string& tag)
    {
        CProductTreeItem item;
        // n runs on from the texts into the numbers: for tag "a" the texts end in 1 to 11 and the
        // numbers are 12 to 16 times 2, that is 24, 26, 28, 30 and 32.
        int n = 0;
        for (TreeText text : kTreeTexts)
            item.*text = CString((tag + "\xB2\xBF\xBC\xFE" + std::to_string(++n)).c_str());  // 部件 (part)
        for (TreeNumber number : kTreeNumbers) item.*number = ++n * (tag.size() + 1);
        item.m_dWideNumber = payloadNaN();
        return item;
    }

    static void expectSameTreeItem(const CProductTreeItem& a, const CProductTreeItem& b)
    {
        for (TreeText text : kTreeTexts) EXPECT_EQ(a.*text, b.*text);
        for (TreeNumber number : kTreeNumbers) EXPECT_EQ(a.*number, b.*number);
        EXPECT_EQ(bitsOf(a.m_dWideNumber), bitsOf(b.m_dWideNumber));
    }
};

TEST_F(Records, DefaultConstructionGivesEmptyTexts)
{
    CProductTreeItem tree;
    for (TreeText text : kTreeTexts) EXPECT_TRUE((tree.*text).IsEmpty());
    CPartFlowItem flow;
    for (FlowText text : kFlowTexts) EXPECT_TRUE((flow.*text).IsEmpty());
}

TEST_F(Records, TreeItemCopySharesStringsUntilWritten)
{
    const CProductTreeItem source = filledTreeItem("a");
    CProductTreeItem copy(source);
    expectSameTreeItem(copy, source);
    // Equal c_str pointers show that the copy shares each source buffer instead of holding its
    // own.
    for (TreeText text : kTreeTexts) EXPECT_EQ((copy.*text).c_str(), (source.*text).c_str());

    // Both an append and a single-character write must give the copy its own buffer; the source,
    // checked against a freshly filled item, must stay as it was.
    copy.m_strText5 += "x";
    copy.m_strText11.SetAt(0, 'Z');
    EXPECT_EQ(source.m_strText5, filledTreeItem("a").m_strText5);
    EXPECT_EQ(source.m_strText11, filledTreeItem("a").m_strText11);
    EXPECT_NE(copy.m_strText5, source.m_strText5);
    EXPECT_NE(copy.m_strText11, source.m_strText11);
}

TEST_F(Records, TreeItemCopyKeepsTheWideNumberBitForBit)
{
    CProductTreeItem source = filledTreeItem("a");
    // Each value is checked after copy construction and after assignment into a default item, by
    // its bits, since -0.0 and NaN escape ==.
    for (double wide : {payloadNaN(), -0.0, std::numeric_limits<double>::denorm_min()}) {
        source.m_dWideNumber = wide;
        CProductTreeItem copy(source);
        CProductTreeItem assigned;
        assigned = source;
        EXPECT_EQ(bitsOf(copy.m_dWideNumber), bitsOf(wide));
        EXPECT_EQ(bitsOf(assigned.m_dWideNumber), bitsOf(wide));
    }
}

TEST_F(Records, TreeItemAssignmentReplacesEveryMember)
{
    const CProductTreeItem source = filledTreeItem("source");
    CProductTreeItem target = filledTreeItem("target");
    CProductTreeItem& result = (target = source);
    EXPECT_EQ(&result, &target);
    expectSameTreeItem(target, source);

    // Writing the target after the assignment must leave the source as it was.
    target.m_strText1 = "changed";
    EXPECT_EQ(source.m_strText1, filledTreeItem("source").m_strText1);
}

TEST_F(Records, TreeItemSelfAssignmentLeavesItUnchanged)
{
    CProductTreeItem item = filledTreeItem("self");
    CProductTreeItem& alias = item;
    // Assigning through a reference makes source and target the same object; the item must still
    // equal a freshly filled one.
    item = alias;
    expectSameTreeItem(item, filledTreeItem("self"));
}

TEST_F(Records, PartFlowItemCopiesAssignsAndSelfAssigns)
{
    CPartFlowItem source;
    source.m_strText1 = "\xB9\xA4\xD0\xF2";  // 工序 (operation)
    source.m_strText2 = "10";
    source.m_strText3 = "\xBC\xD3\xB9\xA4";  // 加工 (machining)

    CPartFlowItem copy(source);
    CPartFlowItem assigned;
    // A non-empty text before the assignment shows that assignment replaces old content.
    assigned.m_strText2 = "old";
    EXPECT_EQ(&(assigned = source), &assigned);
    for (FlowText text : kFlowTexts) {
        EXPECT_EQ(copy.*text, source.*text);
        // Like the tree item's, the copied flow texts share the source's buffers.
        EXPECT_EQ((copy.*text).c_str(), (source.*text).c_str());
        EXPECT_EQ(assigned.*text, source.*text);
    }

    copy.m_strText2 = "20";
    EXPECT_EQ(source.m_strText2, "10");

    CPartFlowItem& alias = assigned;
    assigned = alias;
    for (FlowText text : kFlowTexts) EXPECT_EQ(assigned.*text, source.*text);
}

}  // namespace
