// A PostgreSQL server that goes away and comes back while one process keeps its connection:
// a private server of this test is stopped between operations, every operation then fails
// with 0 (and its message where it has one) and leaves the local files and the stored rows
// as they were, and once the server is back the next operation reconnects and succeeds.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <sstream>
#include <string>

#include "QZDBConnection.h"
#include "QZPDMFC.h"
#include "QZUserManage.h"
#include "QZUserSettings/QZUserSettingsManage.h"
#include "fw/MessageBox.h"
#include "support/FileContent.h"
#include "support/TempDir.h"

namespace {

// Runs `script` in bash with the test run's PostgreSQL helpers; its standard output.
std::string pgScript(const std::string& script)
{
    std::string command = "bash -c 'source " QZ_POSTGRES_SCRIPT " && " + script + "'";
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) throw std::runtime_error("cannot run bash");
    std::string out;
    char buffer[256];
    while (size_t got = fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, got);
    if (pclose(pipe) != 0) throw std::runtime_error("failed: " + script + "\n" + out);
    return out;
}

// A private server of this test, stopped and started at will.
class PrivateServer {
public:
    PrivateServer()
    {
        std::istringstream started(pgScript("pg_start >/dev/null && echo \"$PG_DIR $PG_PORT\""));
        started >> m_dir >> m_port;
    }
    ~PrivateServer() { pgScript("PG_DIR=" + m_dir + " pg_stop >/dev/null"); }

    std::string Url() const { return "postgresql://postgres@127.0.0.1:" + m_port + "/postgres"; }
    void Stop() { pgScript(control() + " -m immediate -w stop >/dev/null"); }
    void Start()
    {
        pgScript(control() + " -l " + m_dir + "/server.log -w -t 60 -o \"-c listen_addresses=127.0.0.1 -p " + m_port +
                 " -k " + m_dir + " -c fsync=off\" start >/dev/null");
    }

private:
    std::string control() const { return "pg_as \"$(pg_bindir)/pg_ctl\" -D " + m_dir + "/data"; }

    std::string m_dir;
    std::string m_port;
};

struct Step {
    const char* name;
    std::function<int(CQZUserSettingsManage&)> run;
    bool message;  // a failure shows an error box
};

class ServerRestartTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (std::getenv("QZ_TEST_PG_URL") == nullptr) GTEST_SKIP() << "a run without PostgreSQL";
        m_server = std::make_unique<PrivateServer>();
        std::string error;
        ASSERT_TRUE(CQZDBConnect::OpenCurDBConnect(m_server->Url().c_str(), error)) << error;
        QZSetAppPath((m_dir / "app").c_str());
        QZLogOnUser("zhang");
        QZSetMachineInfo("alpha");
        SetMessageBoxHandler([this](HWND, const CString&, const CString&, UINT style) {
            if ((style & MB_TYPEMASK) != MB_YESNO) ++m_errors;
            return IDYES;
        });
    }
    void TearDown() override
    {
        SetMessageBoxHandler({});
        QZResetMachineInfo();
        QZLogOffUser();
        QZSetAppPath("");
        CQZDBConnect::CloseCurDBConnect();
        m_server.reset();
    }

    std::string Local() const { return m_dir / "app/Settings/zhang/a.ini"; }

    TempDir m_dir;
    std::unique_ptr<PrivateServer> m_server;
    int m_errors = 0;
};

TEST_F(ServerRestartTest, OperationsFailWhileTheServerIsAwayAndReconnectAfter)
{
    CQZUserSettingsManage manage;
    WriteFile(m_dir / "v1", "first");
    WriteFile(m_dir / "v2", "second");
    ASSERT_EQ(manage.SetSettings((m_dir / "v1").c_str(), "Settings\\zhang\\a.ini", "", "zhang"), 1);
    ASSERT_EQ(manage.LoadSettings("zhang"), 1);
    const std::string upload = m_dir / "v2";
    const Step steps[] = {
        {"upload",
         [&](CQZUserSettingsManage& m) { return m.SetSettings(upload.c_str(), "Settings\\zhang\\a.ini", "", "zhang"); },
         true},
        {"full download", [](CQZUserSettingsManage& m) { return m.LoadSettings("zhang"); }, false},
        {"single-file download",
         [](CQZUserSettingsManage& m) { return m.LoadSettings("Settings\\zhang\\a.ini", "zhang"); }, false},
        {"mark", [](CQZUserSettingsManage& m) { return m.SetLoadedFlag(1, "zhang"); }, true},
        {"load check", [](CQZUserSettingsManage& m) { return m.SettingsIsLoaded("zhang"); }, false},
        {"removal", [](CQZUserSettingsManage& m) { return m.RemoveSettings("Settings\\zhang\\b.ini", "zhang"); },
         false},
    };
    m_server->Stop();
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        int errors = m_errors;
        EXPECT_EQ(step.run(manage), 0);
        EXPECT_EQ(m_errors - errors, step.message ? 1 : 0);
        EXPECT_EQ(ReadFile(Local()), "first");
    }
    m_server->Start();
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        EXPECT_EQ(step.run(manage), 1);
    }
    EXPECT_EQ(ReadFile(Local()), "second");
}

}  // namespace
