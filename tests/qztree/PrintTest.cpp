// qztree print as a program: the rows the control shows, text that cannot reach the
// terminal raw, structures deeper than any stack, and inputs past the limits.
#include <algorithm>
#include <functional>
#include <sstream>

#include "TreePicture.h"
#include "fw/Gbk.h"
#include "qztree/ToolRun.h"
#include "support/FileContent.h"

namespace {

using namespace qztree;

// The tops are listed second first, and 1-10 comes before 1-9, so each ordering shows a different
// sequence. The chain 1 → 1-9 → 1-9-1 → 1-9-1-1 is four levels deep, so a depth of 2 or 1 cuts
// rows off.
const std::string kMixed = kStructureHeader +
                           ",2,2,second top,#0000FF,\n"
                           ",1,1,first top,,1\n"
                           "1,2,1-10,b,#C00000,\n"
                           "1,1,1-9,a,,1\n"
                           "1-9,1,1-9-1,deep,#00FF00,1\n"
                           "1-9-1,1,1-9-1-1,deeper,,\n"
                           "2,1,2-1,c,,\n";

// The rows the control shows, as print writes them: two spaces a level, the label, the
// item's own colour and its bold.
std::string rowsOfTheControl(TreePicture& picture)
{
    std::string rows;
    CTreeCtrlEx& tree = picture.tree();
    // GetNextVisible walks only the rows the control shows, so anything below the depth limit is
    // skipped.
    for (CTreeCursor row = tree.GetRootItem(); row; row = row.GetNextVisible()) {
        int level = 0;
        // The level is the number of ancestors: a top is 0, and 1-9-1 is 2, which gives four
        // spaces.
        for (CTreeCursor up = row.GetParent(); up; up = up.GetParent()) ++level;
        // The control holds GBK text, so it is converted back to UTF-8 to match what print writes.
        rows += std::string(static_cast<std::size_t>(level) * 2, ' ') + GbkToUtf8OrThrow(row.GetText());
        COLORREF colour = tree.GetItemColor(row);
        char hex[16];
        // A 16-byte buffer holds " [#RRGGBB]", which is 10 characters plus the NUL. For example,
        // RGB(0xC0,0,0) gives " [#C00000]".
        std::snprintf(hex, sizeof hex, " [#%02X%02X%02X]", GetRValue(colour), GetGValue(colour), GetBValue(colour));
        // 0xFFFFFFFF is what the control reports for an item with no colour of its own, and such
        // rows get no colour tag.
        if (colour != 0xFFFFFFFF) rows += hex;
        if (tree.GetItemBold(row)) rows += " [bold]";
        rows += "\n";
    }
    return rows;
}

struct ShownCase {
    const char* name;
    const char* order;
    ChildOrder childOrder;
    const char* depth;
};

class PrintShownRowsTest : public QzTreeToolTest, public ::testing::WithParamInterface<ShownCase> {};

TEST_P(PrintShownRowsTest, AreTheRowsTheControlShows)
{
    const ShownCase& c = GetParam();
    std::string csv = write("s.csv", kMixed);
    // The expected rows come from a control built in this process from the same file, order and
    // depth, so print is held to whatever the control shows and not to a fixed text.
    TreePicture picture(BuildStructure(ReadStructureFile(csv), c.childOrder, "s.csv"), std::stoi(c.depth));
    ToolRun result = run({"print", csv, "--order", c.order, "--depth", c.depth});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, rowsOfTheControl(picture));
}

// A depth of 99 is more than kMixed's four levels, so every row shows, while 2 and 1 cut the
// chain.
INSTANTIATE_TEST_SUITE_P(Shapes, PrintShownRowsTest,
                         ::testing::Values(ShownCase{"everyLevel", "codenum", ChildOrder::CodeNum, "99"},
                                           ShownCase{"byCode", "code", ChildOrder::Code, "99"},
                                           ShownCase{"byItemNo", "itemno", ChildOrder::ItemNo, "99"},
                                           ShownCase{"twoLevels", "codenum", ChildOrder::CodeNum, "2"},
                                           ShownCase{"topsOnly", "itemno", ChildOrder::ItemNo, "1"}),
                         [](const auto& info) { return std::string(info.param.name); });

struct EscapeCase {
    const char* name;
    std::string field;  // the name as the file writes it
    const char* shown;  // the row print writes
};

class PrintEscapeTest : public QzTreeToolTest, public ::testing::WithParamInterface<EscapeCase> {};

TEST_P(PrintEscapeTest, ControlCharactersReachTheTerminalEscaped)
{
    // The field goes into the name column of a single top item, code A.
    std::string csv = write("s.csv", kStructureHeader + ",1,A," + GetParam().field + ",,\n");
    ToolRun result = run({"print", csv});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, std::string(GetParam().shown) + "\n");
}

