// Sixteen computers, each in a process of its own, roam the same users' settings through one
// database at the same time (a PostgreSQL server, and a SQLite file shared on one machine):
// uploads over each other, full downloads, marks set and cleared, load checks. Afterwards the
// table must hold every row once (except where two computers created the same new row at
// once, which the operations allow), every computer's mark, and content that is exactly one
// uploaded version.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>

#include "QZDBConnection.h"
#include "concurrency/Computer.h"
#include "concurrency/LocalCopies.h"
#include "concurrency/Plan.h"
#include "fw/CStringArray.h"
#include "fw/Gbk.h"
#include "qzcore/DownloadList.h"
#include "qzos/Sha256.h"
#include "support/TempDir.h"
#include "support/TestDatabase.h"

using namespace concurrency;

namespace {

// The IDs that a query of the ID column gives (its values in UTF-8).
std::vector<std::string> ids(const std::string& query)
{
    CStringArray values;
    CQZDBConnect::GetCurDBConnect()->GetRecordInfo(Utf8ToGbkOrThrow(query), values, "PDM");
    std::vector<std::string> out;
    for (int i = 0; i < values.GetSize(); ++i) out.push_back(GbkToUtf8OrThrow(values[i]));
    return out;
}

std::string value(const std::string& query)
{
    return GbkToUtf8OrThrow(CQZDBConnect::GetCurDBConnect()->GetSelectItemData(Utf8ToGbkOrThrow(query), "PDM"));
}

std::string rowsOf(const std::string& user, const std::string& path)
{
    return "SELECT ID FROM UserSettings WHERE UserLogName='" + user + "' AND FilePathName='" + path + "'";
}

// The machine names of a download list, in order (the test's names are ASCII).
std::vector<std::string> entries(const std::string& list)
{
    std::vector<std::string> out;
    for (const CString& name : qzcore::EntryNames(list.c_str())) out.push_back(name.c_str());
    return out;
}

// Body of a child process: one computer through both phases. It tells the parent through
// `ready` when its first phase is done and starts the second when `gate` closes. Exits 0
// when all went well; prints what failed otherwise.
[[noreturn]] void runComputer(int number, const std::string& folder, const std::string& address, int ready, int gate)
{
    int status = 2;
    try {
        Computer computer(number, folder, address);
        bool started = computer.Start();
        if (started) computer.CreateRows();
        char byte = 1;
        status = write(ready, &byte, 1) == 1 ? status : 3;
        while (read(gate, &byte, 1) > 0) {
        }
        if (started) computer.RunRounds();
        for (const std::string& failure : computer.Failures()) std::fprintf(stderr, "%s\n", failure.c_str());
        status = computer.Failures().empty() ? 0 : 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: %s\n", MachineName(number).c_str(), e.what());
    }
    _exit(status);
}

class ConcurrencyTest : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override { m_db = std::make_unique<TestDatabase>(GetParam(), m_dir); }

    void TearDown() override { CQZDBConnect::CloseCurDBConnect(); }

    // Stores the first version of every shared file, before any computer starts; gives the
    // IDs of the new rows by file path name.
    std::map<std::string, std::string> seed()
    {
        Computer seeder(kSeeder, m_dir / "seeder", m_db->address());
        EXPECT_TRUE(seeder.Start());
        std::map<std::string, std::string> seeded;
        for (const std::string& user : Users()) {
            for (const std::string& path : SharedPaths(user)) {
                seeder.Upload(user, path, 0);
                std::vector<std::string> found = ids(rowsOf(user, path));
                EXPECT_EQ(found.size(), 1u) << path;
                if (!found.empty()) seeded[path] = found[0];
            }
        }
        EXPECT_EQ(seeder.Failures(), std::vector<std::string>{});
        // The children open their own connections; none may share this one's socket.
        CQZDBConnect::CloseCurDBConnect();
        return seeded;
    }

    // Runs every computer in a child process of its own, the first phase of all of them
    // before the second of any. Gives the number of computers that reported success.
    int runComputers()
    {
        int ready[2];
        int gate[2];
        if (pipe(ready) != 0 || pipe(gate) != 0) return 0;
        std::vector<pid_t> children;
        for (int number = 0; number < kComputers; ++number) {
            pid_t pid = fork();
            if (pid == 0) {
                close(ready[0]);
                close(gate[1]);
                runComputer(number, m_dir / MachineName(number), m_db->address(), ready[1], gate[0]);
            }
            if (pid > 0) children.push_back(pid);
        }
        close(ready[1]);
        close(gate[0]);
        char byte;
        for (std::size_t done = 0; done < children.size() && read(ready[0], &byte, 1) == 1; ++done) {
        }
        close(gate[1]);
        close(ready[0]);
        int succeeded = 0;
        for (pid_t pid : children) {
            int status = 0;
            if (waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0) ++succeeded;
        }
        return succeeded;
    }

    void expectRowsOf(const std::string& user, const std::map<std::string, std::string>& seeded)
    {
        for (const std::string& path : SharedPaths(user))
            EXPECT_EQ(ids(rowsOf(user, path)), std::vector<std::string>{seeded.at(path)}) << path;
        for (int computer = 0; computer < kComputers; ++computer) {
            if (CreatingUser(computer) != user) continue;
            EXPECT_EQ(ids(rowsOf(user, PrivatePath(user, computer))).size(), 1u) << PrivatePath(user, computer);
        }
        std::size_t raced = ids(rowsOf(user, RacePath(user))).size();
        EXPECT_EQ(raced, 1u) << "first uploads that raced made more than one row of " << RacePath(user);
        std::vector<std::string> all = ids("SELECT ID FROM UserSettings WHERE UserLogName='" + user + "'");
        EXPECT_EQ(all.size(), StoredPaths(user).size()) << user;
        // Uploads overwrite while others sync: an overwrite clears every mark, and a mark is
        // written only for content its computer holds. So every computer marked on a row holds
        // that row's current content.
        std::set<std::string> marking = MarkingMachines(user);
        for (const std::string& id : all) {
            const std::string where = " FROM UserSettings WHERE ID='" + id + "'";
            const std::string stored = value("SELECT ContentHash" + where);
            std::string path = value("SELECT FilePathName" + where);
            std::replace(path.begin(), path.end(), '\\', '/');
            for (const std::string& mark : entries(value("SELECT UpdateComputer" + where))) {
                EXPECT_TRUE(marking.count(mark)) << mark << " on row " << id << " of " << user;
                std::string held;
                const qzos::Status read = qzos::Sha256OfFile(m_dir / (mark + "/app/" + path), held);
                EXPECT_TRUE(read.Ok()) << read.Text();
                EXPECT_EQ(held, stored) << mark << " is marked on " << path << " of " << user;
            }
        }
    }

    TempDir m_dir;
    std::unique_ptr<TestDatabase> m_db;
};

TEST_P(ConcurrencyTest, SixteenComputersRoamTheSameUsersAtOnce)
{
    std::map<std::string, std::string> seeded = seed();
    ASSERT_FALSE(HasFailure());
    EXPECT_EQ(runComputers(), kComputers);

    Computer checker(kSeeder, m_dir / "checker", m_db->address());
    ASSERT_TRUE(checker.Start());
    for (const std::string& user : Users()) {
        expectRowsOf(user, seeded);
        checker.Download(user);
    }
    EXPECT_EQ(checker.Failures(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Backends, ConcurrencyTest, ::testing::ValuesIn(TestBackends()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace
