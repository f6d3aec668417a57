// Removing stored rows on a real database.
#include "settings/SettingsFixture.h"

namespace {

using RemovalTest = SettingsTest;
INSTANTIATE_ON_BACKENDS(RemovalTest);

TEST_P(RemovalTest, RemoveSettingsDeletesOneFileOfOneUser)
{
    // A log name that would match every row if pasted into SQL unquoted; its removal must delete
    // its own row and no other.
    const std::string tricky = "x' OR '1'='1";
    ASSERT_EQ(Upload("a.ini", "A", "zhang"), 1);
    ASSERT_EQ(Upload("b.ini", "B", "zhang"), 1);
    ASSERT_EQ(Upload("a.ini", "A", "li"), 1);
    ASSERT_EQ(Upload("a.ini", "A", tricky), 1);
    // Creates the local copy app/a.ini, which the removals below must leave in place.
    ASSERT_EQ(m_manage.LoadSettings("a.ini", "zhang"), 1);

    EXPECT_EQ(m_manage.RemoveSettings("a.ini", Gbk(tricky)), 1);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM UserSettings"), 3) << "the tricky name matched only itself";
    EXPECT_EQ(m_manage.RemoveSettings("a.ini", "zhang"), 1);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM UserSettings WHERE UserLogName='zhang'"), 1);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM UserSettings WHERE UserLogName='li'"), 1);
    EXPECT_TRUE(Exists(app("a.ini"))) << "the local copy stays";
    // Removing the same pair again finds no row and still returns 1.
    EXPECT_EQ(m_manage.RemoveSettings("a.ini", "zhang"), 1) << "a pair without row is no failure";
}

TEST_P(RemovalTest, RemoveAllSettingsDeletesOnlyThatUsersRows)
{
    ASSERT_EQ(Upload("Settings\\zhang\\a.ini", "A", "zhang"), 1);
    ASSERT_EQ(Upload("Settings\\zhang\\b.ini", "B", "zhang"), 1);
    // The underscore would act as a wildcard in a LIKE pattern; this user's row is the one that
    // must survive the removal for zhang.
    ASSERT_EQ(Upload("a.ini", "A", "zhang_"), 1);
    ASSERT_EQ(m_manage.LoadSettings("zhang"), 1);
    EXPECT_EQ(m_manage.RemoveAllSettings("zhang"), 1);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM UserSettings"), 1);
    EXPECT_TRUE(Exists(app("Settings/zhang/a.ini"))) << "the user settings folder is not touched";
}

TEST_P(RemovalTest, EmptyArgumentsAreRefusedWhoeverIsLoggedOn)
{
    ASSERT_EQ(Upload("a.ini", "A", "zhang"), 1);
    // Zhang is logged on, yet for removals an empty log name is not replaced by that user.
    EXPECT_EQ(m_manage.RemoveSettings("a.ini", ""), 0);
    EXPECT_EQ(m_manage.RemoveSettings("", "zhang"), 0);
    EXPECT_EQ(m_manage.RemoveAllSettings(""), 0);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM UserSettings"), 1);
}

}  // namespace
