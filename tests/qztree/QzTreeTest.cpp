// qztree: reading structures, their errors, the orders of children, the painted picture,
// and the tool itself run as a program.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "TreePicture.h"
#include "fw/Gbk.h"

namespace {

const std::string kHeader = "upcode,itemno,code,name,colour,bold\n";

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
        ErrorCase{"duplicate", kHeader + ",1,A,a,,\nA,1,A,again,,\n", "s.csv:3: code 'A' is used"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(StructureFileTest, QuotedFieldsHoldCommasQuotesAndLineBreaks)
{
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
    ProductStructure structure = build(",1,9,top,,\n9,3,9-10,a,,\n9,1,9-2,b,,\n9,2,9-3,c,,\n", GetParam().order);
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

int pixelsOfColour(HBITMAP picture, COLORREF colour)
{
    HDC dc = CreateCompatibleDC(nullptr);
    SelectObject(dc, picture);
    BITMAP info{};
    GetObjectA(picture, sizeof info, &info);
    int count = 0;
    for (int y = 0; y < info.bmHeight; ++y)
        for (int x = 0; x < info.bmWidth; ++x) count += GetPixel(dc, x, y) == colour ? 1 : 0;
    DeleteDC(dc);
    return count;
}

TEST(TreePictureTest, ColouredItemsAreSeenInTheirColourAndBoldInTheControl)
{
    ProductStructure structure = build(",1,1,总成,#C00000,1\n1,1,1-2,零件,,\n");
    TreePicture picture(structure, 0);
    CTreeCursor top = picture.tree().GetRootItem();
    EXPECT_EQ(picture.tree().GetItemBold(top), 0x10);
    EXPECT_EQ(picture.tree().GetItemBold(top.GetChild()), 0);
    HBITMAP bitmap = picture.render();
    ASSERT_NE(bitmap, nullptr);
    EXPECT_GT(pixelsOfColour(bitmap, RGB(0xC0, 0, 0)), 10);
    DeleteObject(bitmap);
}

// Runs the built tool with `arguments`; its exit status, standard output and error.
struct ToolRun {
    int status;
    std::string out;
    std::string err;
};

std::string slurp(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream content;
    content << file.rdbuf();
    return content.str();
}

class QzTreeToolTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/qztree-test.XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
    }
    void TearDown() override { std::system(("rm -rf '" + dir + "'").c_str()); }

    std::string write(const std::string& name, const std::string& content)
    {
        std::ofstream(dir + "/" + name, std::ios::binary) << content;
        return dir + "/" + name;
    }

    ToolRun run(const std::string& arguments)
    {
        const char* bin = std::getenv("QZ_TEST_BIN_DIR");
        std::string command = std::string(bin != nullptr ? bin : ".") + "/qztree " + arguments + " >'" + dir +
                              "/out' 2>'" + dir + "/err'";
        int status = std::system(command.c_str());
        return {WEXITSTATUS(status), slurp(dir + "/out"), slurp(dir + "/err")};
    }

    std::string dir;
};

TEST_F(QzTreeToolTest, RendersAPictureAndSaysSo)
{
    std::string csv = write("s.csv", kHeader + ",1,1,总成,#C00000,1\n1,1,1-2,零件,,\n");
    ToolRun result = run("render '" + csv + "' --out '" + dir + "/t.png'");
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_NE(result.out.find("rendered 2 items"), std::string::npos);
    EXPECT_EQ(slurp(dir + "/t.png").substr(0, 8), "\x89PNG\r\n\x1A\n");
}

TEST_F(QzTreeToolTest, ExitStatusTellsUsageFromStructureErrors)
{
    std::string bad = write("bad.csv", kHeader + ",1,A,a,,\nZ,1,B,b,,\n");
    ToolRun missing = run("render '" + bad + "' --out '" + dir + "/t.png'");
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.err.find("bad.csv:3: parent 'Z'"), std::string::npos) << missing.err;
    EXPECT_EQ(run("render '" + bad + "'").status, 2);  // no --out
    EXPECT_EQ(run("render '" + bad + "' --out x.png --order size").status, 2);
    EXPECT_EQ(run("draw").status, 2);
    EXPECT_EQ(run("render '" + dir + "/none.csv' --out x.png").status, 1);
    ToolRun help = run("render --help");
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("examples:"), std::string::npos);
}

}  // namespace
