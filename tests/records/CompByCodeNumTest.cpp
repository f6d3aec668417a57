#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <random>
#include <vector>

#include "AllocationCount.h"
#include "CodeNumberModel.h"
#include "ItemOrderTestSupport.h"
#include "fw/TextCompare.h"

namespace {

int CompareCodes(const CString& first, const CString& second)
{
    CProductStructItem a = ItemWithCode(first);
    CProductStructItem b = ItemWithCode(second);
    return CProductStructItem::CompByCodeNum(&a, &b);
}

struct CodePair {
    const char* first;
    const char* second;
    int expected;
};

// Calculated from the rules: differences of numbers, of separator counts, the suffix rule.
const CodePair kRuleCases[] = {
    // second segments 3 and 10 read as numbers
    {"12-3", "12-10", -7},
    // separator counts 0 and 1
    {"9", "10-5", -1},
    // 2-1 is 2 with the suffix "-1"
    {"100", "2-1", 98},
    // equal segments, only second has a suffix
    {"12-3", "12-3-1", -1},
    {"12-3-1", "12-3", 1},
    // both suffixed: "-2" after "-1"
    {"12-3-2", "12-3-1", 1},
    {"12-3-1", "12-3-1", 0},
    // 5-1 is 5 with a suffix (count 0), 5-01 has count 1
    {"5-1", "5-01", -1},
    // 01 and 1 differ in text, not in value: 0 at once, whatever follows
    {"7-01-3", "7-1-4", 0},
    {"7-01-5", "7-1-4", 0},
    {"7-01-1", "7-1-2", 0},
    {"01-9", "1", 1},
    // trimming and cleaning give 12 and 3 for both
    {"1a2-3", " 12-3 ", 0},
    {" 12-3", "12-3", 0},
    {"\t12\xD6\xD0-3\r\n", "12-3", 0},  // 12中-3 between blanks
    // 12-3-3 has three segments and no suffix, so it follows both suffixed forms
    {"12-3-3", "12-3-1", 1},
    {"12-3-3", "12-3-2", 1},
    // a one-character code has no suffix
    {"1", "2", -1},
    // a doubled dash ends the splitting: 12 and -3, against 12 and 3
    {"12--3", "12-3", -6},
    {"12--3", "12-5", -8},
    {"12---3", "12-0", 0},
    {"12--3-4", "12--3-5", 0},
    // a trailing dash leaves an empty last segment, read as 0
    {"12-", "12-4", -4},
    // the suffix is cut before cleaning: "5--1" keeps "5-", so 5 and an empty segment
    {"5--1", "5-0", 0},
    {"5--1", "5-0-1", 0},
    {"5a-1", "5", 1},
    // trailing white space comes off before the suffix is looked for
    {"12-3-1 ", "12-3-2", -1},
    // codes that start alike: the suffix or a dash of one lies where the other goes on
    {"12-31", "12-3-1", 28},
    {"12-3-1", "12-3-12", -1},
    {"12-1", "12-13", -1},
    {"12-3-1", "12-3-1-5", -2},
};

TEST(CompByCodeNum, FollowsTheRules)
{
    for (const CodePair& c : kRuleCases) {
        EXPECT_EQ(CompareCodes(c.first, c.second), c.expected) << '"' << c.first << "\" vs \"" << c.second << '"';
    }
}

TEST(CompByCodeNum, FallsBackToStoredCodesUnlessBothAreNumericLed)
{
    // " 5" is compared as stored, blank and all; "\xB0\xA1-1" is 啊-1.
    const std::pair<const char*, const char*> pairs[] = {
        {"A-1", "1"}, {"", "1"}, {"  ", "1"}, {"-1", "1"}, {"x12-3", "12-3"}, {" 5", "!"}, {"\xB0\xA1-1", "1-1"},
    };
    for (auto [first, second] : pairs) {
        EXPECT_EQ(CompareCodes(first, second), lstrcmpA(first, second)) << first << " vs " << second;
    }
}

// Numbers too large for an int still order by their true difference, limited to
// [-INT_MAX, INT_MAX].
TEST(CompByCodeNum, NumbersBeyondAnIntKeepTheirSign)
{
    const CodePair cases[] = {
        {"2147483648", "1", INT_MAX},
        {"2147483649", "1", INT_MAX},
        {"1", "2147483649", -INT_MAX},
        {"99999999999", "99999999998", 1},
        {"9-99999999999-5", "9-99999999998-5", 1},
        {"100000000000000000000", "99999999999999999999", 1},
        {"123456789012345678901234567890", "123456789012345678901234567891", -1},
        {"123456789012345678901234567890", "123456789012345678899087084244", 2147483646},
        {"123456789012345678901234567890", "123456789012345678890000000000", INT_MAX},
        {"12345678901234567890123456789", "123456789012345678901234567890", -INT_MAX},
        {"1--100000000000000000000", "1--99999999999999999999", -1},
        {"1--99999999999999999999", "1-5", -INT_MAX},
        {"1-5", "1--99999999999999999999", INT_MAX},
        {"1--0000000000000000000000000", "1-0", 0},
        {"0000000000000000000000000005", "4", 1},
        {"1a0000000000000000000x0000000", "100000000000000000000000001", -1},
        {"100000000000000000000-7", "100000000000000000000-9", -2},
    };
    for (const CodePair& c : cases) {
        EXPECT_EQ(CompareCodes(c.first, c.second), c.expected) << c.first << " vs " << c.second;
        EXPECT_EQ(CompareCodes(c.second, c.first), -c.expected) << c.second << " vs " << c.first;
    }
}

class GeneratedCodes : public ::testing::Test {
protected:
    std::mt19937 random{20240611};
};

// The items are built before any comparison, so that only the comparisons are counted.
std::vector<CProductStructItem> ItemsWithCodes(const std::vector<CString>& codes)
{
    std::vector<CProductStructItem> items;
    for (const CString& code : codes) items.push_back(ItemWithCode(code));
    return items;
}

TEST_F(GeneratedCodes, MatchTheStepByStepModelExactlyAndAllocateNothing)
{
    const std::vector<CProductStructItem> items = ItemsWithCodes(GenerateQuirkyCodes(random, 300));
    for (const CProductStructItem& a : items) {
        for (const CProductStructItem& b : items) {
            AllocationCount count;
            const int result = CProductStructItem::CompByCodeNum(&a, &b);
            const std::size_t allocations = count.Allocations();
            ASSERT_EQ(result, ModelCompareCodeNumbers(a.m_strCode, b.m_strCode))
                << '"' << a.m_strCode.c_str() << "\" vs \"" << b.m_strCode.c_str() << '"';
            ASSERT_EQ(allocations, 0u) << '"' << a.m_strCode.c_str() << "\" vs \"" << b.m_strCode.c_str() << '"';
        }
    }
}

// The count that shows no allocation above does see one: a string given text of its own.
TEST(AllocationCount, SeesAStringTakingABuffer)
{
    AllocationCount count;
    CString text("12-3");
    text += "-1";
    EXPECT_GT(count.Allocations(), 0u);
}

// Codes that start alike, so that the suffix, a dash or the end of one code falls where the
// other goes on: each plain stem with endings that extend it, suffix it or break its form.
TEST_F(GeneratedCodes, CodesThatStartAlikeMatchTheModel)
{
    const std::vector<CString> endings = {"", "1", "0", "-1", "-2", "-13", "-1-2", "-", "--1", " ", "a"};
    std::vector<CString> codes;
    for (const CString& stem : GeneratePlainCodes(random, 25)) {
        for (const CString& ending : endings) codes.push_back(stem + ending);
    }
    for (const CString& a : codes) {
        for (const CString& b : codes) {
            ASSERT_EQ(CompareCodes(a, b), ModelCompareCodeNumbers(a, b))
                << '"' << a.c_str() << "\" vs \"" << b.c_str() << '"';
        }
    }
}

TEST_F(GeneratedCodes, SwappingTheItemsNegatesTheResult)
{
    std::vector<CString> codes = GenerateQuirkyCodes(random, 300);
    for (const CString& a : codes) {
        for (const CString& b : codes) {
            ASSERT_EQ(CompareCodes(a, b), -CompareCodes(b, a)) << '"' << a.c_str() << "\" vs \"" << b.c_str() << '"';
        }
    }
}

// Over codes whose numbers are written one way only, the order is a strict weak order, so
// any shuffle sorts into the same sequence of equivalent codes.
TEST_F(GeneratedCodes, PlainCodesSortIntoOneOrder)
{
    std::vector<CString> codes = GeneratePlainCodes(random, 60);
    auto less = [](const CString& a, const CString& b) { return CompareCodes(a, b) < 0; };
    for (const CString& a : codes) {
        ASSERT_FALSE(less(a, a));
        for (const CString& b : codes) {
            for (const CString& c : codes) {
                if (less(a, b) && less(b, c)) {
                    ASSERT_TRUE(less(a, c)) << a.c_str() << ' ' << b.c_str() << ' ' << c.c_str();
                }
                bool abTogether = !less(a, b) && !less(b, a);
                bool bcTogether = !less(b, c) && !less(c, b);
                if (abTogether && bcTogether) {
                    ASSERT_EQ(CompareCodes(a, c), 0) << a.c_str() << ' ' << b.c_str() << ' ' << c.c_str();
                }
            }
        }
    }
    std::vector<CString> reference = codes;
    std::stable_sort(reference.begin(), reference.end(), less);
    for (int round = 0; round < 5; ++round) {
        std::vector<CString> shuffled = codes;
        std::shuffle(shuffled.begin(), shuffled.end(), random);
        std::sort(shuffled.begin(), shuffled.end(), less);
        for (size_t i = 0; i < codes.size(); ++i) {
            ASSERT_EQ(CompareCodes(shuffled[i], reference[i]), 0) << i;
        }
    }
}

}  // namespace
