// The tree records as values: defaults, whole copies, and copies that run out of memory
// part-way (the framework's string allocation refused at the Nth buffer).
#include <gtest/gtest.h>

#include <memory>
#include <new>
#include <string>

#include "QZUserSettings/TreeCtrlEx.h"
#include "QZUserSettings/TreeRecords.h"
#include "fw/AllocationFailure.h"

namespace {

// Builds texts such as "sa0" or "sb1499" from a prefix and an index, so that every entry's texts
// differ.
CString text(const std::string& prefix, int n)
{
    return CString((prefix + std::to_string(n)).c_str());
}

HTREEITEM handle(int n)
{
    // A distinct non-null handle for every index of zero or more, 16 apart: handle(2) is 0x1020.
    return reinterpret_cast<HTREEITEM>(static_cast<std::uintptr_t>(0x1000 + n * 16));
}

// A stack whose every entry is distinct, its strings locked so that copies must allocate.
std::unique_ptr<TreeStack> filledStack(CTreeCtrlEx* tree, const char* prefix, bool lock)
{
    auto stack = std::make_unique<TreeStack>();
    // A depth of 3 while all kCapacity entries are filled, so copies are checked past the depth as
    // well.
    stack->m_nDepth = 3;
    for (int i = 0; i < TreeStack::kCapacity; ++i) {
        QZ_TREESTACK& entry = stack->m_Stack[i];
        entry.m_TreeCursor = CTreeCursor(handle(i), tree);
        entry.m_strText1 = text(std::string(prefix) + "a", i);
        entry.m_strText2 = text(std::string(prefix) + "b", i);
        entry.m_nNumber = i * 7;
        if (lock) {
            entry.m_strText1.LockBuffer();
            entry.m_strText2.LockBuffer();
        }
    }
    return stack;
}

bool sameEntry(const QZ_TREESTACK& a, const QZ_TREESTACK& b)
{
    return static_cast<HTREEITEM>(a.m_TreeCursor) == static_cast<HTREEITEM>(b.m_TreeCursor) &&
           a.m_TreeCursor.GetOwnerTree() == b.m_TreeCursor.GetOwnerTree() && a.m_strText1 == b.m_strText1 &&
           a.m_strText2 == b.m_strText2 && a.m_nNumber == b.m_nNumber;
}

// Turns the refusal off however a test ends.
struct RefusalOff {
    // A negative count turns refusal off, so a failed assertion cannot leave later tests with a
    // refusing allocator.
    ~RefusalOff() { QzFailStringAllocationAfter(-1); }
};

TEST(TreeRecordsTest, DefaultsAreEmpty)
{
    QZ_TREESTACK entry;
    EXPECT_EQ(static_cast<HTREEITEM>(entry.m_TreeCursor), nullptr);
    EXPECT_EQ(entry.m_TreeCursor.GetOwnerTree(), nullptr);
    EXPECT_TRUE(entry.m_strText1.IsEmpty());
    EXPECT_TRUE(entry.m_strText2.IsEmpty());
    CTreeXData data;
    EXPECT_TRUE(data.m_strText1.IsEmpty() && data.m_strText6.IsEmpty());
    CTreeCompareItem compare;
    EXPECT_TRUE(compare.m_strText3.IsEmpty());
}

TEST(TreeRecordsTest, AStackCopyEqualsItsSourceAtEveryIndexAboveTheDepthToo)
{
    CTreeCtrlEx tree;
    auto source = filledStack(&tree, "s", false);
    auto copy = std::make_unique<TreeStack>(*source);
    EXPECT_EQ(copy->m_nDepth, 3);
    for (int i = 0; i < TreeStack::kCapacity; ++i) ASSERT_TRUE(sameEntry(copy->m_Stack[i], source->m_Stack[i])) << i;
    // Index 1499 lies far above the depth; appending to the copy there must leave the source's
    // text as filledStack made it.
    copy->m_Stack[1499].m_strText1 += "!";
    EXPECT_EQ(source->m_Stack[1499].m_strText1, text("sa", 1499));
    auto assigned = std::make_unique<TreeStack>();
    *assigned = *source;
    for (int i = 0; i < TreeStack::kCapacity; ++i) ASSERT_TRUE(sameEntry(assigned->m_Stack[i], source->m_Stack[i]));
}

TEST(TreeRecordsTest, SelfAssignmentKeepsEveryMember)
{
    CTreeXData data;
    data.m_strText1 = "1";
    data.m_strText2 = "2";
    data.m_strText3 = "3";
    data.m_strText4 = "4";
    data.m_nNumber = 5;
    data.m_strText5 = "6";
    data.m_strText6 = "7";
    CTreeXData& same = data;
    // Assigning through a reference makes source and target one object; every member must keep its
    // value.
    data = same;
    EXPECT_STREQ(data.m_strText1, "1");
    EXPECT_STREQ(data.m_strText4, "4");
    EXPECT_EQ(data.m_nNumber, 5);
    EXPECT_STREQ(data.m_strText6, "7");
}

CTreeXData lockedXData(const char* prefix)
{
    CTreeXData data;
    CString* texts[] = {&data.m_strText1, &data.m_strText2, &data.m_strText3,
                        &data.m_strText4, &data.m_strText5, &data.m_strText6};
    for (int i = 0; i < 6; ++i) *texts[i] = text(prefix, i + 1);
    // The number is the prefix's first character, so 's' or 't' shows which object it came from.
    data.m_nNumber = prefix[0];
    return data;
}

void lockAll(CTreeXData& data)
{
    for (CString* s :
         {&data.m_strText1, &data.m_strText2, &data.m_strText3, &data.m_strText4, &data.m_strText5, &data.m_strText6})
        s->LockBuffer();
}

TEST(TreeRecordsTest, AConstructionThatRunsOutOfMemoryReleasesWhatItBuilt)
{
    RefusalOff off;
    CTreeXData source = lockedXData("s");
    // With its texts locked, copying each of the six texts allocates once, so each failing value
    // from 0 to 5 makes a different text fail.
    lockAll(source);
    long live = QzLiveStringBuffers();
    for (int failing = 0; failing < 6; ++failing) {
        QzFailStringAllocationAfter(failing);
        EXPECT_THROW(CTreeXData{source}, std::bad_alloc) << failing;
        // The live buffer count must return to its value before the copy, so the texts built
        // before the failure were freed.
        EXPECT_EQ(QzLiveStringBuffers(), live) << failing;
    }
}

TEST(TreeRecordsTest, AnAssignmentThatRunsOutOfMemoryStopsAtTheFailingMember)
{
    RefusalOff off;
    CTreeXData source = lockedXData("s");
    lockAll(source);
    CTreeXData target = lockedXData("t");
    QzFailStringAllocationAfter(4);  // the fifth text fails
    EXPECT_THROW(target = source, std::bad_alloc);
    // Texts 1 to 4 come from the source and texts 5 and 6 stay the target's: members are assigned
    // in order up to the failing one, and none is rolled back.
    EXPECT_STREQ(target.m_strText1, "s1");
    EXPECT_STREQ(target.m_strText4, "s4");
    EXPECT_EQ(target.m_nNumber, 's');  // before the failing text: assigned
    EXPECT_STREQ(target.m_strText5, "t5");
    EXPECT_STREQ(target.m_strText6, "t6");
}

TEST(TreeRecordsTest, AStackCopyThatRunsOutOfMemoryReleasesTheEntriesItBuilt)
{
    RefusalOff off;
    CTreeCtrlEx tree;
    auto source = filledStack(&tree, "s", true);
    long live = QzLiveStringBuffers();
    // Each entry copies two locked texts, entry i using allocations 2i and 2i+1 counted from zero;
    // letting 1401 succeed makes the refusal fall half-way through an entry.
    QzFailStringAllocationAfter(2 * 700 + 1);  // entry 700's second text
    EXPECT_THROW(std::make_unique<TreeStack>(*source), std::bad_alloc);
    // Every buffer made for entries 0 to 699 and for entry 700's first text must be released
    // again.
    EXPECT_EQ(QzLiveStringBuffers(), live);
}

TEST(TreeRecordsTest, AStackAssignmentThatRunsOutOfMemoryLeavesTheLaterEntries)
{
    RefusalOff off;
    CTreeCtrlEx tree;
    auto source = filledStack(&tree, "s", true);
    // The target has no owner tree, so an entry that received the source's cursor is told apart by
    // its owner.
    auto target = filledStack(nullptr, "t", false);
    // A copy of the target from before the failing assignment, to compare the entries that
    // assignment must leave.
    auto before = std::make_unique<TreeStack>(*target);
    // A depth differing from the target's 3 shows that the depth is assigned before the entries
    // fail.
    source->m_nDepth = 9;
    // With 1400 allocations allowed, entries 0 to 699 are copied in full.
    QzFailStringAllocationAfter(2 * 700);  // entry 700's first text
    EXPECT_THROW(*target = *source, std::bad_alloc);
    EXPECT_EQ(target->m_nDepth, 9);
    for (int i = 0; i < 700; ++i) ASSERT_TRUE(sameEntry(target->m_Stack[i], source->m_Stack[i])) << i;
    // Entry 700 got its cursor before its first text failed; its texts and number stay.
    EXPECT_EQ(target->m_Stack[700].m_TreeCursor.GetOwnerTree(), &tree);
    EXPECT_EQ(target->m_Stack[700].m_strText1, before->m_Stack[700].m_strText1);
    EXPECT_EQ(target->m_Stack[700].m_nNumber, before->m_Stack[700].m_nNumber);
    // Entries after 700 are never reached and keep all of the target's old values.
    for (int i = 701; i < TreeStack::kCapacity; ++i) ASSERT_TRUE(sameEntry(target->m_Stack[i], before->m_Stack[i]));
}

}  // namespace
