// A database that an older program made: its table is brought up to date when first opened,
// and what it stored keeps working.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "QZDBConnection.h"
#include "QZSaveFile.h"
#include "support/FileContent.h"
#include "support/TempDir.h"
#include "support/TestDatabase.h"

namespace {

// The table as older programs made it, with one stored file ("hi") marked by alpha.
std::string olderTable(const std::string& backend)
{
    if (backend == "sqlite")
        return "CREATE TABLE UserSettings (ID INTEGER PRIMARY KEY AUTOINCREMENT, UserLogName TEXT, "
               "FilePathName TEXT, UpdateComputer TEXT NOT NULL DEFAULT '', Remark TEXT, DocContent BLOB);"
               "INSERT INTO UserSettings (UserLogName, FilePathName, UpdateComputer, Remark, DocContent) "
               "VALUES ('bob', 'a.ini', 'alpha;', '', X'6869');";
    return "CREATE TABLE UserSettings (ID bigint GENERATED ALWAYS AS IDENTITY PRIMARY KEY, UserLogName text, "
           "FilePathName text, UpdateComputer text NOT NULL DEFAULT '', Remark text, DocContent oid);"
           "INSERT INTO UserSettings (UserLogName, FilePathName, UpdateComputer, Remark, DocContent) "
           "VALUES ('bob', 'a.ini', 'alpha;', '', lo_from_bytea(0, 'hi'));";
}

class SchemaUpgradeTest : public ::testing::TestWithParam<std::string> {
protected:
    void TearDown() override { CQZDBConnect::CloseCurDBConnect(); }

    // Opens the database as this program made it and stores "stored" as row 1 (`row`).
    void StoreOneFile()
    {
        std::string error;
        ASSERT_TRUE(CQZDBConnect::OpenCurDBConnect(m_database.address().c_str(), error)) << error;
        CQZDBConnect& db = *CQZDBConnect::GetCurDBConnect();
        ASSERT_EQ(
            db.ExecuteSQLStatement("INSERT INTO UserSettings (UserLogName, FilePathName) VALUES ('bob', 'a')", "PDM"),
            1);
        WriteFile(m_dir / "in", "stored");
        CQZSaveFileToDB transfer;
        ASSERT_EQ(transfer.PushFileToDB(row, (m_dir / "in").c_str(), "DocContent", "PDM"), 1);
    }

    const CString row = "SELECT * FROM UserSettings WHERE ID='1'";

