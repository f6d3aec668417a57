// The logged-on user and the computer's name, from the host and from the environment.
#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>

#include "QZUserManage.h"
#include "clientlibs/ClientFixture.h"

namespace {

class UserTest : public ::testing::Test {
protected:
    // Resets any host logon so it cannot carry into the next test.
    void TearDown() override { QZResetLogOn(); }
};

// The log name QZGetCurUser gives in UTF-8, or nullopt for nobody.
std::optional<std::string> CurrentUser()
{
    CUser* user = QZGetCurUser();
    if (user == nullptr) return std::nullopt;
    return Utf8(user->GetLogName());
}

TEST_F(UserTest, EnvironmentNamesTheUser)
{
    // An unset or empty QZ_USER gives nobody. Plain and Chinese names come back unchanged. A value
    // that is invalid UTF-8, or holds a four-byte UTF-8 sequence the case names as having no GBK
    // form, gives nobody.
    const std::pair<std::optional<std::string>, std::optional<std::string>> cases[] = {
        {std::nullopt, std::nullopt},
        {"", std::nullopt},
        {"bob", "bob"},
        {"张三", "张三"},
        {"bad \xFF utf-8", std::nullopt},
        {"no GBK \xF0\x9F\x98\x80", std::nullopt},
    };
    for (const auto& [value, expected] : cases) {
        SCOPED_TRACE(value.value_or("(unset)"));
        ScopedEnv env("QZ_USER", value);
        EXPECT_EQ(CurrentUser(), expected);
    }
}

TEST_F(UserTest, HostLogonOverridesTheEnvironment)
{
    ScopedEnv env("QZ_USER", "bob");
    // A host logon wins over QZ_USER. Logging off gives nobody even though the variable is still
    // set, and QZResetLogOn returns to the environment.
    QZLogOnUser(Gbk("李四"));
    EXPECT_EQ(CurrentUser(), "李四");
    QZLogOffUser();
    EXPECT_EQ(CurrentUser(), std::nullopt);
    QZResetLogOn();
    EXPECT_EQ(CurrentUser(), "bob");
}

// Pointer alice must stay readable after carol logs on. Logging alice on again must return the
// same object.
TEST_F(UserTest, EarlierUserStaysValidAfterAnotherLogsOn)
{
    QZLogOnUser("alice");
    CUser* alice = QZGetCurUser();
    QZLogOnUser("carol");
    CUser* carol = QZGetCurUser();

    EXPECT_EQ(alice->GetLogName(), "alice");
    EXPECT_EQ(carol->GetLogName(), "carol");
    QZLogOnUser("alice");
    EXPECT_EQ(QZGetCurUser(), alice);
}

class MachineTest : public ::testing::Test {
protected:
    void TearDown() override { QZResetMachineInfo(); }
};

// GetInfo's result and the name it found, in UTF-8.
std::pair<int, std::string> Machine()
{
    CMachineInfo info;
    int result = info.GetInfo();
    return {result, Utf8(info.GetName())};
}

TEST_F(MachineTest, NameComesFromHostThenEnvironmentThenSystem)
{
    // The buffer is zeroed and one byte larger than the size passed, so the name always ends in a
    // NUL.
    char host[HOST_NAME_MAX + 1] = {};
    ASSERT_EQ(gethostname(host, sizeof(host) - 1), 0);
    // An unset or empty QZ_MACHINE gives the system host name with result 1. A value is used as
    // given. Invalid UTF-8 gives 0 and an empty name.
    const std::pair<std::optional<std::string>, std::pair<int, std::string>> cases[] = {
        {std::nullopt, {1, host}}, {"", {1, host}},       {"alpha", {1, "alpha"}},
        {"计算机", {1, "计算机"}}, {"bad \xFF", {0, ""}},
    };
    for (const auto& [value, expected] : cases) {
        SCOPED_TRACE(value.value_or("(unset)"));
        ScopedEnv env("QZ_MACHINE", value);
        EXPECT_EQ(Machine(), expected);
    }

    ScopedEnv env("QZ_MACHINE", "alpha");
    // QZSetMachineInfo wins over QZ_MACHINE. Setting it with true, or setting an empty name, gives
    // 0 and an empty name. QZResetMachineInfo returns to the environment value.
    QZSetMachineInfo("beta");
    EXPECT_EQ(Machine(), std::make_pair(1, std::string("beta")));
    QZSetMachineInfo("beta", true);
    EXPECT_EQ(Machine(), std::make_pair(0, std::string()));
    QZSetMachineInfo("");
    EXPECT_EQ(Machine(), std::make_pair(0, std::string()));
    QZResetMachineInfo();
    EXPECT_EQ(Machine(), std::make_pair(1, std::string("alpha")));
}

TEST_F(MachineTest, CopiesCarryTheName)
{
    QZSetMachineInfo("gamma");
    CMachineInfo info;
    ASSERT_EQ(info.GetInfo(), 1);
    // Both the copy and the assigned object must carry the name GetInfo found.
    CMachineInfo copy(info);
    CMachineInfo assigned;
    assigned = copy;

    EXPECT_EQ(copy.GetName(), "gamma");
    EXPECT_EQ(assigned.GetName(), "gamma");
}

}  // namespace
