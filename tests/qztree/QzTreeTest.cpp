// qztree: reading structures, their errors, the orders of children, and the control that
// holds them.
#include <gtest/gtest.h>

#include <string>

#include "TreePicture.h"
#include "fw/Gbk.h"

namespace {

using namespace qztree;

// The six columns, in the order every test row writes them.
const std::string kHeader = "upcode,itemno,code,name,colour,bold\n";

// Parses and then links the rows, ordering children by CodeNum unless told otherwise. Parse errors
// and link errors both surface here.
ProductStructure build(const std::string& body, ChildOrder order = ChildOrder::CodeNum)
{
    return BuildStructure(ParseStructure(kHeader + body, "s.csv"), order, "s.csv");
}

// The codes of the rows the control shows, top to bottom, separated by spaces.
std::string shownCodes(TreePicture& picture)
{
    std::string codes;
    for (CTreeCursor row = picture.tree().GetRootItem(); row; row = row.GetNextVisible()) {
        std::string text = GbkToUtf8OrThrow(row.GetText());
        // Each row's text is the code, two spaces, then the name, so the text up to the first
        // double space is the code.
        codes += (codes.empty() ? "" : " ") + text.substr(0, text.find("  "));
    }
    return codes;
}

struct ErrorCase {
    const char* name;
    std::string content;  // the whole file
    const char* message;  // what the error says, with its line
};

class StructureErrorTest : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(StructureErrorTest, NamesTheLine)
{
    const ErrorCase& c = GetParam();
    // FAIL records a run that threw nothing. Any exception other than StructureError escapes the
    // catch and fails the test.
    try {
        BuildStructure(ParseStructure(c.content, "s.csv"), ChildOrder::CodeNum, "s.csv");
        FAIL() << "no error";
    } catch (const StructureError& error) {
        EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Files, StructureErrorTest,
    ::testing::Values(
        ErrorCase{"noHeader", "a,b\n", "s.csv:1: the first line must be the header"},
        ErrorCase{"fieldCount", kHeader + ",1,A,a,,\n,2,B,b\n", "s.csv:3: expected 6 fields, found 4"},
        ErrorCase{"unclosedQuote", kHeader + ",1,A,\"open,,\n", "s.csv:2: a quoted field is not closed"},
        ErrorCase{"itemNo", kHeader + ",x1,A,a,,\n", "s.csv:2: item number 'x1'"},
        ErrorCase{"colour", kHeader + ",1,A,a,red,\n", "s.csv:2: colour 'red' is not #RRGGBB"},
        ErrorCase{"bold", kHeader + ",1,A,a,,yes\n", "s.csv:2: bold 'yes'"},
        ErrorCase{"noCode", kHeader + ",1,,a,,\n", "s.csv:2: the item has no code"},
        ErrorCase{"notUtf8", kHeader + ",1,A,a,,\n,2,B,\xB0\xA1,,\n", "s.csv:3: the file is not valid UTF-8"},
        ErrorCase{"missingParent", kHeader + ",1,A,a,,\nZ,1,B,b,,\n", "s.csv:3: parent 'Z' of 'B' is not in the file"},
        ErrorCase{"cycle", kHeader + ",1,A,a,,\nC,1,B,b,,\nB,1,C,c,,\n", "s.csv:3: item 'B' is its own"},
        ErrorCase{"duplicate", kHeader + ",1,A,a,,\nA,1,A,again,,\n", "s.csv:3: code 'A' is used"},
        ErrorCase{"nulByte", kHeader + ",1,A,a,,\n,2,B,b" + std::string(1, '\0') + "cut,,\n", "s.csv:3: a NUL byte"},
        ErrorCase{"longLine", kHeader + ",1,A," + std::string(4090, 'n') + ",,\n",
                  "s.csv:2: the line is longer than the 4096 bytes a line may hold"},
        ErrorCase{"longQuotedRecord",
                  kHeader + ",1,A,a,,\n,2,B,\"" + std::string(3000, 'n') + "\n" + std::string(3000, 'n') + "\",,\n",
                  "s.csv:3: the line is longer"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(StructureFileTest, ALineOfTheLongestLengthIsRead)
{
    // 5 + 4089 + 2 = 4096 bytes, exactly the limit, which must still be accepted. The CRLF after
    // it is not counted.
    std::string line = ",1,A," + std::string(4089, 'n') + ",,";
    ASSERT_EQ(line.size(), kMaxLineBytes);
    auto lines = ParseStructure(kHeader + line + "\r\n,2,B,b,,\n", "s.csv");
    // The header is not a line of the result, so two items give two entries.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].name.size(), 4089u);
}

TEST(StructureFileTest, QuotedFieldsHoldCommasQuotesAndLineBreaks)
{
    // A doubled quote inside quotes becomes one quote, and the quoted newline stays in the name.
    // "1" and "0" are bold and not bold, and an empty colour gives no value.
    auto lines = ParseStructure(kHeader + ",1,A,\"x, \"\"y\"\"\nz\",#0000FF,1\r\n,2,B,b,,0\n", "s.csv");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].name, "x, \"y\"\nz");
    EXPECT_EQ(*lines[0].colour, RGB(0, 0, 255));
    EXPECT_TRUE(lines[0].bold);
    EXPECT_EQ(lines[1].lineNumber, 4);
    EXPECT_FALSE(lines[1].colour.has_value());
}

struct OrderCase {
    const char* name;
    ChildOrder order;
    const char* rows;
};

class ChildOrderTest : public ::testing::TestWithParam<OrderCase> {};

TEST_P(ChildOrderTest, ChildrenFollowTheChosenOrdering)
{
    // The children of 9 appear in the file as 9-10, 9-2 and 9-3, with item numbers 3, 1 and 2.
    // CodeNum compares the numeric parts (2 < 3 < 10), Code compares the text ("9-10" < "9-2"),
    // and ItemNo follows 1, 2, 3.
    ProductStructure structure = build(",1,9,top,,\n9,3,9-10,a,,\n9,1,9-2,b,,\n9,2,9-3,c,,\n", GetParam().order);
    // A depth of 0 shows every level.
    TreePicture picture(structure, 0);
    EXPECT_EQ(shownCodes(picture), GetParam().rows);
}

INSTANTIATE_TEST_SUITE_P(Orders, ChildOrderTest,
                         ::testing::Values(OrderCase{"codenum", ChildOrder::CodeNum, "9 9-2 9-3 9-10"},
                                           OrderCase{"code", ChildOrder::Code, "9 9-10 9-2 9-3"},
                                           OrderCase{"itemno", ChildOrder::ItemNo, "9 9-2 9-3 9-10"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TreePictureTest, DepthLimitsTheRowsShown)
{
    ProductStructure structure = build(",1,1,a,,\n1,1,1-3,b,,\n1-3,1,1-3-5,c,,\n,2,2,d,,\n");
    TreePicture all(structure, 0);
    EXPECT_EQ(shownCodes(all), "1 1-3 1-3-5 2");
    TreePicture two(structure, 2);
    EXPECT_EQ(shownCodes(two), "1 1-3 2");
    TreePicture one(structure, 1);
    EXPECT_EQ(shownCodes(one), "1 2");
}

TEST(TreePictureTest, ColourAndBoldAreTheControlsOwn)
{
    ProductStructure structure = build(",1,1,总成,#C00000,1\n1,1,1-2,零件,,\n");
    TreePicture picture(structure, 0);
    CTreeCursor top = picture.tree().GetRootItem();
    EXPECT_EQ(picture.tree().GetItemColor(top), RGB(0xC0, 0, 0));
    EXPECT_EQ(picture.tree().GetItemColor(top.GetChild()), 0xFFFFFFFFu);
    // Bold is read back as the control's state bit, 0x10, not as a bool.
    EXPECT_EQ(picture.tree().GetItemBold(top), 0x10);
    EXPECT_EQ(picture.tree().GetItemBold(top.GetChild()), 0);
}

TEST(ChildOrderTest, ManyChildrenInReverseComeOutInOrderAndTiesKeepTheirFileOrder)
{
    std::string body = ",1,9,top,,\n";
    // The children are written from 9-1000 down to 9-1, with item number i % 3, so sorting must
    // reverse the whole list and the item numbers tie in three groups.
    for (int i = 1000; i >= 1; --i) body += "9," + std::to_string(i % 3) + ",9-" + std::to_string(i) + ",x,,\n";
    ProductStructure structure = build(body);
    // The top is the first line of the file and is item 0.
    const std::vector<int>& children = structure.items[0].children;
    ASSERT_EQ(children.size(), 1000u);
    for (std::size_t i = 0; i < children.size(); ++i)
        EXPECT_EQ(structure.items[static_cast<std::size_t>(children[i])].line.code, "9-" + std::to_string(i + 1));
    // By item number, 0, 1 and 2, each group in the order of the file (codes falling).
    ProductStructure byItemNo = build(body, ChildOrder::ItemNo);
    const std::vector<int>& grouped = byItemNo.items[0].children;
    // Group 0 holds the multiples of 3 in file order, from 999 down to 3, which is 333 items. So
    // the first is 9-999, index 333 opens group 1 with 9-1000, and group 2 ends with 9-2, which
    // shows that ties keep their file order.
    EXPECT_EQ(byItemNo.items[static_cast<std::size_t>(grouped.front())].line.code, "9-999");
    EXPECT_EQ(byItemNo.items[static_cast<std::size_t>(grouped[333])].line.code, "9-1000");
    EXPECT_EQ(byItemNo.items[static_cast<std::size_t>(grouped.back())].line.code, "9-2");
}

}  // namespace
