// A database that an older program made: its table is brought up to date when first opened,
// and what it stored keeps working.
#include <gtest/gtest.h>

#include <filesystem>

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

INSTANTIATE_TEST_SUITE_P(Backends, SchemaUpgradeTest, ::testing::ValuesIn(TestBackends()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace
