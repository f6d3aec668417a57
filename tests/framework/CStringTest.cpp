// CString: copies share a buffer, and a change to one copy never shows in another.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "fw/CString.h"

namespace {

// Each edit is applied to a copy of "shared text"; the original must keep its value.
struct Edit {
    const char* name;
    std::function<void(CString&)> apply;
    const char* expected;
};

class CStringCopyOnWrite : public ::testing::TestWithParam<Edit> {};

TEST_P(CStringCopyOnWrite, ChangingACopyLeavesTheOriginal)
{
    CString original("shared text");
    CString copy(original);
    ASSERT_EQ(copy.c_str(), original.c_str()) << "a copy shares the buffer";
    GetParam().apply(copy);
    EXPECT_STREQ(copy, GetParam().expected);
    EXPECT_STREQ(original, "shared text");
}

TEST_P(CStringCopyOnWrite, ChangingTheOriginalLeavesTheCopy)
{
    CString original("shared text");
    CString copy;
    copy = original;
    GetParam().apply(original);
    EXPECT_STREQ(original, GetParam().expected);
    EXPECT_STREQ(copy, "shared text");
}

INSTANTIATE_TEST_SUITE_P(Edits, CStringCopyOnWrite,
                         ::testing::Values(Edit{"SetAt", [](CString& s) { s.SetAt(0, 'S'); }, "Shared text"},
                                           Edit{"Append", [](CString& s) { s += "!"; }, "shared text!"},
                                           Edit{"AppendChar", [](CString& s) { s += '?'; }, "shared text?"},
                                           Edit{"Replace", [](CString& s) { s.Replace("text", "word"); },
                                                "shared word"},
                                           Edit{"ReplaceChar", [](CString& s) { s.Replace('e', 'E'); }, "sharEd tExt"},
                                           Edit{"Remove", [](CString& s) { s.Remove('e'); }, "shard txt"},
                                           Edit{"Insert", [](CString& s) { s.Insert(0, ">"); }, ">shared text"},
                                           Edit{"Delete", [](CString& s) { s.Delete(0, 7); }, "text"},
                                           Edit{"MakeUpper", [](CString& s) { s.MakeUpper(); }, "SHARED TEXT"},
                                           Edit{"TrimLeft", [](CString& s) { s.TrimLeft(); }, "shared text"},
                                           Edit{"Empty", [](CString& s) { s.Empty(); }, ""},
                                           Edit{"Format", [](CString& s) { s.Format("%d-%s", 7, "x"); }, "7-x"},
                                           Edit{"GetBuffer",
                                                [](CString& s) {
                                                    char* buffer = s.GetBuffer(20);
                                                    std::strcpy(buffer, "rewritten");
                                                    s.ReleaseBuffer();
                                                },
                                                "rewritten"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CString, SelfAssignmentKeepsTheText)
{
    CString s("keep me");
    CString& alias = s;
    s = alias;
    EXPECT_STREQ(s, "keep me");
    s = s.c_str();  // from its own buffer
    EXPECT_STREQ(s, "keep me");
    s = s.c_str() + 5;  // from the middle of its own buffer
    EXPECT_STREQ(s, "me");
}

TEST(CString, AppendingAStringToItself)
{
    CString s("ab");
    CString copy(s);
    s += s;
    EXPECT_STREQ(s, "abab");
    s += s.c_str() + 1;  // a tail of its own buffer
    EXPECT_STREQ(s, "ababbab");
    EXPECT_STREQ(copy, "ab");
}

TEST(CString, RepeatedAppendsKeepEveryByte)
{
    CString s;
    std::string expected;
    for (int i = 0; i < 1000; ++i) {
        char piece[16];
        std::snprintf(piece, sizeof piece, "%d,", i);
        s += piece;
        expected += piece;
    }
    EXPECT_EQ(std::string(s.c_str(), static_cast<size_t>(s.GetLength())), expected);
}

TEST(CString, FormatTakesItsOwnTextAsArgument)
{
    CString s("abc");
    CString copy(s);
    s.Format("[%s|%s]", s.c_str(), copy.c_str());
    EXPECT_STREQ(s, "[abc|abc]");
    EXPECT_STREQ(copy, "abc");
    s.Format("%s", "");
    EXPECT_TRUE(s.IsEmpty());
}

TEST(CString, FormatOfLongText)
{
    std::string big(10000, 'x');
    CString s;
    s.Format("<%s>", big.c_str());
    EXPECT_EQ(s.GetLength(), 10002);
    EXPECT_EQ(s[10001], '>');
}

TEST(CString, GetBufferOnAnEmptyStringAndReleaseWithLength)
{
    CString s;
    CString other(s);
    char* buffer = s.GetBuffer(5);
    std::memcpy(buffer, "hello", 5);
    s.ReleaseBuffer(3);
    EXPECT_STREQ(s, "hel");
    EXPECT_TRUE(other.IsEmpty());
}

TEST(CString, CopiesOnManyThreadsShareOneBufferSafely)
{
    CString source("text shared by every thread");
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([source] {
            for (int i = 0; i < 20000; ++i) {
                CString copy(source);
                CString assigned;
                assigned = copy;
                if (i % 100 == 0) assigned += "!";  // a private buffer now and then
            }
        });
    }
    for (auto& thread : threads) thread.join();
    EXPECT_STREQ(source, "text shared by every thread");
}

}  // namespace
