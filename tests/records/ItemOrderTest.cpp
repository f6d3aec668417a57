/*
 * Checks the comparison functions of CProductStructItem: CompByItemNo must give the clamped
 * difference of item numbers, CompByUpCode must look at the upper-level code alone, and the three
 * code orders must agree on equal codes. Over 200 generated codes, fixed by seed so that a failure
 * repeats, DownCompByCode must be the exact negation of CompByCode, and sorting must reach one
 * sequence from any starting order.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <random>
#include <vector>

#include "CodeNumberModel.h"
#include "ItemOrderTestSupport.h"

namespace {

TEST(CompByItemNo, GivesTheDifferenceWithItsSignBeyondAnInt)
{
    // Each expected value is the true difference first minus second, clamped to [-INT_MAX,
    // INT_MAX]: INT_MIN minus INT_MAX is -4294967295, which becomes -INT_MAX, and INT_MIN minus 0
    // is INT_MIN, which also becomes -INT_MAX, so a result can always be negated.
    struct Case {
        int first;
        int second;
        int expected;
    };
    const Case cases[] = {
        {5, 3, 2},
        {3, 5, -2},
        {-7, -7, 0},
        {INT_MIN, INT_MAX, -INT_MAX},
        {INT_MAX, INT_MIN, INT_MAX},
        {INT_MAX, -1, INT_MAX},
        {-2, INT_MAX, -INT_MAX},
        {INT_MIN, 0, -INT_MAX},
        {0, INT_MIN, INT_MAX},
        {INT_MIN, -1, -INT_MAX},
        {INT_MIN + 1, 0, -INT_MAX},
    };
    for (const Case& c : cases) {
        CProductStructItem a;
        CProductStructItem b;
        a.m_nItemNo = c.first;
        b.m_nItemNo = c.second;
        EXPECT_EQ(CProductStructItem::CompByItemNo(&a, &b), c.expected) << c.first << " - " << c.second;
    }
}

TEST(CompByUpCode, OrdersByTheUpperLevelCodeOnly)
{
    CProductStructItem a;
    CProductStructItem b;
    // The codes order Z after A, against the up codes, so a result taken from m_strCode would fail
    // the first check; "A-10" before "A-9" fits a comparison of text, where '1' comes before '9'.
    a.m_strUpCode = "A-10";
    a.m_strCode = "Z";
    b.m_strUpCode = "A-9";
    b.m_strCode = "A";
    EXPECT_LT(CProductStructItem::CompByUpCode(&a, &b), 0);
    EXPECT_GT(CProductStructItem::CompByUpCode(&b, &a), 0);
    b.m_strUpCode = "A-10";
    EXPECT_EQ(CProductStructItem::CompByUpCode(&a, &b), 0);
}

class CodeOrders : public ::testing::Test {
protected:
    std::vector<CProductStructItem> items()
    {
        // A fixed seed gives every call the same 200 items.
        std::mt19937 random(7);
        std::vector<CProductStructItem> result;
        for (const CString& code : GenerateQuirkyCodes(random, 200)) result.push_back(ItemWithCode(code));
        return result;
    }
};

TEST_F(CodeOrders, EqualCodesCompareEqualUnderEveryCodeOrder)
{
    for (const CProductStructItem& item : items()) {
        CProductStructItem copy = ItemWithCode(CString(item.m_strCode.c_str()));
        EXPECT_EQ(CProductStructItem::CompByCode(&item, &copy), 0);
        EXPECT_EQ(CProductStructItem::DownCompByCode(&item, &copy), 0);
        EXPECT_EQ(CProductStructItem::CompByCodeNum(&item, &copy), 0);
    }
}

TEST_F(CodeOrders, DownCompByCodeIsTheExactNegationOfCompByCode)
{
    std::vector<CProductStructItem> all = items();
    for (const CProductStructItem& a : all) {
        for (const CProductStructItem& b : all) {
            // The whole int is checked, not just its sign, both for the descending order and for
            // swapped arguments.
            int up = CProductStructItem::CompByCode(&a, &b);
            ASSERT_EQ(CProductStructItem::DownCompByCode(&a, &b), -up);
            ASSERT_EQ(CProductStructItem::CompByCode(&b, &a), -up);
        }
    }
}

TEST_F(CodeOrders, ShuffledItemsSortByCodeIntoOneSequence)
{
    std::vector<CProductStructItem> all = items();
    auto less = [](const CProductStructItem& a, const CProductStructItem& b) {
        return CProductStructItem::CompByCode(&a, &b) < 0;
    };
    auto greater = [](const CProductStructItem& a, const CProductStructItem& b) {
        return CProductStructItem::DownCompByCode(&a, &b) < 0;
    };
    std::vector<CProductStructItem> up = all;
    std::sort(up.begin(), up.end(), less);
    std::vector<CProductStructItem> down = all;
    std::sort(down.begin(), down.end(), greater);
    std::mt19937 random(11);
    std::shuffle(all.begin(), all.end(), random);
    std::sort(all.begin(), all.end(), less);
    // Matching codes by text at each index holds only while CompByCode gives zero for no two
    // different codes among these items; the descending sort, read from its end, must give the
    // same sequence.
    for (size_t i = 0; i < all.size(); ++i) {
        ASSERT_EQ(all[i].m_strCode, up[i].m_strCode) << i;
        ASSERT_EQ(down[all.size() - 1 - i].m_strCode, up[i].m_strCode) << i;
    }
}

}  // namespace
