// The SQLite file shared by several processes.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "clientlibs/ClientFixture.h"
#include "qzdb/Backend.h"
#include "support/Processes.h"

namespace {

// Large enough that a write may leave the write-ahead log for the rollback journal.
constexpr std::size_t kLarge = 9 << 20;

// `size` bytes that differ with `seed`.
std::string LargeBytes(std::size_t size, char seed)
{
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(seed + i * 131 + (i >> 13));
    return bytes;
}

// Stores `bytes` in the row through the current connection, in pieces of 1 MiB; the source
// fails after `failAfter` bytes. False with the reason.
bool WriteValue(const std::string& rowQuery, const std::string& bytes, std::string& error,
                std::size_t failAfter = std::string::npos)
{
    std::size_t offset = 0;
    auto source = [&](char* buffer, std::size_t capacity) {
        if (offset >= failAfter) return -1L;
        std::size_t piece = std::min<std::size_t>({capacity, 1 << 20, bytes.size() - offset});
        bytes.copy(buffer, piece, offset);
        offset += piece;
        return static_cast<long>(piece);
    };
    return CQZDBConnect::GetCurDBConnect()->Backend()->WriteBlob(rowQuery, "DocContent", bytes.size(), source, error);
}

// The row's value through the current connection; empty when it cannot be read.
std::string ReadValue(const std::string& rowQuery, const std::string& column = "DocContent")
{
    std::string bytes, error;
    auto sink = [&](const char* data, std::size_t size) {
        bytes.append(data, size);
        return true;
    };
    if (!CQZDBConnect::GetCurDBConnect()->Backend()->ReadBlob(
            rowQuery, column, [](std::uint64_t) {}, sink, error))
        return "";
    return bytes;
}

class SqliteFileTest : public ::testing::Test {
protected:
    void TearDown() override { CQZDBConnect::CloseCurDBConnect(); }

    // Opens the file as the current connection of this process.
    static bool Open(const std::string& path)
    {
        std::string error;
        return CQZDBConnect::OpenCurDBConnect(("sqlite:" + path).c_str(), error);
    }

    // Opens the file and adds bob's row for a.ini; gives the query that designates it.
    static std::string OpenWithRow(const std::string& path)
    {
        if (!Open(path)) return "";
        CQZDBConnect& db = *CQZDBConnect::GetCurDBConnect();
        db.ExecuteSQLStatement(
            "INSERT INTO UserSettings (UserLogName, FilePathName, Remark) VALUES ('bob', 'a.ini', '')", "PDM");
        return "SELECT * FROM UserSettings WHERE ID='" +
               std::string(db.GetSelectItemData("SELECT ID FROM UserSettings", "PDM").c_str()) + "'";
    }

    static CString Pragma(const char* name) { return CQZDBConnect::GetCurDBConnect()->GetSelectItemData(name, "PDM"); }

