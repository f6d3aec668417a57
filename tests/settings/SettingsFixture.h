// A settings manager on a real database and a real application folder: one fresh database
// of the backend under test, an application folder in a temporary folder, a logged-on user,
// this computer's name, and a message-box handler that records every box and answers from a
// script.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "QZDBConnection.h"
#include "QZUserSettings/QZUserSettingsManage.h"
#include "fw/CString.h"
#include "support/FileContent.h"
#include "support/Gbk.h"
#include "support/TempDir.h"
#include "support/TestDatabase.h"

// One message box as the manager showed it, its texts back in UTF-8.
struct ShownBox {
    std::string text;
    std::string caption;
    unsigned style;
};

// `value` as an SQL text literal: between apostrophes, its own apostrophes doubled.
std::string Quoted(const std::string& value);

bool Exists(const std::string& path);

class SettingsTest : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override;
    void TearDown() override;

    // The application folder as a POSIX path, and a path below it.
    std::string app() const { return m_app; }
    std::string app(const std::string& relative) const { return m_app + "/" + relative; }
    // A scratch folder outside the application folder.
    std::string outside(const std::string& relative) const { return m_dir / ("outside/" + relative); }

    // Writes `bytes` to a scratch file and uploads it for `logName` under `filePathName`
    // (UTF-8), answering Yes to an overwrite question. The manager's result.
    int Upload(const std::string& filePathName, const std::string& bytes, const std::string& logName,
               const std::string& remark = "");

    // The next questions are answered with these, in order; then Yes.
    void AnswerNext(std::vector<int> answers) { m_answers = std::move(answers); }
    const std::vector<ShownBox>& Boxes() const { return m_boxes; }

    // Direct access to the table, with UTF-8 values, for arranging and checking rows.
    std::string Value(const std::string& query);
    long Count(const std::string& query);
    void Execute(const std::string& statement);
    // Inserts a row without content, as the upload's insert would.
    void AddRow(const std::string& logName, const std::string& filePathName);
    // The UpdateComputer list of the row of (logName, filePathName).
    std::string ListOf(const std::string& logName, const std::string& filePathName);
    void SetList(const std::string& logName, const std::string& filePathName, const std::string& list);
    void SetNoList(const std::string& logName, const std::string& filePathName);

    const TestDatabase& Database() const { return *m_database; }

    CQZUserSettingsManage m_manage;

private:
    TempDir m_dir;
    std::string m_app;
    std::unique_ptr<TestDatabase> m_database;
    std::vector<int> m_answers;
    std::vector<ShownBox> m_boxes;
    int m_uploads = 0;
};
