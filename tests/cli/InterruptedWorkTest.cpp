// Work that another computer interrupts or that was killed half-way: an upload that never
// stored its content, a mark refused while a sync runs, a removal that comes between the
// steps of an upload or a restore, and a lock that another program holds.
#include <chrono>
#include <filesystem>
#include <future>
#include <thread>

#include "cli/CliFixture.h"
#include "qzdb/Backend.h"
#include "qzdb/Ref.h"

namespace {

namespace fs = std::filesystem;

// "错误: 设置已下载标记失败！", the message box of a refused mark, in UTF-8.
const std::string kMarkFailed =
    "\xE9\x94\x99\xE8\xAF\xAF: \xE8\xAE\xBE\xE7\xBD\xAE\xE5\xB7\xB2\xE4\xB8\x8B\xE8\xBD\xBD\xE6\xA0\x87\xE8\xAE\xB0"
    "\xE5\xA4\xB1\xE8\xB4\xA5\xEF\xBC\x81";

class InterruptedWorkTest : public CliTest {
protected:
    bool Postgres() const { return GetParam() == "postgres"; }

    // A trigger that refuses, once or always, to change a row's list of computers.
    std::string RefuseMarks(bool once) const
    {
        if (Postgres())
            return std::string(
                       "CREATE SEQUENCE Refusals;"
                       "CREATE FUNCTION RefuseMark() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN ") +
                   (once ? "IF nextval('Refusals') = 1 THEN RAISE EXCEPTION 'refused'; END IF;"
                         : "RAISE EXCEPTION 'refused';") +
                   " RETURN NEW; END $$;"
                   "CREATE TRIGGER RefuseMark BEFORE UPDATE OF UpdateComputer ON UserSettings FOR EACH ROW "
                   "WHEN (NEW.UpdateComputer <> '') EXECUTE FUNCTION RefuseMark();";
        return std::string(
                   "CREATE TABLE Refusals (n INTEGER); INSERT INTO Refusals VALUES (1);"
                   "CREATE TRIGGER RefuseMark BEFORE UPDATE OF UpdateComputer ON UserSettings "
                   "WHEN NEW.UpdateComputer <> '' AND EXISTS (SELECT 1 FROM Refusals) BEGIN ") +
               (once ? "DELETE FROM Refusals; " : "") + "SELECT RAISE(FAIL, 'refused'); END;";
    }

