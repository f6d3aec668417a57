// The load check on a real database and a real application folder.
#include <filesystem>

#include "QZUserManage.h"
#include "settings/SettingsFixture.h"

namespace {

using LoadCheckTest = SettingsTest;
INSTANTIATE_ON_BACKENDS(LoadCheckTest);

TEST_P(LoadCheckTest, UserWithoutRowsDependsOnTheFolderAlone)
{
    // With no rows, the answer rests on the folder alone: 0 while Settings/zhang is missing, 1
    // once it exists, even empty.
    EXPECT_EQ(m_manage.SettingsIsLoaded("zhang"), 0);
    std::filesystem::create_directories(app("Settings/zhang"));
    EXPECT_EQ(m_manage.SettingsIsLoaded("zhang"), 1) << "an empty user settings folder passes";
}

// One case: the computer's name, the list stored on the row, and the answer expected from the load
// check.
struct ListCase {
    const char* machine;
    const char* list;
    int loaded;
};

TEST_P(LoadCheckTest, RowCountsAsDownloadedOnlyWithTheWholeEntry)
{
    // An entry counts only as the exact name followed by ';', so partial, longer, differently
    // cased or unterminated matches give 0; '_' and '%' match only themselves, and quotes and
    // non-ASCII names match as written.
    const ListCase cases[] = {
        {"alpha", "alpha;", 1},
        {"alpha", "", 0},
        {"alpha", "beta;alpha;", 1},
        {"beta", "alpha;beta;", 1},
        {"alpha", "alpha;beta;", 1},
        {"alpha", "xalpha;", 0},
        {"alpha", "alphax;", 0},
        {"alpha", "ALPHA;", 0},
        {"alpha", "alpha", 0},
        {"a_c", "abc;", 0},
        {"a%", "abc;", 0},
        {"a_c", "a_c;", 1},
        {"o'neil", "o'neil;", 1},
        {"用户机", "x;用户机;", 1},
        {"b", "ab;", 0},
    };
    std::filesystem::create_directories(app("Settings/zhang"));
    AddRow("zhang", "a.ini");
    // Every case rewrites the list of the one row, so no result carries over to the next.
    for (const ListCase& c : cases) {
        QZSetMachineInfo(Gbk(c.machine));
        SetList("zhang", "a.ini", c.list);
        EXPECT_EQ(m_manage.SettingsIsLoaded("zhang"), c.loaded) << "machine " << c.machine << ", list " << c.list;
    }
}

// The module's own table gives every row a list; a table made otherwise may hold rows with
// none, and those count as missing.
TEST_P(LoadCheckTest, RowWithoutAListCountsAsMissing)
{
    // The list column must be able to hold null before SetNoList can store a row without one.
    if (GetParam() == "sqlite") {
        Execute("DROP TABLE UserSettings");
        Execute(
            "CREATE TABLE UserSettings (ID INTEGER PRIMARY KEY, UserLogName TEXT, FilePathName TEXT, "
            "UpdateComputer TEXT, Remark TEXT, DocContent BLOB)");
    } else {
        Execute("ALTER TABLE UserSettings ALTER COLUMN UpdateComputer DROP NOT NULL");
    }
    std::filesystem::create_directories(app("Settings/zhang"));
    AddRow("zhang", "a.ini");
    SetNoList("zhang", "a.ini");
    EXPECT_EQ(m_manage.SettingsIsLoaded("zhang"), 0);
}

TEST_P(LoadCheckTest, OneMissingRowIsEnough)
{
    std::filesystem::create_directories(app("Settings/zhang"));
    AddRow("zhang", "a.ini");
    AddRow("zhang", "b.ini");
    // The fixture's computer is alpha: a.ini is marked but b.ini's list is still empty, so the
    // answer is 0 until b.ini lists alpha too.
    SetList("zhang", "a.ini", "alpha;");
    EXPECT_EQ(m_manage.SettingsIsLoaded("zhang"), 0);
    SetList("zhang", "b.ini", "beta;alpha;");
    EXPECT_EQ(m_manage.SettingsIsLoaded("zhang"), 1);
}

TEST_P(LoadCheckTest, MarkedRowsWithoutTheFolderAreNotLoaded)
{
    // A fully marked row still gives 0 while the user settings folder is missing.
    AddRow("zhang", "a.ini");
    SetList("zhang", "a.ini", "alpha;");
    EXPECT_EQ(m_manage.SettingsIsLoaded("zhang"), 0);
}

TEST_P(LoadCheckTest, ComputerWithoutANameLooksForNoName)
{
    std::filesystem::create_directories(app("Settings/zhang"));
    AddRow("zhang", "a.ini");
    SetList("zhang", "a.ini", "alpha;");
    // With this call the computer counts as unnamed, so its "alpha;" entry no longer matches and
    // only "NoName;" does.
    QZSetMachineInfo("alpha", true);
    EXPECT_EQ(m_manage.SettingsIsLoaded("zhang"), 0);
    SetList("zhang", "a.ini", "alpha;NoName;");
    EXPECT_EQ(m_manage.SettingsIsLoaded("zhang"), 1);
}

TEST_P(LoadCheckTest, LogNameWithApostrophesIsMatchedAsItself)
{
    const std::string tricky = "x' OR '1'='1";
    std::filesystem::create_directories(app("Settings/" + tricky));
    std::filesystem::create_directories(app("Settings/zhang"));
    AddRow("zhang", "a.ini");
    // The tricky user has a folder and no rows, so zhang's unmarked row must not count against it.
    EXPECT_EQ(m_manage.SettingsIsLoaded(Gbk(tricky)), 1) << "zhang's unmarked row is not the tricky user's";

    AddRow(tricky, "a.ini");
    SetList("zhang", "a.ini", "alpha;");
    EXPECT_EQ(m_manage.SettingsIsLoaded(Gbk(tricky)), 0);
    EXPECT_EQ(m_manage.SettingsIsLoaded("zhang"), 1);
}

TEST_P(LoadCheckTest, EmptyLogNameStandsForTheLoggedOnUser)
{
    std::filesystem::create_directories(app("Settings/zhang"));
    std::filesystem::create_directories(app("Settings/li"));
    AddRow("li", "a.ini");
    // The logged-on user is zhang here, with a folder and no rows; after li logs on, li's unmarked
    // row gives 0.
    EXPECT_EQ(m_manage.SettingsIsLoaded(""), 1);
    QZLogOnUser("li");
    EXPECT_EQ(m_manage.SettingsIsLoaded(""), 0);
    SetList("li", "a.ini", "alpha;");
    EXPECT_EQ(m_manage.SettingsIsLoaded(""), 1);
}

TEST_P(LoadCheckTest, WithoutUserOrConnectionTheAnswerIsNo)
{
    std::filesystem::create_directories(app("Settings/zhang"));
    QZLogOffUser();
    EXPECT_EQ(m_manage.SettingsIsLoaded(""), 0);
    EXPECT_EQ(m_manage.SettingsIsLoaded("zhang"), 1) << "an explicit log name needs nobody logged on";
    CQZDBConnect::CloseCurDBConnect();
    // Once the connection is closed, even a user with a folder and no rows gives 0.
    EXPECT_EQ(m_manage.SettingsIsLoaded("zhang"), 0);
}

}  // namespace
