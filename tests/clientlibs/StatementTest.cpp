// The four statement operations of the connection on a real database of each backend.
#include <gtest/gtest.h>

#include "clientlibs/ClientFixture.h"
#include "fw/CStringArray.h"
#include "qzos/LastFailure.h"

namespace {

using StatementTest = BackendTest;

std::vector<std::string> Utf8Values(const CStringArray& values)
{
    std::vector<std::string> out;
    for (int i = 0; i < values.GetSize(); ++i) out.push_back(Utf8(values[i]));
    return out;
}

// Three rows are added and two belong to bob. ORDER BY ID makes the expected order a.ini then
// b.ini, so ids must rise in the order AddRow was called.
TEST_P(StatementTest, RowsComeBackInOrderAndCountsMatch)
{
    AddRow("bob", "a.ini");
    AddRow("bob", "b.ini");
    AddRow("eve", "c.ini");

    CStringArray values;
    // Seeding "stale" checks that GetRecordInfo replaces the array's contents instead of appending
    // to them: the expected result holds only the two fetched paths.
    values.Add("stale");
    EXPECT_EQ(
        Db().GetRecordInfo("SELECT FilePathName FROM UserSettings WHERE UserLogName='bob' ORDER BY ID", values, "PDM"),
        2);
    EXPECT_EQ(Utf8Values(values), (std::vector<std::string>{"a.ini", "b.ini"}));
    EXPECT_EQ(Db().GetRecordCount("SELECT COUNT(*) FROM UserSettings WHERE UserLogName='bob'", "PDM"), 2);
    // COUNT(*) with no matching row still yields one row holding 0. So 0 is a success result here,
    // distinct from the -1 that the failure cases expect.
    EXPECT_EQ(Db().GetRecordCount("SELECT COUNT(*) FROM UserSettings WHERE UserLogName='nobody'", "PDM"), 0);
    // values still holds the two paths from the call above. A query that finds no row must return
    // 0 and leave the array empty.
    EXPECT_EQ(Db().GetRecordInfo("SELECT ID FROM UserSettings WHERE UserLogName='nobody'", values, "PDM"), 0);
    EXPECT_TRUE(values.IsEmpty());
    // No row at all reads as empty text, which is the same result a failed call gives.
    EXPECT_EQ(Db().GetSelectItemData("SELECT FilePathName FROM UserSettings WHERE UserLogName='nobody'", "PDM"), "");
}

TEST_P(StatementTest, ChineseTextRoundTripsAsGbk)
{
    const std::string path = "配置\\用户设置.ini";
    std::string id = AddRow("张三", path);

    // The id is spliced in between quotes. QuotedIdMatchesTheIntegerId checks that this form finds
    // the row.
    CString stored = Db().GetSelectItemData(Gbk("SELECT FilePathName FROM UserSettings WHERE ID='" + id + "'"), "PDM");
    // The read-back is compared with the GBK form of the path, so the text must come back as
    // exactly the GBK bytes that went in.
    EXPECT_EQ(stored, Gbk(path));
    EXPECT_EQ(Db().GetRecordCount(Gbk("SELECT COUNT(*) FROM UserSettings WHERE UserLogName='张三'"), "PDM"), 1);
}

TEST_P(StatementTest, QuotedIdMatchesTheIntegerId)
{
    std::string id = AddRow("bob", "a.ini");
    ASSERT_FALSE(id.empty());

    EXPECT_EQ(Db().GetRecordCount(Gbk("SELECT COUNT(*) FROM UserSettings WHERE ID='" + id + "'"), "PDM"), 1);
    // The semicolon sits inside the quoted literal, so this stays one statement, and the read-back
    // expects the semicolon kept as part of the value.
    Exec("UPDATE UserSettings Set UpdateComputer='alpha;' WHERE ID='" + id + "'");
    EXPECT_EQ(Db().GetSelectItemData(Gbk("SELECT UpdateComputer FROM UserSettings WHERE ID='" + id + "'"), "PDM"),
              "alpha;");
}

TEST_P(StatementTest, NewRowIsDownloadedByNoComputer)
{
    std::string id = AddRow("bob", "a.ini");

    // In SQL, `=''` does not match NULL. A count of 1 therefore proves that a new row's
    // UpdateComputer holds the empty string and not NULL.
    EXPECT_EQ(Db().GetRecordCount(Gbk("SELECT COUNT(*) FROM UserSettings WHERE ID='" + id + "' AND UpdateComputer=''"),
                                  "PDM"),
              1);
}

TEST_P(StatementTest, IdsAreNotReusedAfterADelete)
{
    std::string first = AddRow("bob", "a.ini");
    // This removes the only row. If ids were reused, the next AddRow would return the same id as
    // first.
    Exec("DELETE FROM UserSettings WHERE UserLogName='bob'");
    std::string second = AddRow("bob", "a.ini");

    EXPECT_NE(first, second);
}

TEST_P(StatementTest, LikeComparesCase)
{
    std::string id = AddRow("bob", "a.ini");
    Exec("UPDATE UserSettings Set UpdateComputer='ALPHA;' WHERE ID='" + id + "'");

    // The stored value is upper case. Each backend must make LIKE match only the exact case, so
    // the lower-case pattern counts 0.
    EXPECT_EQ(Db().GetRecordCount("SELECT COUNT(*) FROM UserSettings WHERE UpdateComputer LIKE 'alpha;'", "PDM"), 0);
    EXPECT_EQ(Db().GetRecordCount("SELECT COUNT(*) FROM UserSettings WHERE UpdateComputer LIKE 'ALPHA;'", "PDM"), 1);
}

TEST_P(StatementTest, NullValueReadsAsEmptyText)
{
    std::string id = AddRow("bob", "a.ini");
    // GetRecordInfo must count a NULL value as one row whose entry is empty text, not as no row.
    Exec("UPDATE UserSettings Set Remark=NULL WHERE ID='" + id + "'");

    CStringArray values;
    EXPECT_EQ(Db().GetRecordInfo(Gbk("SELECT Remark FROM UserSettings WHERE ID='" + id + "'"), values, "PDM"), 1);
    EXPECT_EQ(Utf8Values(values), std::vector<std::string>{""});
}

// Every way a call can fail gives the failure results and a reason, and changes nothing.
TEST_P(StatementTest, FailedCallsGiveFailureResults)
{
    AddRow("bob", "a.ini");
    // The label in each case feeds SCOPED_TRACE, so a failed expectation names the statement that
    // broke it.
    struct Case {
        const char* what;
        CString statement;
        CString dbName;
    };
    // "other database" differs from the others only in dbName. "two statements" would delete every
    // row if it ran; the count of 1 checked after the loop shows it did not.
    const Case cases[] = {
        {"syntax error", "SELEKT nothing", "PDM"},
        {"unknown table", "SELECT ID FROM NoSuchTable", "PDM"},
        {"other database", "SELECT ID FROM UserSettings", "OTHER"},
        {"invalid GBK", "SELECT ID FROM UserSettings WHERE UserLogName='\x81'", "PDM"},
        {"two statements", "SELECT ID FROM UserSettings; DELETE FROM UserSettings", "PDM"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CStringArray values;
        // The seeded entry checks that a failing GetRecordInfo also clears the array.
        values.Add("stale");
        EXPECT_EQ(Db().GetRecordInfo(c.statement, values, c.dbName), -1);
        EXPECT_TRUE(values.IsEmpty());
        EXPECT_EQ(Db().GetRecordCount(c.statement, c.dbName), -1);
        EXPECT_EQ(Db().GetSelectItemData(c.statement, c.dbName), "");
        // ExecuteSQLStatement reports failure as 0 and success as 1, unlike the -1 that the
        // reading calls give.
        EXPECT_EQ(Db().ExecuteSQLStatement(c.statement, c.dbName), 0);
        EXPECT_FALSE(CQZDBConnect::LastError().empty());
    }
    // A call that succeeds leaves the reason as it was (a count that checks what a refused
    // write left must not hide why it was refused); the next failure replaces it, and only a
    // clear forgets it.
    const std::string refused = CQZDBConnect::LastError();
    // Still one row: no case in the loop changed the table, including the DELETE in "two
    // statements".
    EXPECT_EQ(Db().GetRecordCount("SELECT COUNT(*) FROM UserSettings", "PDM"), 1);
    EXPECT_EQ(Db().ExecuteSQLStatement("UPDATE UserSettings SET Remark='r'", "PDM"), 1);
    EXPECT_EQ(CQZDBConnect::LastError(), refused);
    EXPECT_EQ(Db().GetRecordCount("SELEKT nothing", "PDM"), -1);
    EXPECT_NE(CQZDBConnect::LastError(), refused);
    EXPECT_FALSE(CQZDBConnect::LastError().empty());
    // This is the only call shown that empties the reason. CQZDBConnect::LastError reads it back.
    qzos::ClearLastFailure();
    EXPECT_TRUE(CQZDBConnect::LastError().empty());
}

// A statement run again answers from the database as it is now: after another connection
// wrote, after its table was dropped and made again with other columns, after the same
// statement failed, and after more other statements than a connection keeps compiled.
TEST_P(StatementTest, StatementRunAgainSeesTheDatabaseAsItIsNow)
{
    // Each test starts with an empty table, so the first count is 0.
    const CString count = "SELECT COUNT(*) FROM UserSettings";
    EXPECT_EQ(Db().GetRecordCount(count, "PDM"), 0);
    // RawExecute writes through a separate connection to the same address. The next run of the
    // same count text must see that row.
    RawExecute(m_database->address(),
               "INSERT INTO UserSettings (UserLogName, FilePathName, Remark) VALUES ('eve', 'x.ini', '')");
    EXPECT_EQ(Db().GetRecordCount(count, "PDM"), 1);

    const CString first = "SELECT * FROM Scratch";
    // The same SELECT * text is run before the drop, after it (-1), and after Scratch is made
    // again with B as its first column. Expecting "b" shows that no result shape was kept from the
    // old table.
    Exec("CREATE TABLE Scratch (A integer)");
    Exec("INSERT INTO Scratch VALUES (1)");
    EXPECT_EQ(Db().GetSelectItemData(first, "PDM"), "1");
    Exec("DROP TABLE Scratch");
    CStringArray values;
    EXPECT_EQ(Db().GetRecordInfo(first, values, "PDM"), -1);
    Exec("CREATE TABLE Scratch (B text PRIMARY KEY, A integer)");
    Exec("INSERT INTO Scratch VALUES ('b', 2)");
    EXPECT_EQ(Db().GetSelectItemData(first, "PDM"), "b");

    // B is the primary key, so a second insert of 'c' breaks it and gives 0. After 'c' is deleted,
    // the same text succeeds again.
    const CString insert = "INSERT INTO Scratch VALUES ('c', 3)";
    EXPECT_EQ(Db().ExecuteSQLStatement(insert, "PDM"), 1);
    EXPECT_EQ(Db().ExecuteSQLStatement(insert, "PDM"), 0);
    Exec("DELETE FROM Scratch WHERE B='c'");
    EXPECT_EQ(Db().ExecuteSQLStatement(insert, "PDM"), 1);

    // These are 40 distinct statements. Only A=2 (row 'b') and A=3 (row 'c') exist, so exactly
    // those two counts are 1. The two statements after the loop must still answer correctly.
    for (int a = 0; a < 40; ++a) {
        CString one = Gbk("SELECT COUNT(*) FROM Scratch WHERE A=" + std::to_string(a));
        EXPECT_EQ(Db().GetRecordCount(one, "PDM"), a == 2 || a == 3 ? 1 : 0) << a;
    }
    // One row: the row eve's connection inserted.
    EXPECT_EQ(Db().GetRecordCount(count, "PDM"), 1);
    EXPECT_EQ(Db().GetSelectItemData(first, "PDM"), "b");
}

// A count needs an integer in the first column of a returned row. Both a text column and an empty
// result give -1, unlike the 0 that GetRecordInfo gives for no rows.
TEST_P(StatementTest, CountOfNoIntegerIsFailure)
{
    AddRow("bob", "a.ini");

    EXPECT_EQ(Db().GetRecordCount("SELECT FilePathName FROM UserSettings", "PDM"), -1);
    EXPECT_EQ(Db().GetRecordCount("SELECT ID FROM UserSettings WHERE UserLogName='nobody'", "PDM"), -1);
}

INSTANTIATE_ON_BACKENDS(StatementTest);

}  // namespace
