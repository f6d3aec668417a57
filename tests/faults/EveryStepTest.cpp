// A failure at every step: each operation of the settings manager runs once for every call it
// makes to the database or the transfer, with that call failing, on each backend. The call
// fails either before it reaches the database or after the database did the work (a read
// breaks off half-way, a write stops half-way). Then the same for every call it makes to the
// file system, failing as a full disk, a broken disk and a refused permission fail. Whatever happens, the operation
// answers 0 or its answer without the failure, leaves every stored row and every local entry as it was or as it would
// have been, never half of one, keeps the user settings folder whole, says so where it says so for every failure, and
// the next run without a failure ends where a run without one would have.
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "QZDBConnection.h"
#include "faults/Snapshot.h"
#include "settings/SettingsFixture.h"
#include "support/FaultyBackend.h"
#include "support/FaultyFileSystem.h"

namespace fs = std::filesystem;

namespace {

std::string lines(const char* format, int count)
{
    std::string text;
    char line[64];
    for (int i = 0; i < count; ++i) text.append(line, std::snprintf(line, sizeof line, format, i));
    return text;
}

// How far the world is set up before the operation runs.
enum class Arranged {
    Stored,      // rows stored by another computer; older local copies and a file only here
    Downloaded,  // and then a full download here
    Synced,      // and then this computer's mark on every row
};

class EveryStepTest;

struct Operation {
    const char* name;
    Arranged arranged;
    std::function<int(EveryStepTest&)> run;
    // The failed calls after which the operation must have shown its failure message when it
    // answers 0: those whose operation and statement begin with one of these ("" for any).
    std::vector<std::string> reportedFailures;
    // The fewest calls the operation can make on the arranged rows and files, to the database
    // and to the file system: fewer failure points mean the failures no longer reach the
    // operation, and the test would check nothing.
    int leastCalls;
    int leastFileCalls;
};

// What a run with one call cut did: its answer, how many calls it made, which one failed.
struct CutRun {
    int result;
    int calls;
    std::string failedCall;
};

// One way of cutting call number n of a run: `apply` runs `run` with that call failing.
struct Cut {
    std::string name;
    std::function<CutRun(int n, const std::function<int()>& run)> apply;
    // Whether the operation's own list of failures that must be reported applies to it.
    bool database;
};

Cut DatabaseCut(FaultyBackend::Cut where)
{
    const bool before = where == FaultyBackend::Cut::Before;
    return {before ? "a database call failing before reaching the database"
                   : "a database call failing after reaching the database",
            [where](int n, const std::function<int()>& run) {
                auto faulty = FaultyBackend::Install(n, where);
                int result = run();
                faulty->Remove();
                return CutRun{result, faulty->Calls(), faulty->FailedCall()};
            },
            true};
}

Cut FileSystemCut(int error)
{
    return {std::string("a file-system call failing with ") + strerrorname_np(error),
            [error](int n, const std::function<int()>& run) {
                FaultyFileSystem faulty(n, error);
                int result = run();
                return CutRun{result, faulty.Calls(), faulty.FailedCall()};
            },
            false};
}

class EveryStepTest : public SettingsTest {
public:
    CQZUserSettingsManage& Manage() { return m_manage; }
    std::string AppFile(const std::string& relative) const { return app(relative); }
    std::string BigUpload() const { return outside("upload.ini"); }

    void Arrange(Arranged arranged)
    {
        Execute("DELETE FROM UserSettings");
        Execute("DELETE FROM UserSettingsHistory");
        ClearFolder(app());
        ASSERT_EQ(Upload("Settings\\zhang\\a.ini", lines("stored line %d of a\n", 4000), "zhang"), 1);
        ASSERT_EQ(Upload("Settings\\zhang\\sub\\b.ini", "stored b", "zhang"), 1);
        ASSERT_EQ(Upload("Config\\zhang.ini", "stored config", "zhang"), 1);
        ASSERT_EQ(Upload("Settings\\li\\c.ini", "li's own", "li"), 1);
        SetList("zhang", "Settings\\zhang\\a.ini", "beta;");
        WriteFile(app("Settings/zhang/a.ini"), "older a");
        WriteFile(app("Settings/zhang/only-here.txt"), "made here");
        WriteFile(app("Settings/zhang/readonly.ini"), "kept by every download");
        chmod(app("Settings/zhang/readonly.ini").c_str(), 0444);
        WriteFile(app("Config/zhang.ini"), "older config");
        if (arranged != Arranged::Stored) {
            ASSERT_EQ(m_manage.LoadSettings(Gbk("zhang")), 1);
        }
        if (arranged == Arranged::Synced) {
            ASSERT_EQ(m_manage.SetLoadedFlag(1, Gbk("zhang")), 1);
        }
    }

    Snapshot Now() { return Capture(*CQZDBConnect::GetCurDBConnect()->Backend(), app()); }

    // Every failure point of `operation` with the calls cut by `cut`; returns how many there were.
    int EveryFailure(const Operation& operation, const Cut& cut, int cleanResult, const Snapshot& before,
                     const Snapshot& after);

private:
    static void ClearFolder(const std::string& folder)
    {
        for (const auto& entry : fs::recursive_directory_iterator(folder))
            if (!entry.is_symlink()) chmod(entry.path().c_str(), 0755);
        for (const auto& entry : fs::directory_iterator(folder)) fs::remove_all(entry.path());
    }

    bool reported(size_t boxesBefore) const
    {
        for (size_t i = boxesBefore; i < Boxes().size(); ++i)
            if (Boxes()[i].caption == "错误") return true;
        return false;
    }

