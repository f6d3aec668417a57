// What a download may replace, and the temporary files it leaves neither to a signal nor to
// a killed run. The local side is the same for every backend, so these run on SQLite.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <functional>

#include "QZSaveFile.h"
#include "clientlibs/ClientFixture.h"
#include "support/Processes.h"

namespace {

class ReplacementTest : public BackendTest {
protected:
    void SetUp() override
    {
        BackendTest::SetUp();
        m_query = "SELECT * FROM UserSettings WHERE ID='" + AddRow("bob", "a.ini") + "'";
        WriteFile(m_dir / "in", std::string(3 * 1024 * 1024, 'n'));
        ASSERT_EQ(m_transfer.PushFileToDB(Gbk(m_query), Gbk(m_dir / "in"), "DocContent", "PDM"), 1);
        ASSERT_EQ(mkdir((m_dir / "target").c_str(), 0755), 0);
    }

    std::string Pop(const std::string& path)
    {
        return Utf8(m_transfer.PopFileFromDB(Gbk(m_query), Gbk(path), "DocContent", "PDM"));
    }

    std::string m_query;
    CQZSaveFileToDB m_transfer;
};

// Makes a unix socket at `path`; the socket itself is closed again, the entry stays.
bool MakeSocket(const std::string& path)
{
    int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    path.copy(address.sun_path, sizeof(address.sun_path) - 1);
    bool made = bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
    close(fd);
    return made;
}

mode_t TypeOf(const std::string& path)
{
    struct stat info;
    return lstat(path.c_str(), &info) == 0 ? info.st_mode & S_IFMT : 0;
}

struct SpecialEntry {
    const char* name;
    const char* kind;  // as the refusal names it
    std::function<bool(const std::string& path)> make;
};

TEST_P(ReplacementTest, EntriesThatAreNotFilesAreNeverReplaced)
{
    const std::string pipe = m_dir / "pipe";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0644), 0);
    const std::vector<SpecialEntry> entries{
        {"device", "a character device",
         [](const std::string& path) { return mknod(path.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0; }},
        {"pipe", "a named pipe", [](const std::string& path) { return mkfifo(path.c_str(), 0644) == 0; }},
        {"socket", "a socket", MakeSocket},
        {"link", "a named pipe", [&](const std::string& path) { return symlink(pipe.c_str(), path.c_str()) == 0; }},
        {"stdout", "a character device",
         [](const std::string& path) { return symlink("/dev/null", path.c_str()) == 0; }},
    };
    for (const SpecialEntry& entry : entries) {
        SCOPED_TRACE(entry.name);
        const std::string path = m_dir / "target/" + entry.name;
        if (!entry.make(path)) {
            ASSERT_EQ(errno, EPERM) << "only a device may be out of reach (no privilege to make one)";
            continue;
        }
        const mode_t type = TypeOf(path);
        const std::vector<std::string> before = ListFolder(m_dir / "target");

        std::string message = Pop(path);
        EXPECT_NE(message.find(std::string(entry.kind) + ", not a regular file: it is never replaced"),
                  std::string::npos)
            << message;
        EXPECT_EQ(m_transfer.GetLastError(), EINVAL);
        EXPECT_EQ(CQZSaveFileToDB::LastFailure(), message);
        EXPECT_EQ(TypeOf(path), type);
        EXPECT_EQ(ListFolder(m_dir / "target"), before) << "nothing is written beside it";
    }
}

// A link that leads to a regular file, or nowhere, is replaced as before.
TEST_P(ReplacementTest, LinksToFilesOrNowhereAreReplaced)
{
    WriteFile(m_dir / "elsewhere", "old");
    for (const std::string& destination : {m_dir / "elsewhere", m_dir / "missing"}) {
        const std::string link = m_dir / "target/link";
        unlink(link.c_str());
        ASSERT_EQ(symlink(destination.c_str(), link.c_str()), 0);
        EXPECT_EQ(Pop(link), "");
        EXPECT_EQ(TypeOf(link), S_IFREG);
    }
    EXPECT_EQ(ReadFile(m_dir / "elsewhere"), "old");
}

// A download that SIGTERM or SIGINT ends removes its temporary file, and the old file stays.
TEST_P(ReplacementTest, SignalsRemoveTheTemporaryFile)
{
    const std::string target = m_dir / "target/file.ini";
    WriteFile(target, "old content");
    const std::string address = m_database->address();
    CQZDBConnect::CloseCurDBConnect();
    for (int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signal);
        std::vector<int> statuses = RunProcessesAtOnce(1, [&](int) {
            std::string error;
            if (!CQZDBConnect::OpenCurDBConnect(address.c_str(), error)) return 3;
            // The signal comes once the first piece is in the temporary file.
            CQZSaveFileToDB::SetProgressCallback(
                [](std::uint64_t, std::uint64_t, void* context) { raise(*static_cast<int*>(context)); }, &signal);
            Pop(target);
            return 4;
        });
        EXPECT_EQ(statuses, std::vector<int>{-1}) << "the signal ended the download";
        EXPECT_EQ(ListFolder(m_dir / "target"), std::vector<std::string>{"file.ini"});
        EXPECT_EQ(ReadFile(target), "old content");
    }
}

// Temporary files whose lock no process holds were left by a killed run: the next download
// into the folder removes them, and keeps a live download's file and anything named otherwise.
TEST_P(ReplacementTest, AbandonedTemporaryFilesAreRemoved)
{
    const std::string abandoned = ".qz-0123456789abcdef.tmp";
    const std::string live = ".qz-fedcba9876543210.tmp";
    const std::vector<std::string> others{".qz-0123456789abcdeg.tmp", ".qz-notes.tmp", "a.tmp"};
    for (const std::string& name : others) WriteFile(m_dir / "target/" + name, "kept");
    WriteFile(m_dir / "target/" + abandoned, "left by a killed run");
    WriteFile(m_dir / "target/" + live, "being written");
    int liveFd = open((m_dir / "target/" + live).c_str(), O_RDONLY);
    ASSERT_EQ(flock(liveFd, LOCK_EX), 0);

    EXPECT_EQ(Pop(m_dir / "target/file.ini"), "");
    close(liveFd);

    std::vector<std::string> expected = others;
    expected.push_back(live);
    expected.push_back("file.ini");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(ListFolder(m_dir / "target"), expected);
}

INSTANTIATE_TEST_SUITE_P(Sqlite, ReplacementTest, ::testing::Values("sqlite"), BackendName);

}  // namespace
