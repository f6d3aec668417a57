// lstrcmpiA: the collation of lstrcmpA with case never deciding.
#include <gtest/gtest.h>

#include "fw/TextCompare.h"

namespace {

TEST(LstrcmpiTest, OrdersAsLstrcmpButCaseNeverDecides)
{
    struct Case {
        const char* a;
        const char* b;
        int expected;
    };
    // Pairs that differ only in case compare equal, while other pairs keep lstrcmpA's order, so
    // "10" sorts before "9" and the empty string before "a".
    const Case cases[] = {
        {"abc", "ABC", 0}, {"Abc", "abD", -1},    {"b", "A", 1},
        {"a-b", "ab", -1}, {"10", "9", -1},       {"", "a", -1},
        {nullptr, "", 0},  {"z", "\xb0\xa1", -1}, {"\xb0\xa1", "\xb0\xa2", -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(lstrcmpiA(c.a, c.b), c.expected) << (c.a ? c.a : "null") << " / " << c.b;
        // Swapping the operands must negate the result, so every case also checks the reverse
        // order.
        EXPECT_EQ(lstrcmpiA(c.b, c.a), -c.expected) << c.b << " / " << (c.a ? c.a : "null");
    }
}

}  // namespace
