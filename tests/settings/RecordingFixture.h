// A settings manager whose connection is the recording stand-in: every statement it sends is
// recorded in order and answered from a script. A real temporary application folder, user
// "zhang" logged on, computer "alpha", and a message-box handler that records every box and
// answers questions from a script.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "QZUserSettings/QZUserSettingsManage.h"
#include "settings/SettingsFixture.h"
#include "support/RecordingBackend.h"
#include "support/TempDir.h"

class RecordingTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Every recorded call as "<operation> <statement>".
    std::vector<std::string> Calls() const;
    const std::vector<ShownBox>& Boxes() const { return m_boxes; }
    // The next question is answered with `answer`; later ones with Yes.
    void AnswerNext(int answer) { m_answer = answer; }

    std::string app(const std::string& relative) const { return m_dir / ("app/" + relative); }
    // A local file holding `bytes`, outside the application folder.
    std::string LocalFile(const std::string& bytes);

    CQZUserSettingsManage m_manage;
    QZRef<RecordingBackend> m_db;

private:
    TempDir m_dir;
    int m_answer = 6;  // IDYES
    std::vector<ShownBox> m_boxes;
};