    static bool mustReport(const Operation& operation, const std::string& failedCall)
    {
        for (const std::string& prefix : operation.reportedFailures)
            if (failedCall.rfind(prefix, 0) == 0) return true;
        return false;
    }
};

int EveryStepTest::EveryFailure(const Operation& operation, const Cut& cut, int cleanResult, const Snapshot& before,
                                const Snapshot& after)
{
    for (int n = 1;; ++n) {
        Arrange(operation.arranged);
        size_t boxes = Boxes().size();
        CutRun run = cut.apply(n, [&] { return operation.run(*this); });
        if (run.calls < n) return n - 1;
        SCOPED_TRACE(std::string(operation.name) + ", " + cut.name + ", call " + std::to_string(n) +
                     " fails: " + run.failedCall);
        Snapshot state = Now();
        if (run.result != 0) {
            EXPECT_EQ(run.result, cleanResult);
            EXPECT_EQ(Differences(state, after), "") << "an operation that succeeded did not do its work";
        } else {
            EXPECT_EQ(NeitherBeforeNorAfter(state, before, after), "");
            EXPECT_TRUE(SameBelow(state, before, "Settings/zhang") || SameBelow(state, after, "Settings/zhang"))
                << "the user settings folder is neither the old one nor the new one";
            if (cut.database && mustReport(operation, run.failedCall)) {
                EXPECT_TRUE(reported(boxes)) << "no failure message";
            }
        }
        EXPECT_EQ(operation.run(*this), cleanResult) << "the run after the failure";
        EXPECT_EQ(Differences(Now(), after), "") << "the run after the failure";
    }
}

const std::vector<Operation>& Operations()
{
    // The least calls: a query per look-up, a read or a write per file moved, a statement per
    // row changed (three rows of zhang's are stored); on the disk, a look, a write or a read and
    // a flush per file moved or hashed. Unmarking and removals touch no local file.
    static const std::vector<Operation> operations{
        {"load check",
         Arranged::Synced,
         [](EveryStepTest& t) { return t.Manage().SettingsIsLoaded(Gbk("zhang")); },
         {},
         1,
         1},
        {"full download",
         Arranged::Stored,
         [](EveryStepTest& t) { return t.Manage().LoadSettings(Gbk("zhang")); },
         {},
         4,
         30},
        {"single-file download",
         Arranged::Stored,
         [](EveryStepTest& t) { return t.Manage().LoadSettings(Gbk("Settings\\zhang\\a.ini"), Gbk("zhang")); },
         {},
         2,
         8},
        {"download to a named file",
         Arranged::Stored,
         [](EveryStepTest& t) {
             return t.Manage().LoadSettings(Gbk("Config\\zhang.ini"), Gbk("zhang"), Gbk(t.AppFile("Config/copy.ini")));
         },
         {},
         2,
         8},
        {"mark",
         Arranged::Downloaded,
         [](EveryStepTest& t) { return t.Manage().SetLoadedFlag(1, Gbk("zhang")); },
         {""},
         3,
         6},
        {"unmark",
         Arranged::Synced,
         [](EveryStepTest& t) { return t.Manage().SetLoadedFlag(0, Gbk("zhang")); },
         {""},
         3,
         0},
        {"upload of a new file",
         Arranged::Stored,
         [](EveryStepTest& t) {
             return t.Manage().SetSettings(Gbk(t.BigUpload()), Gbk("Settings\\zhang\\new.ini"), Gbk("fresh"),
                                           Gbk("zhang"));
         },
         {"Execute INSERT", "WriteBlob"},
         2,
         6},
        {"overwriting upload",
         Arranged::Synced,
         [](EveryStepTest& t) {
             return t.Manage().SetSettings(Gbk(t.BigUpload()), Gbk("Settings\\zhang\\a.ini"), Gbk("ignored"),
                                           Gbk("zhang"));
         },
         {"WriteBlob"},
         2,
         6},
        {"removal of one file",
         Arranged::Synced,
         [](EveryStepTest& t) { return t.Manage().RemoveSettings(Gbk("Settings\\zhang\\a.ini"), Gbk("zhang")); },
         {},
         1,
         0},
        {"removal of all files",
         Arranged::Synced,
         [](EveryStepTest& t) { return t.Manage().RemoveAllSettings(Gbk("zhang")); },
         {},
         1,
         0},
    };
    return operations;
}

TEST_P(EveryStepTest, EveryOperationSurvivesAFailureAtEachOfItsCalls)
{
    WriteFile(BigUpload(), lines("uploaded line %d, longer than the stored one\n", 5000));
    const std::vector<Cut> cuts{DatabaseCut(FaultyBackend::Cut::Before), DatabaseCut(FaultyBackend::Cut::After),
                                FileSystemCut(ENOSPC), FileSystemCut(EIO), FileSystemCut(EACCES)};
    for (const Operation& operation : Operations()) {
        Arrange(operation.arranged);
        Snapshot before = Now();
        int cleanResult = operation.run(*this);
        Snapshot after = Now();
        for (const Cut& cut : cuts) {
            int points = EveryFailure(operation, cut, cleanResult, before, after);
            std::printf("[failure points] %s on %s: %d calls, each cut by %s\n", operation.name, GetParam().c_str(),
                        points, cut.name.c_str());
            EXPECT_GE(points, cut.database ? operation.leastCalls : operation.leastFileCalls)
                << operation.name << ": too few calls cut by " << cut.name;
        }
    }
}

INSTANTIATE_ON_BACKENDS(EveryStepTest);

}  // namespace
