// One user's settings roaming between computers alpha and beta, which share the database
// and, in this test, the application folder.
#include <filesystem>

#include "QZUserManage.h"
#include "fw/MessageBox.h"
#include "settings/SettingsFixture.h"

namespace {

using RoamingTest = SettingsTest;
INSTANTIATE_ON_BACKENDS(RoamingTest);

TEST_P(RoamingTest, UploadOnAlphaThenDownloadAndMarkOnBeta)
{
    // An empty log name stands for the logged-on zhang; uploading on alpha does not put alpha on
    // the list.
    ASSERT_EQ(Upload("Settings\\zhang\\ui.ini", "layout=1", ""), 1);
    ASSERT_EQ(Upload("Settings\\zhang\\keys\\map.ini", "F5=run", ""), 1);

    QZSetMachineInfo("beta");
    // Beta appears on no row's list yet.
    EXPECT_EQ(m_manage.SettingsIsLoaded(""), 0);
    ASSERT_EQ(m_manage.LoadSettings(""), 1);
    EXPECT_EQ(ReadFile(app("Settings/zhang/ui.ini")), "layout=1");
    EXPECT_EQ(ReadFile(app("Settings/zhang/keys/map.ini")), "F5=run");
    EXPECT_EQ(m_manage.SettingsIsLoaded(""), 0) << "a download alone records nothing";
    ASSERT_EQ(m_manage.SetLoadedFlag(1, ""), 1);
    EXPECT_EQ(m_manage.SettingsIsLoaded(""), 1);

    QZSetMachineInfo("alpha");
    EXPECT_EQ(m_manage.SettingsIsLoaded(""), 0) << "alpha never marked";
    ASSERT_EQ(m_manage.SetLoadedFlag(1, ""), 1);
    // Entries are appended in marking order, each ended by a semicolon.
    EXPECT_EQ(ListOf("zhang", "Settings\\zhang\\ui.ini"), "beta;alpha;");
    EXPECT_EQ(m_manage.SettingsIsLoaded(""), 1);
    QZSetMachineInfo("beta");
    EXPECT_EQ(m_manage.SettingsIsLoaded(""), 1) << "a row marked by both counts on both";

    // The machine is beta again here, so only beta's entry is removed and alpha's stays.
    ASSERT_EQ(m_manage.SetLoadedFlag(0, ""), 1);
    EXPECT_EQ(m_manage.SettingsIsLoaded(""), 0);
    EXPECT_EQ(ListOf("zhang", "Settings\\zhang\\ui.ini"), "alpha;");
    EXPECT_TRUE(Boxes().empty());
}

// New content reaches no computer yet: an overwrite clears every mark, so that every
// computer downloads it again.
TEST_P(RoamingTest, OverwriteAsksKeepsRemarkAndClearsMarks)
{
    ASSERT_EQ(Upload("Settings\\zhang\\ui.ini", "old", "zhang", "first remark"), 1);
    // Both computers are marked before the overwrite.
    SetList("zhang", "Settings\\zhang\\ui.ini", "alpha;beta;");

    // No answer is queued, so the default Yes lets the overwrite go ahead after its one question.
    ASSERT_EQ(Upload("Settings\\zhang\\ui.ini", "new", "zhang", "second remark"), 1);
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].text, "配置文件 Settings\\zhang\\ui.ini 已经存在，是否覆盖？");
    EXPECT_EQ(Boxes()[0].caption, "操作提示");
    EXPECT_EQ(Boxes()[0].style, 0x34u);

    // The overwrite replaces the content but keeps the remark stored by the first upload.
    EXPECT_EQ(Value("SELECT Remark FROM UserSettings WHERE UserLogName='zhang'"), "first remark");
    EXPECT_EQ(ListOf("zhang", "Settings\\zhang\\ui.ini"), "");
    EXPECT_EQ(Count("SELECT COUNT(*) FROM UserSettings"), 1);
    ASSERT_EQ(m_manage.LoadSettings("Settings\\zhang\\ui.ini", "zhang", Gbk(outside("ui.ini"))), 1);
    EXPECT_EQ(ReadFile(outside("ui.ini")), "new");
}

TEST_P(RoamingTest, AnswerNoChangesNothing)
{
    ASSERT_EQ(Upload("Settings\\zhang\\ui.ini", "old", "zhang", "remark"), 1);
    // Only the next question is answered No; any later one would get Yes.
    AnswerNext({IDNO});
    EXPECT_EQ(Upload("Settings\\zhang\\ui.ini", "new", "zhang", "other"), 0);
    EXPECT_EQ(Boxes().size(), 1u) << "the question only, no failure message";
    EXPECT_EQ(Count("SELECT COUNT(*) FROM UserSettings"), 1);
    ASSERT_EQ(m_manage.LoadSettings("Settings\\zhang\\ui.ini", "zhang", Gbk(outside("ui.ini"))), 1);
    EXPECT_EQ(ReadFile(outside("ui.ini")), "old");
}

}  // namespace
