// How many versions of each stored file overwrites and removals keep: the stored option when
// it is a whole number from 0 to 1000, else 10 with a warning; no value makes a write fail.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "clientlibs/ClientFixture.h"
#include "qzdb/Backend.h"
#include "qzstore/HistoryVersions.h"

namespace {

using ::testing::internal::CaptureStderr;
using ::testing::internal::GetCapturedStderr;

class HistoryVersionsTest : public BackendTest {
protected:
    // Opens the database again and gives what the open printed on standard error.
    std::string Reopen()
    {
        CQZDBConnect::CloseCurDBConnect();
        CaptureStderr();
        std::string error;
        const bool opened = CQZDBConnect::OpenCurDBConnect(m_database->address().c_str(), error);
        const std::string printed = GetCapturedStderr();
        EXPECT_TRUE(opened) << error;
        return printed;
    }

    // Stores `count` contents one after the other into one file of bob's and removes it, and
    // gives how many of the `count` replaced contents were kept.
    long KeptOf(int count)
    {
        const std::string query = "SELECT * FROM UserSettings WHERE ID='" + AddRow("bob", "a.ini") + "'";
        for (int i = 0; i < count; ++i) {
            std::string content = std::to_string(i), error;
            auto source = [&](char* buffer, std::size_t) {
                content.copy(buffer, content.size());
                return static_cast<long>(content.size());
            };
            EXPECT_TRUE(Db().Backend()->WriteBlob(query, "DocContent", content.size(), source, error)) << error;
        }
        EXPECT_EQ(Db().ExecuteSQLStatement("DELETE FROM UserSettings WHERE FilePathName='a.ini'", "PDM"), 1)
            << CQZDBConnect::LastError();
        return Db().GetRecordCount("SELECT COUNT(*) FROM UserSettingsHistory", "PDM");
    }
};

// One removal and 11 overwrites replace 12 contents.
constexpr int kReplaced = 12;

TEST_P(HistoryVersionsTest, EveryStoredValueKeepsItsNumberOrTheDefault)
{
    struct Case {
        std::optional<std::string> stored;  // nothing: the option's row is missing
        long kept;
        bool warns;
    };
    const Case cases[] = {
        {"3", 3, false},
        {"0", 0, false},
        {"007", 7, false},
        {"1000", kReplaced, false},
        {"1001", 10, true},
        {"abc", 10, true},
        {"", 10, true},
        {"2.9", 10, true},
        {"1e3", 10, true},
        {"-1", 10, true},
        {" 3", 10, true},
        {"4294967296", 10, true},
        {"99999999999999999999999", 10, true},
        {std::nullopt, 10, false},
    };
    for (const Case& c : cases) {
        const std::string shown = c.stored ? "'" + *c.stored + "'" : "a missing row";
        SCOPED_TRACE(shown);
        Exec("DELETE FROM UserSettingsHistory");
        Exec("DELETE FROM UserSettingsOptions");
        if (c.stored)
            Exec("INSERT INTO UserSettingsOptions (Name, Value) VALUES ('HistoryVersions', '" + *c.stored + "')");
        const std::string printed = Reopen();
        EXPECT_EQ(
            printed.find("QZDBConnection: warning: HistoryVersions in the table UserSettingsOptions is " + shown +
                         ", not a whole number from 0 to 1000: the last 10 versions of each stored file are kept"),
            c.warns ? 0u : std::string::npos)
            << printed;
        EXPECT_EQ(c.stored ? QZParseHistoryVersions(*c.stored).has_value() : false, !c.warns && c.stored);
        EXPECT_EQ(KeptOf(kReplaced), c.kept);
    }
}

// A null value warns too; the warning shows a value's control characters escaped and cuts a
// long one.
TEST_P(HistoryVersionsTest, WarningShowsTheValueOnOneLine)
{
    Exec("UPDATE UserSettingsOptions SET Value=NULL WHERE Name='HistoryVersions'");
    EXPECT_NE(Reopen().find("UserSettingsOptions is null, not a whole number"), std::string::npos);
    Exec("UPDATE UserSettingsOptions SET Value='1\n2" + std::string(60, 'x') + "' WHERE Name='HistoryVersions'");
    const std::string printed = Reopen();
    EXPECT_NE(printed.find("is '1\\x0a2" + std::string(37, 'x') + "'..., not"), std::string::npos) << printed;
    EXPECT_EQ(printed.find('\n'), printed.size() - 1) << printed;
}

// A database that an earlier program set up keeps versions with triggers that read the
// option as it is; opening it puts the rule in their place.
TEST_P(HistoryVersionsTest, EarlierTriggersAreReplaced)
{
    const std::string earlier =
        GetParam() == "sqlite"
            ? "DROP VIEW UserSettingsKeptVersions; DROP TRIGGER UserSettings_KeepRemoved; "
              "CREATE TRIGGER UserSettings_KeepRemoved BEFORE DELETE ON UserSettings "
              "BEGIN SELECT RAISE(ABORT, 'an earlier trigger'); END;"
            : "DROP FUNCTION UserSettings_KeptVersions(); "
              "CREATE OR REPLACE FUNCTION UserSettings_Keep() RETURNS trigger LANGUAGE plpgsql AS $$ "
              "BEGIN RAISE EXCEPTION 'an earlier trigger'; END $$;";
    CQZDBConnect::CloseCurDBConnect();
    RawExecute(m_database->address(), earlier);
    Reopen();
    Exec("UPDATE UserSettingsOptions SET Value='abc' WHERE Name='HistoryVersions'");
    EXPECT_EQ(KeptOf(kReplaced), 10);
}

INSTANTIATE_ON_BACKENDS(HistoryVersionsTest);

}  // namespace