// Each row is the code, two spaces, then the name. ESC, DEL, BEL, CR, LF and tab become backslash
// escapes, while the Chinese text passes through unchanged. The quoted field lets CR and LF sit
// inside a name.
INSTANTIATE_TEST_SUITE_P(Names, PrintEscapeTest,
                         ::testing::Values(EscapeCase{"escapeSequence", "a\x1B[2Jb", "A  a\\x1B[2Jb"},
                                           EscapeCase{"deleteAndBell", "a\x7F\x07", "A  a\\x7F\\x07"},
                                           EscapeCase{"lineBreaks", "\"one\r\ntwo\"", "A  one\\r\\ntwo"},
                                           EscapeCase{"tab", "a\tb", "A  a\\tb"},
                                           EscapeCase{"chinese", "减速器", "A  减速器"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The literal is split after \x9B because a hex escape would otherwise swallow the following '1'
// as another hex digit.
TEST_F(QzTreeToolTest, MessagesQuoteTextEscaped)
{
    // U+009B, a control some terminals obey, which GBK cannot hold.
    std::string csv = write("s.csv", kStructureHeader +
                                         ",1,A,a\xC2\x9B"
                                         "1m\x1B[0m,,\n");
    ToolRun result = run({"print", csv});
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.err.find("name 'a\\u009B1m\\x1B[0m' holds characters that GBK cannot hold"), std::string::npos)
        << result.err;
}

TEST_F(QzTreeToolTest, AChainIsPrintedAllTheWayDown)
{
    // Each item's parent is the one before it, which makes a single chain 3000 items deep.
    std::string body = ",1,c0,top,,\n";
    for (int i = 1; i < 3000; ++i) body += "c" + std::to_string(i - 1) + ",1,c" + std::to_string(i) + ",part,,\n";
    std::string csv = write("s.csv", kStructureHeader + body);
    ToolRun result = run({"print", csv});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(std::count(result.out.begin(), result.out.end(), '\n'), 3000);
    // Searching backwards from size() - 2 skips the final newline and finds the one before it, so
    // last is the whole final row.
    std::string last = result.out.substr(result.out.rfind('\n', result.out.size() - 2) + 1);
    // The deepest item has 2999 ancestors, so it is indented 2 × 2999 = 5998 spaces.
    EXPECT_EQ(last, std::string(2 * 2999, ' ') + "c2999  part\n");
}

struct InputCase {
    const char* name;
    // The structure operand, given the test's fixture (which may write files for it).
    std::function<std::string(QzTreeToolTest& test)> structure;
    const char* message;
};

class InputLimitTest : public QzTreeToolTest, public ::testing::WithParamInterface<InputCase> {};

TEST_P(InputLimitTest, IsRefusedWithAMessageWhileMemoryStaysSmall)
{
    // The run is capped at 256 MiB (256 << 20 bytes), except under a sanitizer that reserves
    // address space, where 0 is passed instead.
    std::size_t limit = SanitizerReservesAddressSpace() ? 0 : 256u << 20;
    ToolRun result = run({"print", GetParam().structure(*this)}, limit);
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.err.find(GetParam().message), std::string::npos) << result.err;
    EXPECT_EQ(result.out, "");
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, InputLimitTest,
    ::testing::Values(
        InputCase{"endlessDevice", [](QzTreeToolTest&) { return std::string("/dev/zero"); },
                  "/dev/zero: the file is larger than the 16777216 bytes a structure may hold"},
        InputCase{"largeFile",
                  [](QzTreeToolTest& t) { return t.write("s.csv", kStructureHeader + std::string(16 << 20, '\n')); },
                  "s.csv: the file is larger than the 16777216 bytes a structure may hold"},
        InputCase{"millionCharacterName",
                  [](QzTreeToolTest& t) {
                      return t.write("s.csv", kStructureHeader + ",1,A," + std::string(1000000, 'n') + ",,\n");
                  },
                  "s.csv:2: the line is longer than the 4096 bytes a line may hold"},
        InputCase{"nulInAName",
                  [](QzTreeToolTest& t) {
                      return t.write("s.csv", kStructureHeader + ",1,A,a" + std::string(1, '\0') + "b,,\n");
                  },
                  "s.csv:2: a NUL byte, which no field may hold"},
        InputCase{"missingFile", [](QzTreeToolTest& t) { return t.dir / "none.csv"; },
                  "none.csv: cannot be read: No such file or directory"},
        InputCase{"aFolder", [](QzTreeToolTest& t) { return t.dir.path(); }, ": cannot be read: Is a directory"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
