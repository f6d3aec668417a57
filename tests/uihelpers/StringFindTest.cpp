#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pdmfc/StringFind.h"

namespace {

// GBK characters used below, some with trail bytes that are pattern metacharacters or
// ASCII letters: 中 D6D0, 文 CEC4, 一 D2BB, 癮 B061 ('a'), 皘 B07C ('|'), 乗 815C ('\'),
// 乚 815D (']').
const std::string kZhong = "\xD6\xD0", kWen = "\xCE\xC4", kYi = "\xD2\xBB";
const std::string kTrailA = "\xB0\x61", kTrailBar = "\xB0\x7C", kTrailBackslash = "\x81\x5C",
                  kTrailBracket = "\x81\x5D";

struct Case {
    std::string pattern, text;
    int at;                                   // expected offset, -1 for none
    int length;                               // expected whole-match length
    std::vector<std::pair<int, int>> groups;  // groups 1.. as (start, length); (-1, -1): no part
};

void ExpectCase(const Case& c)
{
    SCOPED_TRACE("pattern '" + c.pattern + "' text '" + c.text + "'");
    CStringFind find;
    ASSERT_TRUE(find.Compile(c.pattern.c_str()));
    ASSERT_EQ(find.Find(c.text.c_str()), c.at);
    EXPECT_EQ(find.GetFindLen(), c.at < 0 ? 0 : c.length);
    for (std::size_t i = 0; i < c.groups.size(); ++i) {
        int start = -1, length = -1;
        const BOOL took = find.GetMatch(static_cast<int>(i + 1), start, length);
        EXPECT_EQ(took != FALSE, c.groups[i].first >= 0) << "group " << i + 1;
        if (took) {
            EXPECT_EQ(std::make_pair(start, length), c.groups[i]) << "group " << i + 1;
        }
    }
}

TEST(StringFindTest, GbkCharactersAreOneCharacterEach)
{
    const Case cases[] = {
        {"a.b", "a" + kZhong + "b", 0, 4, {}},
        {"^..$", kZhong + kWen, 0, 4, {}},
        {"^...$", kZhong + kWen, -1, 0, {}},
        {"[" + kZhong + kWen + "]+", "xy" + kWen + kZhong + "z", 2, 4, {}},
        {"[^" + kZhong + "]", kZhong + kWen, 2, 2, {}},
        {"[" + kYi + "-" + kZhong + "]", "a" + kZhong, 1, 2, {}},
        // an ASCII letter that is the trail byte of a character is not that letter
        {"a", kTrailA + "a", 2, 1, {}},
        {"[a-z]", kTrailA, -1, 0, {}},
        // trail bytes that are metacharacters stay part of their character
        {kTrailBar, "x" + kTrailBar, 1, 2, {}},
        {"x" + kTrailBackslash + "y", "x" + kTrailBackslash + "y", 0, 4, {}},
        {"[" + kTrailBracket + "]", "]" + kTrailBracket, 1, 2, {}},
        {"(" + kZhong + ")(.)", "ab" + kZhong + kWen, 2, 4, {{2, 2}, {4, 2}}},
        {kZhong + "*" + kWen, kZhong + kZhong + kWen, 0, 6, {}},
    };
    for (const Case& c : cases) ExpectCase(c);
}

TEST(StringFindTest, GroupsFollowTheBacktrackingRule)
{
    const Case cases[] = {
        // first alternative first, even when a later one would give a longer match
        {"(a|ab)(c|bcd)(d*)", "abcd", 0, 4, {{0, 1}, {1, 3}, {4, 0}}},
        // the last repetition is what a group holds; a group outside the path keeps nothing
        {"(a|(b))+", "ba", 0, 2, {{1, 1}, {0, 1}}},
        {"(x)|(y)", "y", 0, 1, {{-1, -1}, {0, 1}}},
        // longest repetition first, then the rest of the pattern
        {"(a*)(a)", "aaa", 0, 3, {{0, 2}, {2, 1}}},
        {"(a+)(b+)?", "aab", 0, 3, {{0, 2}, {2, 1}}},
        {"b*$", "abb", 1, 2, {}},
        {"", "xyz", 0, 0, {}},
    };
    for (const Case& c : cases) ExpectCase(c);
}

TEST(StringFindTest, PatternsThatBlowUpBacktrackingFinishAtOnce)
{
    // Each of these takes a backtracking matcher about 2^n steps on this text.
    const std::string as(5000, 'a');
    for (const char* pattern : {"(a|aa)*b", "(a+a+)+b", "(a|a)+c", "((a+)|(aa))*$"}) {
        CStringFind find;
        ASSERT_TRUE(find.Compile(pattern)) << pattern;
        const int expected = std::string(pattern).back() == '$' ? 0 : -1;
        EXPECT_EQ(find.Find(as.c_str()), expected) << pattern;
    }
}

TEST(StringFindTest, RefusedPatternsLeaveNoProgram)
{
    CStringFind find;
    ASSERT_TRUE(find.Compile("a"));
    const std::string huge(30000, 'a');  // five program bytes per character
    for (const char* pattern : {static_cast<const char*>(nullptr), "(", "a)", "[a", "[z-a]", "a\\", "*a", "a+*",
                                "(a?)+", "((((((((((a))))))))))", huge.c_str()}) {
        EXPECT_FALSE(find.Compile(pattern));
        EXPECT_EQ(find.GetProgram(), nullptr);
        EXPECT_EQ(find.Find("aaa"), -1);
    }
    EXPECT_TRUE(find.Compile("(((((((((a)))))))))"));
}

TEST(StringFindTest, NoMatchGivesNothing)
{
    CStringFind find;
    int start = 7, length = 7;
    EXPECT_EQ(find.Find("abc"), -1);  // nothing compiled
    EXPECT_EQ(find.GetFindLen(), 0);
    ASSERT_TRUE(find.Compile("(b)|(x)"));
    EXPECT_EQ(find.Find(nullptr), -1);
    ASSERT_EQ(find.Find("abc"), 1);
    EXPECT_FALSE(find.GetMatch(2, start, length));
    EXPECT_FALSE(find.GetMatch(10, start, length));
    EXPECT_FALSE(find.GetMatch(-1, start, length));
    EXPECT_EQ(std::make_pair(start, length), std::make_pair(7, 7));
    EXPECT_EQ(find.Find("xyz"), 0);
    EXPECT_EQ(find.Find("none"), -1);
    EXPECT_EQ(find.GetFindLen(), 0);
    EXPECT_FALSE(find.GetMatch(0, start, length));
}

TEST(StringFindTest, CopiesShareOneProgramFreedOnce)
{
    const char* text = "xxabcx";
    auto* original = new CStringFind;
    ASSERT_TRUE(original->Compile("a(b)c"));
    ASSERT_EQ(original->Find(text), 2);
    CStringFind copy(*original);
    CStringFind assigned;
    assigned = *original;
    EXPECT_EQ(copy.GetProgram(), original->GetProgram());
    EXPECT_EQ(copy.GetFindLen(), 3);  // the match is shared too
    delete original;
    assigned = assigned;
    assigned = copy;
    EXPECT_EQ(assigned.Find("abc"), 0);
    int start = 0, length = 0;
    ASSERT_TRUE(assigned.GetMatch(1, start, length));
    EXPECT_EQ(std::make_pair(start, length), std::make_pair(1, 1));
    // compiling a copy gives it a program of its own
    ASSERT_TRUE(copy.Compile("x+"));
    EXPECT_NE(copy.GetProgram(), assigned.GetProgram());
    EXPECT_EQ(assigned.Find("xxabc"), 2);
    EXPECT_EQ(copy.Find("abxx"), 2);
}

}  // namespace
