// The statement trace: one line per call, operation TAB statement in UTF-8.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sstream>

#include "QZSaveFile.h"
#include "clientlibs/ClientFixture.h"
#include "fw/CStringArray.h"
#include "qzdb/Trace.h"
#include "support/Processes.h"
#include "support/RecordingBackend.h"

namespace {

// std::getline drops each newline, so a trailing "\n" adds no empty last entry.
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Members are built in declaration order. m_trace uses m_dir, and m_env uses m_trace, so
// QZ_TRACE_SQL points into the temporary folder for the whole test; the three declarations must
// keep this order.
class TraceTest : public ::testing::Test {
protected:
    // Closes the current connection that GetCurDBConnect gave out in the test.
    void TearDown() override { CQZDBConnect::CloseCurDBConnect(); }

    TempDir m_dir;
    std::string m_trace = m_dir / "trace.log";
    ScopedEnv m_env{"QZ_TRACE_SQL", m_trace};
};

TEST_F(TraceTest, EveryCallIsOneLine)
{
    auto backend = RecordingBackend::Install();
    CQZDBConnect& db = *CQZDBConnect::GetCurDBConnect();
    CStringArray values;
    db.GetRecordCount(Gbk("SELECT COUNT(*) FROM UserSettings WHERE UserLogName='张三'"), "PDM");
    db.GetRecordInfo("SELECT ID FROM UserSettings", values, "PDM");
    db.GetSelectItemData("SELECT FilePathName FROM UserSettings WHERE ID='1'", "PDM");
    db.ExecuteSQLStatement("DELETE FROM UserSettings WHERE UserLogName='a\nb'", "PDM");
    // A byte that is not valid GBK is expected in the trace unchanged.
    db.ExecuteSQLStatement("DELETE FROM UserSettings WHERE UserLogName='\x81'", "PDM");
    CQZSaveFileToDB transfer;
    // Neither transfer's local file exists. The expected lines still list both, so a call is
    // traced whatever its outcome.
    transfer.PushFileToDB("SELECT * FROM UserSettings WHERE ID='1'", (m_dir / "none").c_str(), "DocContent", "PDM");
    transfer.PopFileFromDB("SELECT * FROM UserSettings WHERE ID='2'", (m_dir / "out").c_str(), "DocContent", "PDM");

    EXPECT_EQ(Lines(ReadFile(m_trace)),
              (std::vector<std::string>{
                  "GetRecordCount\tSELECT COUNT(*) FROM UserSettings WHERE UserLogName='张三'",
                  "GetRecordInfo\tSELECT ID FROM UserSettings",
                  "GetSelectItemData\tSELECT FilePathName FROM UserSettings WHERE ID='1'",
                  // A line break inside a statement is written as \n, keeping the call on one line.
                  "ExecuteSQLStatement\tDELETE FROM UserSettings WHERE UserLogName='a\\nb'",
                  // Not valid GBK: the bytes as they are.
                  "ExecuteSQLStatement\tDELETE FROM UserSettings WHERE UserLogName='\x81'",
                  "PushFileToDB\tSELECT * FROM UserSettings WHERE ID='1'",
                  "PopFileFromDB\tSELECT * FROM UserSettings WHERE ID='2'",
              }));
}

TEST_F(TraceTest, CallsWithoutAConnectionAreTracedToo)
{
    // A default-built CQZDBConnect; the expected trace still holds exactly its one call.
    CQZDBConnect none;
    none.GetRecordCount("SELECT COUNT(*) FROM UserSettings", "PDM");

    EXPECT_EQ(ReadFile(m_trace), "GetRecordCount\tSELECT COUNT(*) FROM UserSettings\n");
}

TEST_F(TraceTest, SeveralProcessesShareOneFile)
{
    constexpr int kProcesses = 4;
    constexpr int kLines = 200;
    // Four processes each write 200 lines of "SELECT " plus 300 copies of their own letter. Every
    // line must keep its exact length and a single letter, so no write was split or mixed with
    // another process's bytes.
    RunProcessesAtOnce(kProcesses, [&](int p) {
        std::string statement = "SELECT " + std::string(300, static_cast<char>('a' + p));
        for (int i = 0; i < kLines; ++i) QZTrace("GetRecordCount", statement.c_str());
        return 0;
    });

    std::vector<std::string> lines = Lines(ReadFile(m_trace));
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(kProcesses * kLines));
    for (const std::string& line : lines) {
        ASSERT_EQ(line.size(), std::string("GetRecordCount\tSELECT ").size() + 300);
        // The search starts 300 characters before the end and looks for any character unlike the
        // last. npos means all 300 characters are the same letter.
        EXPECT_EQ(line.find_first_not_of(line.back(), line.size() - 300), std::string::npos) << line;
    }
}

}  // namespace
