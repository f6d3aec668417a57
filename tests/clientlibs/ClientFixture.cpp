/*
 * Test helpers for the client-library tests. ScopedEnv saves a variable's old value, sets or
 * unsets it, and restores it on destruction. ListFolder and RefCount inspect folders and reference
 * counts. BackendTest builds a TestDatabase inside m_dir and opens it as the current connection
 * before each test, then closes that connection before dropping the database. Exec and AddRow send
 * UTF-8 text as GBK and assert success; AddRow reads the new row's ID back as UTF-8.
 */
#include "clientlibs/ClientFixture.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

ScopedEnv::ScopedEnv(const char* name, std::optional<std::string> value) : m_name(name)
{
    // The old value is read before any change, so the destructor can restore it; if the variable
    // was absent, m_old stays empty and the destructor unsets it.
    if (const char* old = std::getenv(name)) m_old = old;
    if (value) {
        setenv(name, value->c_str(), 1);
    } else {
        unsetenv(name);
    }
}

ScopedEnv::~ScopedEnv()
{
    if (m_old) {
        setenv(m_name.c_str(), m_old->c_str(), 1);
    } else {
        unsetenv(m_name.c_str());
    }
}

std::vector<std::string> ListFolder(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    // The directory iterator's order is unspecified, and sorting makes the result comparable with
    // a fixed list.
    std::sort(names.begin(), names.end());
    return names;
}

unsigned long RefCount(IQZUnknown* object)
{
    // The count is raised and lowered by one, so it ends where it began; this relies on Release
    // returning the count that remains.
    object->AddRef();
    return object->Release();
}

void BackendTest::SetUp()
{
    m_database = std::make_unique<TestDatabase>(GetParam(), m_dir);
    std::string error;
    ASSERT_TRUE(CQZDBConnect::OpenCurDBConnect(m_database->address().c_str(), error)) << error;
}

void BackendTest::TearDown()
{
    // The connection is closed while the database it points at still exists; m_database is
    // released only afterwards.
    CQZDBConnect::CloseCurDBConnect();
    m_database.reset();
}

void BackendTest::Exec(const std::string& statement)
{
    // A result of 1 means the statement worked; on failure the message carries the UTF-8 statement
    // and the connection's last error.
    ASSERT_EQ(Db().ExecuteSQLStatement(Gbk(statement), "PDM"), 1) << statement << ": " << CQZDBConnect::LastError();
}

std::string BackendTest::AddRow(const std::string& logName, const std::string& filePathName)
{
    Exec("INSERT INTO UserSettings (UserLogName, FilePathName, Remark) VALUES ('" + logName + "', '" + filePathName +
         "', '')");
    // The ID is found again by the same user and file pair, and the GBK answer is turned back into
    // UTF-8.
    return Utf8(Db().GetSelectItemData(
        Gbk("SELECT ID FROM UserSettings WHERE UserLogName='" + logName + "' AND FilePathName='" + filePathName + "'"),
        "PDM"));
}
