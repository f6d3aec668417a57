/*
 * Runs each settings test against a fresh database of the backend named by the test parameter,
 * opened as the current connection, with real application and scratch folders, zhang logged on and
 * computer alpha. Upload goes through the manager, while Value, Count and Execute reach the table
 * directly over the same connection, converting text between UTF-8 and GBK. TearDown reverses
 * SetUp and destroys the database last.
 */
#include "settings/SettingsFixture.h"

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "QZPDMFC.h"
#include "QZUserManage.h"
#include "fw/MessageBox.h"
#include "qzcore/SqlText.h"

namespace {

CQZDBConnect& connection()
{
    // Throws rather than dereferencing null, so a helper used without an open connection fails the
    // test loudly.
    CQZDBConnect* db = CQZDBConnect::GetCurDBConnect();
    if (db == nullptr) throw std::runtime_error("no current connection");
    return *db;
}

}  // namespace

std::string Quoted(const std::string& value)
{
    return qzcore::QuotedLiteral(value);
}

bool Exists(const std::string& path)
{
    struct stat info;
    // lstat does not follow links, so a dangling symbolic link still counts as existing.
    return lstat(path.c_str(), &info) == 0;
}

void SettingsTest::SetUp()
{
    m_database = std::make_unique<TestDatabase>(GetParam(), m_dir);
    std::string error;
    ASSERT_TRUE(CQZDBConnect::OpenCurDBConnect(m_database->address().c_str(), error)) << error;
    m_app = m_dir / "app";
    std::filesystem::create_directories(m_app);
    std::filesystem::create_directories(m_dir / "outside");
    QZSetAppPath(Gbk(m_app));
    QZLogOnUser("zhang");
    QZSetMachineInfo("alpha");
    SetMessageBoxHandler([this](HWND, const CString& text, const CString& caption, UINT style) {
        m_boxes.push_back({Utf8(text), Utf8(caption), style});
        if ((style & MB_TYPEMASK) != MB_YESNO) return IDOK;
        // Queued answers are consumed front first; once the queue is empty, every question is
        // answered Yes.
        if (m_answers.empty()) return IDYES;
        int answer = m_answers.front();
        m_answers.erase(m_answers.begin());
        return answer;
    });
}

void SettingsTest::TearDown()
{
    SetMessageBoxHandler({});
    QZResetMachineInfo();
    QZLogOffUser();
    QZSetAppPath("");
    // Closed before the database object is destroyed, so no connection is left open on it.
    CQZDBConnect::CloseCurDBConnect();
    m_database.reset();
}

int SettingsTest::Upload(const std::string& filePathName, const std::string& bytes, const std::string& logName,
                         const std::string& remark)
{
    // A new scratch file per upload, numbered by m_uploads, so the file of an earlier upload is
    // never rewritten.
    std::string local = m_dir / ("upload-" + std::to_string(m_uploads++));
    WriteFile(local, bytes);
    return m_manage.SetSettings(Gbk(local), Gbk(filePathName), Gbk(remark), Gbk(logName));
}

std::string SettingsTest::Value(const std::string& query)
{
    return Utf8(connection().GetSelectItemData(Gbk(query), "PDM"));
}

long SettingsTest::Count(const std::string& query)
{
    return connection().GetRecordCount(Gbk(query), "PDM");
}

void SettingsTest::Execute(const std::string& statement)
{
    // A result of 0 means the statement failed; throwing stops a test whose arrangement did not
    // happen.
    if (connection().ExecuteSQLStatement(Gbk(statement), "PDM") == 0) throw std::runtime_error("failed: " + statement);
}

std::string SettingsTest::ListOf(const std::string& logName, const std::string& filePathName)
{
    return Value("SELECT UpdateComputer FROM UserSettings WHERE UserLogName=" + Quoted(logName) +
                 " AND FilePathName=" + Quoted(filePathName));
}

void SettingsTest::SetList(const std::string& logName, const std::string& filePathName, const std::string& list)
{
    Execute("UPDATE UserSettings SET UpdateComputer=" + Quoted(list) + " WHERE UserLogName=" + Quoted(logName) +
            " AND FilePathName=" + Quoted(filePathName));
}

void SettingsTest::AddRow(const std::string& logName, const std::string& filePathName)
{
    // Inserted under a name of its own and renamed, so that a pair can be doubled as older
    // programs could: the database takes only one new row per pair.
    Execute("INSERT INTO UserSettings (UserLogName, FilePathName, Remark) VALUES (" + Quoted(logName) +
            ", '(being added)', '')");
    // Matches on the placeholder alone, not on the log name, so it relies on no other row still
    // carrying that placeholder.
    Execute("UPDATE UserSettings SET FilePathName=" + Quoted(filePathName) + " WHERE FilePathName='(being added)'");
}

void SettingsTest::SetNoList(const std::string& logName, const std::string& filePathName)
{
    // NULL, unlike an empty list set through SetList, is the case the manager's statements cover
    // with IS NULL and COALESCE.
    Execute("UPDATE UserSettings SET UpdateComputer=NULL WHERE UserLogName=" + Quoted(logName) +
            " AND FilePathName=" + Quoted(filePathName));
}