    // Runs the tool on alpha with `args` while another connection removes the stored
    // `filePathName`: the removal waits, uncommitted, holding the row, and is committed a
    // moment after the tool started, when the tool has read the row and waits to write it.
    ToolResult WhileRemoved(const std::string& filePathName, const std::vector<std::string>& args)
    {
        std::string error;
        auto remover = QZRef<IQZDBBackend>::Adopt(QZOpenBackend(Database(), error));
        EXPECT_TRUE(remover) << error;
        EXPECT_TRUE(remover->Execute("BEGIN", error)) << error;
        EXPECT_TRUE(remover->Execute("DELETE FROM UserSettings WHERE FilePathName='" + filePathName + "'", error))
            << error;
        std::vector<std::string> all = Place("alpha");
        all.insert(all.end(), args.begin(), args.end());
        auto run = std::async(std::launch::async, [&] { return RunProcess(ToolPath(), all, ToolEnvironment({})); });
        std::this_thread::sleep_for(std::chrono::seconds(1));
        EXPECT_TRUE(remover->Execute("COMMIT", error)) << error;
        return run.get();
    }
};

// A first upload killed after its row was made and before its content was stored leaves a
// row without content. It blocks nobody: a sync leaves it out and says so, list shows it
// as unfinished, and the next upload of that name fills it without asking.
TEST_P(InterruptedWorkTest, UnfinishedFirstUploadBlocksNoSync)
{
    const std::string big = R"(Settings\bob\big.ini)";
    ASSERT_EQ(On("alpha", {"upload", WriteFile("a", "A"), R"(Settings\bob\a.ini)"}).status, 0);
    RawExecute(Database(),
               "INSERT INTO UserSettings (UserLogName, FilePathName, Remark) VALUES ('bob', '" + big + "', 'killed')");

    ToolResult result = On("beta", {"sync"});
    EXPECT_EQ(result.status, 0) << result;
    EXPECT_EQ(result.err, "qzsettings: left out '" + big +
                              "': its upload never finished, so nothing of it is stored (its next upload fills it)\n");
    EXPECT_EQ(ReadFile(App("beta") + "/Settings/bob/a.ini"), "A");
    EXPECT_EQ(On("beta", {"check"}).status, 0);
    result = On("beta", {"list"});
    EXPECT_NE(result.out.find("big.ini     -  unfinished"), std::string::npos) << result;
    EXPECT_NE(On("beta", {"list", "--json"}).out.find(R"("upload_finished":false)"), std::string::npos);

    result = On("alpha", {"upload", WriteFile("big", "BIG"), big});
    EXPECT_EQ(result.status, 0) << result;
    EXPECT_EQ(result.err, "") << "no overwrite question";
    EXPECT_EQ(On("beta", {"check"}).status, 1);
    ASSERT_EQ(On("beta", {"sync"}).status, 0);
    EXPECT_EQ(ReadFile(App("beta") + "/Settings/bob/big.ini"), "BIG");
}

// A mark refused once and given on the next try is no failure, and no message says it was;
// one refused every time fails the sync with the message once.
TEST_P(InterruptedWorkTest, MarkRefusedOnceIsNoFailure)
{
    ASSERT_EQ(On("alpha", {"upload", WriteFile("a", "A"), R"(Settings\bob\a.ini)"}).status, 0);
    RawExecute(Database(), RefuseMarks(true));
    ToolResult result = On("beta", {"sync"});
    EXPECT_EQ(result.status, 0) << result;
    EXPECT_EQ(result.err, "") << result;
    EXPECT_EQ(On("beta", {"check"}).status, 0);

    RawExecute(Database(), Postgres() ? "DROP TRIGGER RefuseMark ON UserSettings; DROP FUNCTION RefuseMark();"
                                        "DROP SEQUENCE Refusals;"
                                      : "DROP TRIGGER RefuseMark; DROP TABLE Refusals;");
    RawExecute(Database(), RefuseMarks(false));
    result = On("gamma", {"sync"});
    EXPECT_EQ(result.status, 1) << result;
    EXPECT_EQ(result.err.find(kMarkFailed), result.err.rfind(kMarkFailed)) << "shown once: " << result;
    EXPECT_NE(result.err.find(kMarkFailed), std::string::npos) << result;
}

// Another computer removes the stored file between the steps of an overwrite or a restore:
// the upload or the restore then stores the file anew instead of failing with the database's
// word that the row is gone. A removal on PostgreSQL holds the row until it commits, so the
// tool can be made to read the row before the removal and write it after.
TEST_P(InterruptedWorkTest, RemovalBetweenTheStepsOfAnUploadOrARestore)
{
    if (!Postgres()) GTEST_SKIP() << "a SQLite removal locks the whole file, readers aside";
    const std::string name = R"(Settings\bob\a.ini)";
    ASSERT_EQ(On("alpha", {"upload", WriteFile("one", "one"), name}).status, 0);
    ToolResult result = WhileRemoved(name, {"--yes", "upload", WriteFile("two", "two"), name});
    EXPECT_EQ(result.status, 0) << result;
    EXPECT_EQ(Stored(name), "two");

    result = WhileRemoved(name, {"restore", name, "--version", "1"});
    EXPECT_EQ(result.status, 0) << result;
    EXPECT_EQ(result.err, "") << result;
    EXPECT_EQ(Stored(name), "one");
}

// A restore while another program locks the table gives up after the lock limit, once, and
// says that it waited for a lock.
TEST_P(InterruptedWorkTest, RestoreUnderALockSaysItWaitedForTheLock)
{
    const std::string name = R"(Settings\bob\a.ini)";
    ASSERT_EQ(On("alpha", {"upload", WriteFile("one", "one"), name}).status, 0);
    ASSERT_EQ(On("alpha", {"--yes", "upload", WriteFile("two", "two"), name}).status, 0);
    std::string error;
    auto holder = QZRef<IQZDBBackend>::Adopt(QZOpenBackend(Database(), error));
    ASSERT_TRUE(holder) << error;
    ASSERT_TRUE(holder->Execute(Postgres() ? "BEGIN" : "BEGIN EXCLUSIVE", error)) << error;
    if (Postgres()) {
        ASSERT_TRUE(holder->Execute("LOCK TABLE UserSettings IN ACCESS EXCLUSIVE MODE", error)) << error;
    }

    std::vector<std::string> args = Place("alpha");
    args.insert(args.end(), {"restore", name, "--version", "1"});
    ToolResult result = Run(args, {{"QZ_LOCK_TIMEOUT", "1"}});
    ASSERT_TRUE(holder->Execute("ROLLBACK", error)) << error;
    EXPECT_EQ(result.status, 1) << result;
    EXPECT_NE(result.err.find("could not"), std::string::npos) << result;
    EXPECT_NE(result.err.find("gave up waiting for a lock"), std::string::npos) << result;
    EXPECT_EQ(Stored(name), "two");
}

// SIGTERM in the middle of a restore removes the restore's temporary file, as it removes a
// download's.
TEST_P(InterruptedWorkTest, RestoreStoppedBySigtermLeavesNoTemporaryFile)
{
    const std::string name = R"(Settings\bob\big.bin)";
    ASSERT_EQ(On("alpha", {"upload", WriteFile("one", std::string(64 << 20, 'a')), name}).status, 0);
    ASSERT_EQ(On("alpha", {"--yes", "upload", WriteFile("two", "two"), name}).status, 0);
    const fs::path temporaries = Dir() / "tmp";
    fs::create_directories(temporaries);
    for (const char* after : {"0.05", "0.2", "0.5"}) {
        std::vector<std::string> args{"-s", "TERM", after, ToolPath()};
        const std::vector<std::string> place = Place("alpha");
        args.insert(args.end(), place.begin(), place.end());
        args.insert(args.end(), {"restore", name, "--version", "1"});
        RunProcess("/usr/bin/timeout", args, ToolEnvironment({{"TMPDIR", temporaries.string()}}));
        // The restore's own temporary files; the database library's are its own business.
        for (const fs::directory_entry& entry : fs::directory_iterator(temporaries)) {
            const std::string name = entry.path().filename().string();
            EXPECT_TRUE(name.rfind("qzsettings-restore-", 0) != 0 && name.rfind(".qz-", 0) != 0)
                << "after " << after << " s: " << name;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, InterruptedWorkTest, ::testing::ValuesIn(TestBackends()), BackendName);

}  // namespace
