// Shared pieces of the client-library tests: environment variables set for one test, GBK
// text from UTF-8, whole-file helpers, and a fixture with a fresh database of each backend
// opened as the current connection.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "QZDBConnection.h"
#include "QZUnknown.h"
#include "fw/CString.h"
#include "support/FileContent.h"
#include "support/Gbk.h"
#include "support/TempDir.h"
#include "support/TestDatabase.h"

// Sets (or, with nullopt, unsets) an environment variable and puts the old value back when
// it goes.
class ScopedEnv {
public:
    ScopedEnv(const char* name, std::optional<std::string> value);
    ~ScopedEnv();
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    std::string m_name;
    std::optional<std::string> m_old;
};

// Names in `folder`, "." and ".." left out, sorted.
std::vector<std::string> ListFolder(const std::string& folder);

// The number of references on `object` now.
unsigned long RefCount(IQZUnknown* object);

// A fresh database of the backend named by the parameter, opened as the current
// connection; closed again after the test.
class BackendTest : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override;
    void TearDown() override;

    CQZDBConnect& Db() { return *CQZDBConnect::GetCurDBConnect(); }
    // Runs a statement given in UTF-8 and expects it to work.
    void Exec(const std::string& statement);
    // Inserts a row for (logName, filePathName) and gives its ID as text.
    std::string AddRow(const std::string& logName, const std::string& filePathName);

    TempDir m_dir;
    std::unique_ptr<TestDatabase> m_database;
};