    TempDir m_dir;
    TestDatabase m_database{GetParam(), m_dir};
};

TEST_P(SchemaUpgradeTest, OlderTableIsUpgradedInPlaceAndItsContentStillDownloads)
{
    RawExecute(m_database.address(), olderTable(GetParam()));
    std::string error;
    ASSERT_TRUE(CQZDBConnect::OpenCurDBConnect(m_database.address().c_str(), error)) << error;
    CQZDBConnect& db = *CQZDBConnect::GetCurDBConnect();
    EXPECT_EQ(db.GetRecordCount("SELECT COUNT(*) FROM UserSettings WHERE ContentHash IS NULL", "PDM"), 1);

    // Content stored without a hash downloads as before.
    CQZSaveFileToDB transfer;
    EXPECT_EQ(transfer.PopFileFromDB(row, (m_dir / "out").c_str(), "DocContent", "PDM"), "");
    EXPECT_EQ(ReadFile(m_dir / "out"), "hi");

    // The next overwrite keeps it as a version, stores a hash and clears the marks.
    WriteFile(m_dir / "in", "new");
    ASSERT_EQ(transfer.PushFileToDB(row, (m_dir / "in").c_str(), "DocContent", "PDM"), 1);
    EXPECT_EQ(db.GetRecordCount("SELECT COUNT(*) FROM UserSettingsHistory WHERE Version='1'", "PDM"), 1);
    EXPECT_EQ(db.GetSelectItemData("SELECT ContentHash FROM UserSettings", "PDM").GetLength(), 64);
    EXPECT_EQ(db.GetSelectItemData("SELECT UpdateComputer FROM UserSettings", "PDM"), "");
    CQZDBConnect::CloseCurDBConnect();

    // Opening the upgraded database again changes nothing.
    ASSERT_TRUE(CQZDBConnect::OpenCurDBConnect(m_database.address().c_str(), error)) << error;
    EXPECT_EQ(CQZDBConnect::GetCurDBConnect()->GetRecordCount("SELECT COUNT(*) FROM UserSettingsHistory", "PDM"), 1);
}

// Bytes that no longer match the hash stored with them are never written out.
TEST_P(SchemaUpgradeTest, DamagedContentIsRefusedAndTheLocalFileKept)
{
    ASSERT_NO_FATAL_FAILURE(StoreOneFile());
    CQZDBConnect& db = *CQZDBConnect::GetCurDBConnect();
    CQZSaveFileToDB transfer;
    ASSERT_EQ(db.ExecuteSQLStatement(
                  "UPDATE UserSettings SET ContentHash='" + CString(std::string(64, '0').c_str()) + "'", "PDM"),
              1);

    WriteFile(m_dir / "out", "local");
    CString failure = transfer.PopFileFromDB(row, (m_dir / "out").c_str(), "DocContent", "PDM");
    EXPECT_NE(std::string(failure.c_str()).find("damaged"), std::string::npos) << failure.c_str();
    EXPECT_EQ(ReadFile(m_dir / "out"), "local");
    for (const auto& entry : std::filesystem::directory_iterator(m_dir.path()))
        EXPECT_NE(entry.path().filename().string().rfind(".qz-", 0), 0u)
            << "a temporary file is left: " << entry.path();
}

// A program that replaces the content without hashing it leaves no hash: the old one would
// call the new content damaged. The replaced content is kept as a version all the same.
TEST_P(SchemaUpgradeTest, ContentReplacedWithoutAHashDownloadsUnchecked)
{
    ASSERT_NO_FATAL_FAILURE(StoreOneFile());
    CQZDBConnect& db = *CQZDBConnect::GetCurDBConnect();
    CQZSaveFileToDB transfer;

    const char* older = GetParam() == "sqlite" ? "UPDATE UserSettings SET DocContent=X'6869'"
                                               : "UPDATE UserSettings SET DocContent=lo_from_bytea(0, 'hi')";
    RawExecute(m_database.address(), older);
    EXPECT_EQ(db.GetRecordCount("SELECT COUNT(*) FROM UserSettings WHERE ContentHash IS NULL", "PDM"), 1);
    EXPECT_EQ(transfer.PopFileFromDB(row, (m_dir / "out").c_str(), "DocContent", "PDM"), "");
    EXPECT_EQ(ReadFile(m_dir / "out"), "hi");
    EXPECT_EQ(db.GetRecordCount("SELECT COUNT(*) FROM UserSettingsHistory WHERE Version='1'", "PDM"), 1);
}

// Tables that other programs made with the documented columns: rows no computer marked hold
// null, the columns come in another order, and the program added a column, an index and a
// view of its own. Each opens; every row, value and ID stays, null marks read as the empty
// list, and the table works for this program and for the other one.
struct OtherTable {
    const char* what;
    std::string sqlite;
    std::string postgres;
};

const std::vector<OtherTable>& otherTables()
{
    static const std::vector<OtherTable> tables{
        {"documented columns only",
         "CREATE TABLE UserSettings (ID INTEGER PRIMARY KEY AUTOINCREMENT, UserLogName TEXT, FilePathName TEXT, "
         "UpdateComputer TEXT, Remark TEXT, DocContent BLOB);",
         "CREATE TABLE UserSettings (ID serial PRIMARY KEY, UserLogName text, FilePathName text, "
         "UpdateComputer text, Remark text, DocContent oid);"},
        {"other order, a column, an index and a view of the other program",
         "CREATE TABLE usersettings (DocContent BLOB, remark TEXT, Owner TEXT NOT NULL DEFAULT 'it''s', "
         "ID INTEGER PRIMARY KEY AUTOINCREMENT, UserLogName TEXT, UpdateComputer TEXT, FilePathName TEXT, "
         "ContentHash TEXT);"
         "CREATE INDEX Other_Owner ON usersettings (Owner);"
         "CREATE VIEW OtherView AS SELECT ID, Owner FROM usersettings;",
         "CREATE TABLE usersettings (DocContent oid, remark text, Owner text NOT NULL DEFAULT 'it''s', "
         "ID serial PRIMARY KEY, UserLogName text, UpdateComputer text, FilePathName text, ContentHash text);"
         "CREATE INDEX Other_Owner ON usersettings (Owner);"
         "CREATE VIEW OtherView AS SELECT ID, Owner FROM usersettings;"},
    };
    return tables;
}

// The rows the other program stored: 1 marked by alpha with content "hi", 3 unmarked (null)
// without content; the row it removed had ID 4.
std::string otherRows(const std::string& backend)
{
    const std::string content = backend == "sqlite" ? "X'6869'" : "lo_from_bytea(0, 'hi')";
    return "INSERT INTO UserSettings (ID, UserLogName, FilePathName, UpdateComputer, Remark, DocContent) "
           "VALUES (1, 'bob', 'a.ini', 'alpha;', 'r1', " +
           content +
           ");"
           "INSERT INTO UserSettings (ID, UserLogName, FilePathName, Remark) VALUES (3, 'bob', 'b.ini', 'r3');"
           "INSERT INTO UserSettings (ID, UserLogName, FilePathName, Remark) VALUES (4, 'bob', 'c.ini', 'r4');"
           "DELETE FROM UserSettings WHERE ID = 4;" +
           (backend == "sqlite" ? "" : "SELECT setval('usersettings_id_seq', 4);");
}

TEST_P(SchemaUpgradeTest, TablesOfOtherProgramsOpenKeepTheirRowsAndWork)
{
    for (const OtherTable& table : otherTables()) {
        SCOPED_TRACE(table.what);
        TempDir dir;
        TestDatabase database(GetParam(), dir);
        RawExecute(database.address(),
                   (GetParam() == "sqlite" ? table.sqlite : table.postgres) + otherRows(GetParam()));
        std::string error;
        ASSERT_TRUE(CQZDBConnect::OpenCurDBConnect(database.address().c_str(), error)) << error;
        CQZDBConnect& db = *CQZDBConnect::GetCurDBConnect();

        CStringArray rows;
        db.GetRecordInfo("SELECT ID || ' ' || FilePathName || ' ' || Remark FROM UserSettings ORDER BY ID", rows,
                         "PDM");
        ASSERT_EQ(rows.GetSize(), 2);
        EXPECT_EQ(rows[0], "1 a.ini r1");
        EXPECT_EQ(rows[1], "3 b.ini r3");
        EXPECT_EQ(db.GetRecordCount("SELECT COUNT(*) FROM UserSettings WHERE ID = 3 AND UpdateComputer IS NULL", "PDM"),
                  1);
        EXPECT_EQ(db.GetSelectItemData("SELECT UpdateComputer FROM UserSettings WHERE ID='3'", "PDM"), "");
        EXPECT_EQ(db.GetSelectItemData("SELECT UpdateComputer FROM UserSettings WHERE ID='1'", "PDM"), "alpha;");
        CQZSaveFileToDB transfer;
        EXPECT_EQ(transfer.PopFileFromDB(row, (dir / "out").c_str(), "DocContent", "PDM"), "");
        EXPECT_EQ(ReadFile(dir / "out"), "hi");

        // This program's insert gives the next ID never given out, and an overwrite keeps a version.
        ASSERT_EQ(
            db.ExecuteSQLStatement(
                "INSERT INTO UserSettings (UserLogName, FilePathName, Remark) VALUES ('bob', 'd.ini', '')", "PDM"),
            1)
            << CQZDBConnect::LastError();
        EXPECT_EQ(db.GetSelectItemData("SELECT ID FROM UserSettings WHERE FilePathName='d.ini'", "PDM"), "5");
        WriteFile(dir / "in", "new");
        ASSERT_EQ(transfer.PushFileToDB(row, (dir / "in").c_str(), "DocContent", "PDM"), 1);
        EXPECT_EQ(db.GetRecordCount("SELECT COUNT(*) FROM UserSettingsHistory", "PDM"), 1);
        CQZDBConnect::CloseCurDBConnect();

        // The other program's own statements still work.
        if (std::string(table.what).find("view") != std::string::npos) {
            RawExecute(database.address(),
                       "INSERT INTO UserSettings (UserLogName, FilePathName, Owner) "
                       "VALUES ('carl', 'e.ini', 'other')");
            ASSERT_TRUE(CQZDBConnect::OpenCurDBConnect(database.address().c_str(), error)) << error;
            EXPECT_EQ(CQZDBConnect::GetCurDBConnect()->GetRecordCount(
                          "SELECT COUNT(*) FROM OtherView WHERE Owner IN ('it''s', 'other')", "PDM"),
                      4);
            CQZDBConnect::CloseCurDBConnect();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, SchemaUpgradeTest, ::testing::ValuesIn(TestBackends()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace
