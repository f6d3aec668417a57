// Henry Spencer's regexp test table, run line by line against CStringFind. The table is a
// public one, kept beside this file (spencer_tests.tsv); spencer_tests.README.md says where it
// came from, and the table's own first lines give its format.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "pdmfc/StringFind.h"

namespace {

const std::string kTablePath = QZ_SPENCER_TABLE;

struct SpencerCase {
    int line;
    std::string pattern, subject, expect, wholeMatch, group1;
};

std::vector<std::string> SplitTabs(const std::string& text)
{
    std::vector<std::string> fields(1);
    for (char c : text) {
        if (c == '\t') {
            fields.emplace_back();
        } else {
            fields.back() += c;
        }
    }
    return fields;
}

// The checked value of a field: "" stands for the empty text.
std::string Expected(const std::string& field)
{
    return field == "\"\"" ? std::string() : field;
}

std::vector<SpencerCase> ReadTable(std::ifstream& in)
{
    std::vector<SpencerCase> cases;
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        if (!line.empty() && line[0] == '#') continue;
        const std::vector<std::string> f = SplitTabs(line);
        EXPECT_EQ(f.size(), 5u) << "line " << number;
        if (f.size() == 5) cases.push_back({number, f[0], f[1], f[2], f[3], f[4]});
    }
    return cases;
}

void CheckMatch(CStringFind& find, const SpencerCase& c)
{
    const int at = find.Find(c.subject.c_str());
    if (c.expect == "n") {
        EXPECT_EQ(at, -1);
        return;
    }
    ASSERT_GE(at, 0);
    if (!c.wholeMatch.empty()) {
        EXPECT_EQ(c.subject.substr(at, find.GetFindLen()), Expected(c.wholeMatch));
    }
    if (c.group1.empty()) return;
    int start = 0, length = 0;
    const std::string group = find.GetMatch(1, start, length) ? c.subject.substr(start, length) : std::string();
    EXPECT_EQ(group, Expected(c.group1));
}

TEST(StringFindSpencerTest, EveryLineOfTheTablePasses)
{
    std::ifstream in(kTablePath);
    ASSERT_TRUE(in) << "Spencer's test table cannot be read at " << kTablePath;
    const std::vector<SpencerCase> cases = ReadTable(in);
    ASSERT_FALSE(cases.empty());
    for (const SpencerCase& c : cases) {
        SCOPED_TRACE("line " + std::to_string(c.line) + ": pattern '" + c.pattern + "' subject '" + c.subject + "'");
        CStringFind find;
        const BOOL compiled = find.Compile(c.pattern.c_str());
        if (c.expect == "c") {
            EXPECT_FALSE(compiled);
            EXPECT_EQ(find.GetProgramSize(), 0);
            continue;
        }
        ASSERT_TRUE(compiled);
        // The counting pass sized the buffer the emitting pass filled, byte for byte.
        EXPECT_EQ(find.GetProgramSize(), find.GetEmittedSize());
        CheckMatch(find, c);
    }
}

}  // namespace
