// GBK <-> UTF-8: exact round trips, and bad input refused rather than repaired.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "fw/Gbk.h"

namespace {

struct Pair {
    const char* name;
    std::string gbk;
    std::string utf8;
};

class GbkRoundTrip : public ::testing::TestWithParam<Pair> {};

TEST_P(GbkRoundTrip, BothWays)
{
    const Pair& pair = GetParam();
    std::string utf8;
    // Each pair must convert both ways, so every case is a full round trip.
    ASSERT_TRUE(GbkToUtf8(pair.gbk, utf8));
    EXPECT_EQ(utf8, pair.utf8);
    CString gbk;
    ASSERT_TRUE(Utf8ToGbk(pair.utf8, gbk));
    // The string is built with an explicit length, so the embedded zero and the bytes after it are
    // compared.
    EXPECT_EQ(std::string(gbk.c_str(), static_cast<size_t>(gbk.GetLength())), pair.gbk);
    EXPECT_TRUE(IsValidGbk(pair.gbk));
}

INSTANTIATE_TEST_SUITE_P(
    Texts, GbkRoundTrip,
    ::testing::Values(Pair{"Empty", "", ""}, Pair{"Ascii", "Settings\\user.ini", "Settings\\user.ini"},
                      // 错误
                      Pair{"Chinese", "\xB4\xED\xCE\xF3", "\xE9\x94\x99\xE8\xAF\xAF"},
                      // ZOVOD－产品: a full-width hyphen beside ASCII
                      Pair{"Mixed", "ZOVOD\xA3\xAD\xB2\xFA\xC6\xB7", "ZOVOD\xEF\xBC\x8D\xE4\xBA\xA7\xE5\x93\x81"},
                      // 乗\ : the character's second byte is 0x5C, the code of a backslash
                      Pair{"TrailByteIsBackslash", "\x81\x5C\x5C", "\xE4\xB9\x97\\"},
                      // 0x80 is the euro sign in code page 936
                      Pair{"EuroSign", "\x80", "\xE2\x82\xAC"},
                      Pair{"EmbeddedZero", std::string("a\0b", 3), std::string("a\0b", 3)}),
    [](const auto& info) { return std::string(info.param.name); });

struct Bad {
    const char* name;
    std::string text;
    // The test checks only that the exception message contains "offset N".
    long offset;  // of the first byte that does not convert
};

class InvalidGbk : public ::testing::TestWithParam<Bad> {};

TEST_P(InvalidGbk, IsRefusedAndOutputUntouched)
{
    // Pre-filled output shows that a failed conversion leaves its output untouched.
    std::string out = "unchanged";
    EXPECT_FALSE(GbkToUtf8(GetParam().text, out));
    EXPECT_EQ(out, "unchanged");
    EXPECT_FALSE(IsValidGbk(GetParam().text));
    try {
        // The CString is built with the text's full length, so bytes after a zero are kept.
        GbkToUtf8OrThrow(CString(GetParam().text.data(), static_cast<int>(GetParam().text.size())));
        FAIL() << "no exception";
    } catch (const std::invalid_argument& e) {
        EXPECT_NE(std::string(e.what()).find("offset " + std::to_string(GetParam().offset)), std::string::npos)
            << e.what();
    }
}

// Offsets point at the byte that starts the bad sequence. A lead byte followed by a space fails at
// the lead (0). In the user-defined area case, the first character converts and the failure is at
// 2.
INSTANTIATE_TEST_SUITE_P(Sequences, InvalidGbk,
                         ::testing::Values(Bad{"LoneLeadByteAtEnd", "ab\xB4", 2},
                                           Bad{"LeadByteBeforeAscii", "\xB4 x", 0}, Bad{"ByteFF", "ok\xFF", 2},
                                           Bad{"TrailByte7F", "\x81\x7F", 0},
                                           Bad{"UserDefinedArea", "\xB4\xED\xAA\xA1", 2}),
                         [](const auto& info) { return std::string(info.param.name); });

class InvalidUtf8 : public ::testing::TestWithParam<Bad> {};

TEST_P(InvalidUtf8, IsRefusedAndOutputUntouched)
{
    CString out("unchanged");
    EXPECT_FALSE(Utf8ToGbk(GetParam().text, out));
    EXPECT_STREQ(out, "unchanged");
    try {
        Utf8ToGbkOrThrow(GetParam().text);
        FAIL() << "no exception";
    } catch (const std::invalid_argument& e) {
        EXPECT_NE(std::string(e.what()).find("offset " + std::to_string(GetParam().offset)), std::string::npos)
            << e.what();
    }
}

// A truncated character fails where it starts, at 2. Each bad sequence is reported at its first
// byte. For the tag character, the test expects a failure at offset 1 rather than a silently
// shortened result.
INSTANTIATE_TEST_SUITE_P(Sequences, InvalidUtf8,
                         ::testing::Values(Bad{"TruncatedCharacter", "ab\xE9\x94", 2},
                                           Bad{"StrayContinuationByte", "\x80", 0},
                                           Bad{"OverlongSlash", "a\xC0\xAF", 1}, Bad{"Surrogate", "\xED\xA0\x80", 0},
                                           // valid UTF-8 that GBK cannot hold: an emoji, a Hangul syllable
                                           Bad{"EmojiNotInGbk", "x\xF0\x9F\x98\x80", 1},
                                           Bad{"HangulNotInGbk", "\xED\x95\x9C", 0},
                                           // U+E0001, a tag character, which iconv skips without an error
                                           Bad{"TagCharacterSkippedByIconv",
                                               "a\xF3\xA0\x80\x81"
                                               "b",
                                               1}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