    TempDir m_dir;
    std::string m_path = m_dir / "pdm.db";
};

TEST_F(SqliteFileTest, UsesWriteAheadLog)
{
    ASSERT_TRUE(Open(m_path));

    EXPECT_EQ(CQZDBConnect::GetCurDBConnect()->GetSelectItemData("PRAGMA journal_mode", "PDM"), "wal");
}

// A large value written while no other connection has the file open: stored whole or not at
// all, the replaced one kept as a version, and the file back on the write-ahead log after.
TEST_F(SqliteFileTest, LargeValueIsWrittenWholeOrNotAtAll)
{
    const std::string query = OpenWithRow(m_path);
    ASSERT_FALSE(query.empty());
    EXPECT_EQ(Pragma("PRAGMA page_size"), "65536");
    const std::string first = LargeBytes(kLarge, 'a');
    const std::string second = LargeBytes(kLarge + 1, 'b');
    std::string error;
    ASSERT_TRUE(WriteValue(query, first, error)) << error;

    EXPECT_FALSE(WriteValue(query, second, error, kLarge / 2));
    EXPECT_EQ(ReadValue(query), first);
    EXPECT_EQ(CQZDBConnect::GetCurDBConnect()->GetRecordCount("SELECT COUNT(*) FROM UserSettingsHistory", "PDM"), 0);

    ASSERT_TRUE(WriteValue(query, second, error)) << error;
    EXPECT_EQ(ReadValue(query), second);
    EXPECT_EQ(ReadValue("SELECT * FROM UserSettingsHistory WHERE Version='1'", "Content"), first);
    EXPECT_EQ(Pragma("PRAGMA journal_mode"), "wal");
    EXPECT_EQ(Pragma("PRAGMA integrity_check"), "ok");
    EXPECT_FALSE(std::filesystem::exists(m_path + "-journal"));
}

// Processes that read while another writes large values, each through its own connection,
// wait for the writer instead of failing, and always read one whole value.
TEST_F(SqliteFileTest, ReadersWaitOutLargeWrites)
{
    constexpr int kReaders = 3;
    constexpr int kWrites = 4;
    constexpr int kReads = 12;
    const std::string query = OpenWithRow(m_path);
    const std::string values[] = {LargeBytes(kLarge, 'a'), LargeBytes(kLarge, 'b')};
    std::string error;
    ASSERT_TRUE(WriteValue(query, values[0], error)) << error;
    CQZDBConnect::CloseCurDBConnect();

    std::vector<int> statuses = RunProcessesAtOnce(kReaders + 1, [&](int p) {
        bool ok = true;
        for (int i = 0; ok && i < (p == 0 ? kWrites : kReads); ++i) {
            // Each read or write opens the file anew, so some come while the file is on
            // the rollback journal.
            ok = Open(m_path);
            std::string reason;
            if (ok && p == 0) ok = WriteValue(query, values[(i + 1) % 2], reason);
            if (ok && p != 0) {
                const std::string got = ReadValue(query);
                ok = got == values[0] || got == values[1];
            }
            CQZDBConnect::CloseCurDBConnect();
        }
        return ok ? 0 : 1;
    });
    EXPECT_EQ(statuses, std::vector<int>(kReaders + 1, 0));

    ASSERT_TRUE(Open(m_path));
    EXPECT_EQ(ReadValue(query), values[kWrites % 2]);
    EXPECT_EQ(Pragma("PRAGMA integrity_check"), "ok");
}

TEST_F(SqliteFileTest, OpeningAgainKeepsTheRows)
{
    ASSERT_TRUE(Open(m_path));
    ASSERT_EQ(CQZDBConnect::GetCurDBConnect()->ExecuteSQLStatement(
                  "INSERT INTO UserSettings (UserLogName, FilePathName, Remark) VALUES ('bob', 'a.ini', '')", "PDM"),
              1);
    CQZDBConnect::CloseCurDBConnect();

    ASSERT_TRUE(Open(m_path));
    EXPECT_EQ(CQZDBConnect::GetCurDBConnect()->GetRecordCount("SELECT COUNT(*) FROM UserSettings", "PDM"), 1);
}

// Processes writing at the same time wait for each other instead of failing.
TEST_F(SqliteFileTest, SeveralProcessesWriteAtOnce)
{
    constexpr int kProcesses = 4;
    constexpr int kRows = 50;
    ASSERT_TRUE(Open(m_path));
    CQZDBConnect::CloseCurDBConnect();
    std::vector<int> statuses = RunProcessesAtOnce(kProcesses, [&](int p) {
        bool ok = Open(m_path);
        for (int i = 0; ok && i < kRows; ++i) {
            CString insert;
            insert.Format("INSERT INTO UserSettings (UserLogName, FilePathName, Remark) VALUES ('p%d', 'f%d', '')", p,
                          i);
            ok = CQZDBConnect::GetCurDBConnect()->ExecuteSQLStatement(insert, "PDM") == 1;
        }
        return ok ? 0 : 1;
    });
    EXPECT_EQ(statuses, std::vector<int>(kProcesses, 0));

    ASSERT_TRUE(Open(m_path));
    EXPECT_EQ(CQZDBConnect::GetCurDBConnect()->GetRecordCount("SELECT COUNT(*) FROM UserSettings", "PDM"),
              kProcesses * kRows);
}

}  // namespace
