// Download marks on a real database.
#include <sys/wait.h>
#include <unistd.h>

#include <set>
#include <sstream>

#include "QZUserManage.h"
#include "settings/SettingsFixture.h"
#include "support/Processes.h"

namespace {

using MarkersTest = SettingsTest;
INSTANTIATE_ON_BACKENDS(MarkersTest);

struct MarkCase {
    const char* before;
    const char* machine;
    int flag;
    const char* after;
};

TEST_P(MarkersTest, EntriesAreAddedAndRemovedWhole)
{
    const MarkCase cases[] = {
        {"", "alpha", 1, "alpha;"},
        {"beta;", "alpha", 1, "beta;alpha;"},
        {"alpha;beta;", "alpha", 1, "alpha;beta;"},
        {"ab;", "b", 1, "ab;b;"},
        {"beta", "alpha", 1, "beta;alpha;"},
        {"a_c;", "abc", 1, "a_c;abc;"},
        {"alpha;beta;alpha;", "alpha", 0, "beta;"},
        {"alpha;", "alpha", 0, ""},
        {"beta;", "alpha", 0, "beta;"},
        {"ab;b;cb;", "b", 0, "ab;cb;"},
        {"ab;", "b", 0, "ab;"},
        {"o'neil;x;", "o'neil", 0, "x;"},
        {"x;", "o'neil", 1, "x;o'neil;"},
        {"机器甲;", "机器乙", 1, "机器甲;机器乙;"},
    };
    AddRow("zhang", "a.ini");
    for (const MarkCase& c : cases) {
        SetList("zhang", "a.ini", c.before);
        QZSetMachineInfo(Gbk(c.machine));
        EXPECT_EQ(m_manage.SetLoadedFlag(c.flag, "zhang"), 1);
        EXPECT_EQ(ListOf("zhang", "a.ini"), c.after)
            << "list " << c.before << ", machine " << c.machine << ", flag " << c.flag;
    }
    EXPECT_TRUE(Boxes().empty());
}

TEST_P(MarkersTest, EveryRowOfTheUserAndNoOtherIsMarked)
{
    const std::string tricky = "x' OR '1'='1";
    AddRow("zhang", "a.ini");
    AddRow("zhang", "b.ini");
    AddRow(tricky, "a.ini");
    AddRow("li", "a.ini");
    SetList("zhang", "b.ini", "alpha;");

    EXPECT_EQ(m_manage.SetLoadedFlag(1, "zhang"), 1);
    EXPECT_EQ(ListOf("zhang", "a.ini"), "alpha;");
    EXPECT_EQ(ListOf("zhang", "b.ini"), "alpha;");
    EXPECT_EQ(ListOf(tricky, "a.ini"), "");

    EXPECT_EQ(m_manage.SetLoadedFlag(1, Gbk(tricky)), 1);
    EXPECT_EQ(ListOf(tricky, "a.ini"), "alpha;");
    EXPECT_EQ(ListOf("li", "a.ini"), "");

    EXPECT_EQ(m_manage.SetLoadedFlag(0, Gbk(tricky)), 1);
    EXPECT_EQ(ListOf(tricky, "a.ini"), "");
    EXPECT_EQ(ListOf("zhang", "a.ini"), "alpha;");
}

TEST_P(MarkersTest, UserWithoutRowsIsDone)
{
    EXPECT_EQ(m_manage.SetLoadedFlag(1, "zhang"), 1);
    EXPECT_EQ(m_manage.SetLoadedFlag(0, "zhang"), 1);
}

TEST_P(MarkersTest, WithoutMachineNameOrUserNothingChanges)
{
    AddRow("zhang", "a.ini");
    SetList("zhang", "a.ini", "beta;");
    QZSetMachineInfo("alpha", true);
    EXPECT_EQ(m_manage.SetLoadedFlag(1, "zhang"), 0);
    EXPECT_EQ(m_manage.SetLoadedFlag(0, "zhang"), 0);
    QZSetMachineInfo("a;b");
    EXPECT_EQ(m_manage.SetLoadedFlag(1, "zhang"), 0) << "a name holding ';' would read as two entries";
    QZSetMachineInfo("alpha");
    QZLogOffUser();
    EXPECT_EQ(m_manage.SetLoadedFlag(1, ""), 0);
    EXPECT_EQ(ListOf("zhang", "a.ini"), "beta;");
    EXPECT_TRUE(Boxes().empty());
}

// The machine names of `list`, a repeated one as often as it occurs.
std::multiset<std::string> entriesOf(const std::string& list)
{
    std::multiset<std::string> entries;
    std::stringstream in(list);
    for (std::string entry; std::getline(in, entry, ';');) entries.insert(entry);
    return entries;
}

// Several computers, each its own process, mark and clear the same rows at the same time.
// Whatever the interleaving, each ends marked, so every list must hold every computer once.
TEST_P(MarkersTest, ConcurrentComputersLoseNoMark)
{
    constexpr int kComputers = 6;
    constexpr int kRows = 4;
    constexpr int kRounds = 5;
    for (int row = 0; row < kRows; ++row) AddRow("zhang", "f" + std::to_string(row) + ".ini");
    // Connections are never shared across fork: every process opens its own.
    CQZDBConnect::CloseCurDBConnect();

    std::vector<int> statuses = RunProcessesAtOnce(kComputers, [&](int computer) {
        std::string error;
        if (!CQZDBConnect::OpenCurDBConnect(Database().address().c_str(), error)) return 2;
        QZSetMachineInfo(Gbk("pc" + std::to_string(computer)));
        bool ok = true;
        for (int round = 0; round < kRounds; ++round)
            ok = m_manage.SetLoadedFlag(1, "zhang") == 1 && m_manage.SetLoadedFlag(0, "zhang") == 1 && ok;
        ok = m_manage.SetLoadedFlag(1, "zhang") == 1 && ok;
        CQZDBConnect::CloseCurDBConnect();
        return ok ? 0 : 1;
    });
    EXPECT_EQ(statuses, std::vector<int>(kComputers, 0)) << "every computer process succeeds";

    std::string error;
    ASSERT_TRUE(CQZDBConnect::OpenCurDBConnect(Database().address().c_str(), error)) << error;
    std::multiset<std::string> everyone;
    for (int computer = 0; computer < kComputers; ++computer) everyone.insert("pc" + std::to_string(computer));
    for (int row = 0; row < kRows; ++row) {
        std::string list = ListOf("zhang", "f" + std::to_string(row) + ".ini");
        EXPECT_EQ(entriesOf(list), everyone) << "row " << row << " list " << list;
    }
}

// A row stored after this computer's full download read the rows (another computer uploaded
// it meanwhile) has no copy here: marking refuses it, so the load check keeps saying "not
// loaded" and the next sync fetches it. Rows the download did write stay marked; a row whose
// upload never finished holds nothing to fetch and is marked.
TEST_P(MarkersTest, OnlyRowsWhoseContentIsHeldHereAreMarked)
{
    struct Late {
        const char* stored;
        const char* local;
    };
    for (const Late late : {Late{"Settings\\zhang\\new.ini", "Settings/zhang/new.ini"},
                            Late{"Settings\\zhang\\sub\\c.ini", "Settings/zhang/sub/c.ini"},
                            Late{"Config\\shared.ini", "Config/shared.ini"}}) {
        SCOPED_TRACE(late.stored);
        Execute("DELETE FROM UserSettings");
        ASSERT_EQ(Upload("Settings\\zhang\\a.ini", "A", "zhang"), 1);
        AddRow("zhang", "Settings\\zhang\\unfinished.ini");
        ASSERT_EQ(m_manage.LoadSettings("zhang"), 1);
        ASSERT_EQ(Upload(late.stored, "late", "zhang"), 1);

        EXPECT_EQ(m_manage.SetLoadedFlag(1, "zhang"), 0);
        EXPECT_EQ(ListOf("zhang", late.stored), "");
        EXPECT_EQ(m_manage.SettingsIsLoaded("zhang"), 0);

        ASSERT_EQ(m_manage.LoadSettings("zhang"), 1);
        EXPECT_EQ(m_manage.SetLoadedFlag(1, "zhang"), 1);
        EXPECT_EQ(ReadFile(app(late.local)), "late");
        for (const char* name : {"Settings\\zhang\\a.ini", "Settings\\zhang\\unfinished.ini", late.stored})
            EXPECT_EQ(ListOf("zhang", name), "alpha;") << name;
        EXPECT_EQ(m_manage.SettingsIsLoaded("zhang"), 1);
    }
}

}  // namespace
