#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "fw/TextCompare.h"

namespace {

const unsigned char* bytes(const char* text)
{
    return reinterpret_cast<const unsigned char*>(text);
}

// Pairs in lstrcmpA order, first before second.
const std::pair<const char*, const char*> kOrdered[] = {
    {"", "a"},
    {"a", "ab"},
    {" ", "!"},
    {"~", "0"},   // punctuation before digits
    {"10", "9"},  // digits are characters, not numbers
    {"9", "a"},   // digits before letters
    {"a", "A"},   // same letter: lower case first
    {"A", "b"},   // the letter decides before the case
    {"abc", "Abc"},
    {"Abc", "abD"},
    {"aB", "Ab"},              // the first difference of case decides
    {"co-op", "coop"},         // the dash counts
    {"z", "\xA1\xA1"},         // letters before double-byte characters
    {"\xA1\xA1", "\xB0\xA1"},  // full-width space before the first hanzi
    {"\xB0\xA1", "\xB0\xA2"},  // 啊 before 阿
    {"\xB0\xA1", "\xD6\xD0"},  // 啊 before 中
    {"\x81\x41", "\x81\x61"},  // trail bytes in the letter range are not letters
    {"\xFE\xFE", "\x80"},      // double-byte characters before stray bytes
    {"\x81\x40", "\x81"},      // a lead byte without a trail is a stray byte
};

TEST(LstrcmpA, FollowsTheDocumentedCollation)
{
    for (auto [first, second] : kOrdered) {
        EXPECT_EQ(lstrcmpA(first, second), -1) << first << " / " << second;
        EXPECT_EQ(lstrcmpA(second, first), 1) << second << " / " << first;
        EXPECT_EQ(lstrcmpA(first, first), 0) << first;
    }
    EXPECT_EQ(lstrcmpA(nullptr, ""), 0);
    EXPECT_EQ(lstrcmpA(nullptr, "a"), -1);
}

// Strings over every class of character, double-byte ones whose trail bytes look like
// letters included, and stray bytes.
std::vector<std::string> mixedStrings(int count)
{
    const char* pieces[] = {"a", "A", "b", "B", "0", "9", "-", " ", "\xB0\xA1", "\x81\x41", "\x81\x61", "\xFF", "\x81"};
    std::mt19937 random(3);
    std::uniform_int_distribution<int> length(0, 4);
    std::uniform_int_distribution<size_t> piece(0, std::size(pieces) - 1);
    std::vector<std::string> strings;
    for (int i = 0; i < count; ++i) {
        std::string s;
        for (int n = length(random); n > 0; --n) s += pieces[piece(random)];
        strings.push_back(s);
    }
    return strings;
}

TEST(LstrcmpA, IsATotalOrderThatSeparatesEveryByteDifference)
{
    std::vector<std::string> strings = mixedStrings(70);
    for (const std::string& a : strings) {
        for (const std::string& b : strings) {
            int ab = lstrcmpA(a.c_str(), b.c_str());
            ASSERT_EQ(ab, -lstrcmpA(b.c_str(), a.c_str()));
            ASSERT_EQ(ab == 0, a == b) << a << " / " << b;
            for (const std::string& c : strings) {
                if (ab < 0 && lstrcmpA(b.c_str(), c.c_str()) < 0) {
                    ASSERT_LT(lstrcmpA(a.c_str(), c.c_str()), 0);
                }
            }
        }
    }
}

TEST(MbsCompare, ExactAndCaseFoldingEquality)
{
    struct Case {
        const char* a;
        const char* b;
        int exact;
        int folded;
    };
    const Case cases[] = {
        {"12-3", "12-3", 0, 0},           {"abc", "ABC", 1, 0}, {"1", "12", -1, -1}, {"a\xB0\xA1", "A\xB0\xA1", 1, 0},
        {"\x81\x41", "\x81\x61", -1, -1},  // double-byte characters keep their trail bytes
        {"\x81\x41x", "\x81\x41X", 1, 0}, {"", "", 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(_mbscmp(bytes(c.a), bytes(c.b)), c.exact) << c.a << " / " << c.b;
        EXPECT_EQ(_mbsicmp(bytes(c.a), bytes(c.b)), c.folded) << c.a << " / " << c.b;
        EXPECT_EQ(_mbsicmp(bytes(c.b), bytes(c.a)), -c.folded) << c.b << " / " << c.a;
    }
    EXPECT_EQ(_mbscmp(nullptr, bytes("")), 0);
    EXPECT_EQ(_mbsicmp(bytes(""), nullptr), 0);
}

}  // namespace
