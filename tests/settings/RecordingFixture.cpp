#include "settings/RecordingFixture.h"

#include <filesystem>
#include <utility>

#include "QZPDMFC.h"
#include "QZUserManage.h"
#include "fw/Gbk.h"
#include "fw/MessageBox.h"

void RecordingTest::SetUp()
{
    m_db = RecordingBackend::Install();
    std::filesystem::create_directories(m_dir / "app");
    QZSetAppPath(Gbk(m_dir / "app"));
    QZLogOnUser("zhang");
    QZSetMachineInfo("alpha");
    SetMessageBoxHandler([this](HWND owner, const CString& text, const CString& caption, UINT style) {
        EXPECT_EQ(owner, nullptr);
        m_boxes.push_back({GbkToUtf8OrThrow(text), GbkToUtf8OrThrow(caption), style});
        // Only Yes/No questions use the script; std::exchange hands out the scripted answer once
        // and resets it to Yes.
        if ((style & MB_TYPEMASK) != MB_YESNO) return IDOK;
        return std::exchange(m_answer, IDYES);
    });
}

void RecordingTest::TearDown()
{
    SetMessageBoxHandler({});
    QZResetMachineInfo();
    QZLogOffUser();
    QZSetAppPath("");
    CQZDBConnect::CloseCurDBConnect();
}

std::vector<std::string> RecordingTest::Calls() const
{
    std::vector<std::string> calls;
    for (const RecordedCall& call : m_db->Calls()) calls.push_back(call.operation + " " + call.statement);
    return calls;
}

std::string RecordingTest::LocalFile(const std::string& bytes)
{
    // Static, so names never repeat across tests within one run.
    static int count = 0;
    std::string path = m_dir / ("local-" + std::to_string(count++));
    WriteFile(path, bytes);
    return path;
}
