// Moving a file's bytes into and out of a column, on each backend and on the stand-in.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

#include "QZDBConnection.h"
#include "QZSaveFile.h"
#include "clientlibs/ClientFixture.h"
#include "support/RecordingBackend.h"

namespace {

// Each byte is (i*131 + i/251) & 0xFF. The i/251 term shifts the cycle every 251 bytes: i=251
// gives (32881+1) & 0xFF = 114 instead of 113. A piece copied to the wrong offset therefore
// differs.
std::string PatternBytes(std::size_t size)
{
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 131 + i / 251) & 0xFF);
    return bytes;
}

// Every test starts with one row for bob and m_query selecting it by id. Push and Pop take UTF-8
// paths and pass their Gbk forms on.
class TransferTest : public BackendTest {
protected:
    void SetUp() override
    {
        BackendTest::SetUp();
        m_query = "SELECT * FROM UserSettings WHERE ID='" + AddRow("bob", "a.ini") + "'";
    }

    // The tests expect 1 from Push on success and 0 on failure. Pop's text is empty on success and
    // holds a message otherwise.
    int Push(const std::string& path) { return m_transfer.PushFileToDB(Gbk(m_query), Gbk(path), "DocContent", "PDM"); }
    std::string Pop(const std::string& path, const std::string& query)
    {
        return Utf8(m_transfer.PopFileFromDB(Gbk(query), Gbk(path), "DocContent", "PDM"));
    }
    std::string Pop(const std::string& path) { return Pop(path, m_query); }

    std::string m_query;
    CQZSaveFileToDB m_transfer;
};

TEST_P(TransferTest, FilesRoundTrip)
{
    // The sizes are 0 bytes, 7 bytes with NULs and 0xFF inside, and 3 MiB + 17 = 3145745 bytes,
    // which the case name says spans several pieces.
    const std::pair<const char*, std::string> cases[] = {
        {"empty", ""},
        {"zero bytes inside", std::string("a\0b\0\0c\xFF", 7)},
        {"several pieces", PatternBytes(3 * 1024 * 1024 + 17)},
    };
    for (const auto& [what, bytes] : cases) {
        SCOPED_TRACE(what);
        WriteFile(m_dir / "in", bytes);
        // Every case pushes into the same row, replacing the content of the case before.
        ASSERT_EQ(Push(m_dir / "in"), 1) << m_transfer.GetLastError();
        EXPECT_EQ(Pop(m_dir / "out"), "");
        EXPECT_EQ(ReadFile(m_dir / "out"), bytes);
        EXPECT_EQ(m_transfer.GetLastError(), 0);
    }
}

// The host may close the connection while a transfer runs (from the progress report, say):
// the transfer finishes on the database it started with, and a pointer to the closed
// connection stays safe to use: its statements fail.
TEST_P(TransferTest, ClosingTheConnectionDuringATransferIsSafe)
{
    const std::string bytes = PatternBytes(3 * 1024 * 1024);
    WriteFile(m_dir / "in", bytes);
    CQZDBConnect* held = CQZDBConnect::GetCurDBConnect();
    // At the first progress report the callback closes the current connection. This fixture's
    // TearDown does not clear the callback, so it is reset straight after Push.
    CQZSaveFileToDB::SetProgressCallback([](std::uint64_t, std::uint64_t, void*) { CQZDBConnect::CloseCurDBConnect(); },
                                         nullptr);
    const int pushed = Push(m_dir / "in");
    CQZSaveFileToDB::SetProgressCallback(nullptr, nullptr);
    EXPECT_EQ(pushed, 1) << m_transfer.GetLastError();
    EXPECT_EQ(CQZDBConnect::GetCurDBConnect(), nullptr);
    // held points at the connection closed mid-transfer. Its calls must give the failure results 0
    // and -1 instead of touching the database.
    EXPECT_EQ(held->ExecuteSQLStatement("DELETE FROM UserSettings", "PDM"), 0);
    EXPECT_EQ(held->GetRecordCount("SELECT COUNT(*) FROM UserSettings", "PDM"), -1);

    std::string error;
    // Reopens at the same address to read back what the interrupted push stored.
    ASSERT_TRUE(CQZDBConnect::OpenCurDBConnect(m_database->address().c_str(), error)) << error;
    EXPECT_EQ(Pop(m_dir / "out"), "");
    EXPECT_EQ(ReadFile(m_dir / "out"), bytes);
}

TEST_P(TransferTest, ChinesePathsWork)
{
    WriteFile(m_dir / "设置.ini", "[用户]");
    ASSERT_EQ(Push(m_dir / "设置.ini"), 1);
    EXPECT_EQ(Pop(m_dir / "下载.ini"), "");
    EXPECT_EQ(ReadFile(m_dir / "下载.ini"), "[用户]");
}

// A row whose upload never stored content has nothing to give: the local file stays.
TEST_P(TransferTest, NullColumnIsRefusedAndKeepsTheOldFile)
{
    // The SetUp row never had content pushed, so Pop must fail and leave "old".
    WriteFile(m_dir / "out", "old");
    EXPECT_NE(Pop(m_dir / "out"), "");
    EXPECT_EQ(ReadFile(m_dir / "out"), "old");
}

// A download that fails leaves the previous file byte for byte and no temporary file.
TEST_P(TransferTest, FailedDownloadKeepsTheOldFile)
{
    WriteFile(m_dir / "in", "new content");
    ASSERT_EQ(Push(m_dir / "in"), 1);
    ASSERT_EQ(mkdir((m_dir / "target").c_str(), 0755), 0);
    const std::string target = m_dir / "target/file.ini";
    WriteFile(target, "old content");

    // Row 999999 does not exist. The failure is expected as EIO, and the folder must still list
    // only file.ini, with no temporary file left.
    std::string message = Pop(target, "SELECT * FROM UserSettings WHERE ID='999999'");
    EXPECT_NE(message, "");
    EXPECT_EQ(m_transfer.GetLastError(), EIO);
    EXPECT_EQ(ReadFile(target), "old content");
    EXPECT_EQ(ListFolder(m_dir / "target"), std::vector<std::string>{"file.ini"});

    // With the folder read-only, Pop must fail with EACCES and leave the target untouched.
    if (geteuid() != 0) {  // root writes into read-only folders anyway
        ASSERT_EQ(chmod((m_dir / "target").c_str(), 0555), 0);
        EXPECT_NE(Pop(target), "");
        EXPECT_EQ(m_transfer.GetLastError(), EACCES);
        EXPECT_EQ(ReadFile(target), "old content");
        EXPECT_EQ(ListFolder(m_dir / "target"), std::vector<std::string>{"file.ini"});
    }
}

// The last steps can fail too: a write that the file-size limit cuts short half way, and a
// rename over a folder.
TEST_P(TransferTest, DownloadFailingLateKeepsTheOldFile)
{
    WriteFile(m_dir / "in", PatternBytes(3 * 1024 * 1024));
    ASSERT_EQ(Push(m_dir / "in"), 1);
    ASSERT_EQ(mkdir((m_dir / "target").c_str(), 0755), 0);
    const std::string target = m_dir / "target/file.ini";
    WriteFile(target, "old content");

    // The soft file-size limit drops to 1 MiB, so the 3 MiB download fails part way. Ignoring
    // SIGXFSZ makes the write fail with EFBIG instead of ending the process.
    struct rlimit saved;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    struct rlimit small = saved;
    small.rlim_cur = 1024 * 1024;
    auto oldHandler = signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    std::string message = Pop(target);
    // The limit and handler are restored before any expectation, so no early return can leave them
    // lowered.
    setrlimit(RLIMIT_FSIZE, &saved);
    signal(SIGXFSZ, oldHandler);

    EXPECT_NE(message, "");
    EXPECT_EQ(m_transfer.GetLastError(), EFBIG);
    EXPECT_EQ(ReadFile(target), "old content");
    EXPECT_EQ(ListFolder(m_dir / "target"), std::vector<std::string>{"file.ini"});

    const std::string folder = m_dir / "target/folder";
    ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
    WriteFile(folder + "/inside", "kept");
    // Pop onto an existing folder with a file inside must fail and leave the folder and its
    // contents as they were.
    EXPECT_NE(Pop(folder), "");
    EXPECT_EQ(ReadFile(folder + "/inside"), "kept");
    EXPECT_EQ(ListFolder(m_dir / "target"), (std::vector<std::string>{"file.ini", "folder"}));

    // The connection serves the next download, though reads were still under way when the
    // first one stopped.
    EXPECT_EQ(Pop(m_dir / "again.ini"), "");
    EXPECT_EQ(ReadFile(m_dir / "again.ini"), PatternBytes(3 * 1024 * 1024));
}

// A path that names a folder is refused before any byte is written beside it.
TEST_P(TransferTest, DownloadToAFolderWritesNothing)
{
    ASSERT_EQ(mkdir((m_dir / "app").c_str(), 0755), 0);
    const std::vector<std::string> before = ListFolder(m_dir.path());
    // A target is a folder in four ways: the folder itself, the folder with a trailing backslash,
    // with a trailing slash, and a nonexistent name ending in a backslash. All four must give
    // EISDIR.
    for (const std::string& target : {m_dir / "app", m_dir / "app\\", m_dir / "app/", m_dir / "new\\"}) {
        SCOPED_TRACE(target);
        EXPECT_NE(Pop(target), "");
        EXPECT_EQ(m_transfer.GetLastError(), EISDIR);
        EXPECT_EQ(ListFolder(m_dir.path()), before) << "no temporary file is left beside the folder";
    }
}

// A replaced file keeps its permissions: settings kept private stay private.
TEST_P(TransferTest, ReplacedFileKeepsItsMode)
{
    WriteFile(m_dir / "in", "content");
    ASSERT_EQ(Push(m_dir / "in"), 1);
    WriteFile(m_dir / "private.ini", "old");
    // Mode 0600 is set before the download. `& 07777` keeps only the permission and special bits,
    // which must still be 0600 after the file is replaced.
    ASSERT_EQ(chmod((m_dir / "private.ini").c_str(), 0600), 0);
    EXPECT_EQ(Pop(m_dir / "private.ini"), "");
    struct stat info;
    ASSERT_EQ(stat((m_dir / "private.ini").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0600u);
}

TEST_P(TransferTest, DownloadDoesNotCreateFolders)
{
    EXPECT_NE(Pop(m_dir / "missing/file.ini"), "");
    EXPECT_EQ(m_transfer.GetLastError(), ENOENT);
    // access returning -1 shows the missing folder was not created.
    EXPECT_EQ(access((m_dir / "missing").c_str(), F_OK), -1);
}

// A transfer's failure and a statement's share one channel per thread: the calls that follow
// a failure and succeed (the count that checks what it left) do not hide it.
TEST_P(TransferTest, TheLastFailureOutlivesLaterSuccesses)
{
    // The count and the successful Push after the Pop's failure leave LastFailure unchanged. The
    // Pop's failure replaced the Push's. LastError and LastFailure give the same text.
    EXPECT_EQ(Push(m_dir / "missing"), 0);
    const std::string failure = CQZSaveFileToDB::LastFailure();
    EXPECT_EQ(failure,
              "cannot read the local file: cannot open " + (m_dir / "missing") + ": No such file or directory");
    EXPECT_EQ(Db().GetRecordCount("SELECT COUNT(*) FROM UserSettings", "PDM"), 1);
    EXPECT_EQ(Pop(m_dir / "out"), "nothing to download: the stored row holds no content (its upload never finished)");
    EXPECT_EQ(CQZDBConnect::LastError(), CQZSaveFileToDB::LastFailure());
    WriteFile(m_dir / "in", "content");
    ASSERT_EQ(Push(m_dir / "in"), 1);
    EXPECT_EQ(CQZSaveFileToDB::LastFailure(),
              "nothing to download: the stored row holds no content (its upload never finished)");
}

TEST_P(TransferTest, FailedUploadKeepsTheOldContent)
{
    WriteFile(m_dir / "in", "old content");
    ASSERT_EQ(Push(m_dir / "in"), 1);

    // Four uploads fail: a missing file (ENOENT), a folder (EISDIR), a FIFO (EISDIR, without
    // blocking), and a missing row (EIO). The Pop afterwards must still give "old content".
    EXPECT_EQ(Push(m_dir / "missing"), 0);
    EXPECT_EQ(m_transfer.GetLastError(), ENOENT);
    EXPECT_EQ(Push(m_dir.path()), 0);
    EXPECT_EQ(m_transfer.GetLastError(), EISDIR);
    ASSERT_EQ(mkfifo((m_dir / "pipe").c_str(), 0644), 0);
    EXPECT_EQ(Push(m_dir / "pipe"), 0) << "a pipe with no writer is refused, not waited on";
    EXPECT_EQ(m_transfer.GetLastError(), EISDIR);
    EXPECT_EQ(
        m_transfer.PushFileToDB("SELECT * FROM UserSettings WHERE ID='999999'", Gbk(m_dir / "in"), "DocContent", "PDM"),
        0);
    EXPECT_EQ(m_transfer.GetLastError(), EIO);

    EXPECT_EQ(Pop(m_dir / "out"), "");
    EXPECT_EQ(ReadFile(m_dir / "out"), "old content");
}

// A file larger than one value can hold is refused from its size, before any byte moves;
// a sparse file gives that size without using the disk.
TEST_P(TransferTest, TooLargeFileIsRefused)
{
    WriteFile(m_dir / "in", "old content");
    ASSERT_EQ(Push(m_dir / "in"), 1);
    const std::string large = m_dir / "large";
    {
        int fd = open(large.c_str(), O_WRONLY | O_CREAT, 0644);
        ASSERT_GE(fd, 0);
        // ftruncate makes a sparse file one byte over MaxBlobSize. Push must refuse it with EFBIG,
        // and the stored content stays "old content".
        ASSERT_EQ(ftruncate(fd, static_cast<off_t>(Db().Backend()->MaxBlobSize() + 1)), 0);
        close(fd);
    }

    EXPECT_EQ(Push(large), 0);
    EXPECT_EQ(m_transfer.GetLastError(), EFBIG);
    EXPECT_EQ(Pop(m_dir / "out"), "");
    EXPECT_EQ(ReadFile(m_dir / "out"), "old content");
}

INSTANTIATE_ON_BACKENDS(TransferTest);

// m_backend is declared before m_transfer, so it is installed before the transfer object is built.
// TearDown clears the progress callback and closes the connection.
class TransferStandInTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        CQZSaveFileToDB::SetProgressCallback(nullptr, nullptr);
        CQZDBConnect::CloseCurDBConnect();
    }

    TempDir m_dir;
    QZRef<RecordingBackend> m_backend = RecordingBackend::Install();
    CQZSaveFileToDB m_transfer;
};

TEST_F(TransferStandInTest, LimitIsCheckedBeforeTheDatabaseIsAsked)
{
    // With a limit of 10, an 11-byte file is refused with no backend call recorded. A file of
    // exactly 10 bytes is accepted.
    m_backend->SetMaxBlobSize(10);
    WriteFile(m_dir / "in", std::string(11, 'x'));

    EXPECT_EQ(
        m_transfer.PushFileToDB("SELECT * FROM UserSettings WHERE ID='1'", (m_dir / "in").c_str(), "DocContent", "PDM"),
        0);
    EXPECT_EQ(m_transfer.GetLastError(), EFBIG);
    EXPECT_TRUE(m_backend->Calls().empty());

    WriteFile(m_dir / "in", std::string(10, 'x'));
    EXPECT_EQ(
        m_transfer.PushFileToDB("SELECT * FROM UserSettings WHERE ID='1'", (m_dir / "in").c_str(), "DocContent", "PDM"),
        1);
}

TEST_F(TransferStandInTest, ArgumentsReachTheDatabaseAsUtf8)
{
    WriteFile(m_dir / "in", "abc");
    // Two answers are queued in call order: an empty one for the WriteBlob, and one row holding
    // "stored" for the ReadBlob.
    m_backend->Queue(ScriptedAnswer());
    m_backend->Queue(ScriptedAnswer::Rows({"stored"}));

    EXPECT_EQ(m_transfer.PushFileToDB(Gbk("SELECT * FROM UserSettings WHERE ID='七'"), (m_dir / "in").c_str(),
                                      "DocContent", "PDM"),
              1);
    EXPECT_EQ(m_transfer.PopFileFromDB("SELECT * FROM UserSettings WHERE ID='2'", (m_dir / "out").c_str(), "DocContent",
                                       "PDM"),
              "");

    std::vector<RecordedCall> calls = m_backend->Calls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].operation, "WriteBlob");
    // The statement was passed as GBK and is recorded in UTF-8.
    EXPECT_EQ(calls[0].statement, "SELECT * FROM UserSettings WHERE ID='七'");
    EXPECT_EQ(calls[0].column, "DocContent");
    EXPECT_EQ(calls[0].data, "abc");
    EXPECT_EQ(calls[1].operation, "ReadBlob");
    EXPECT_EQ(ReadFile(m_dir / "out"), "stored");
}

TEST_F(TransferStandInTest, RefusedArgumentsNeverReachTheDatabase)
{
    WriteFile(m_dir / "in", "abc");
    const CString query = "SELECT * FROM UserSettings WHERE ID='1'";
    const CString in = (m_dir / "in").c_str();

    // Four calls are refused: another database, a byte that is not valid GBK in the statement
    // (EINVAL), another database for Pop, and that byte in the target path. No call may be
    // recorded, and "in" must keep its content even though one Pop named it.
    EXPECT_EQ(m_transfer.PushFileToDB(query, in, "DocContent", "OTHER"), 0);
    EXPECT_EQ(m_transfer.PushFileToDB("SELECT * FROM UserSettings WHERE ID='\x81'", in, "DocContent", "PDM"), 0);
    EXPECT_EQ(m_transfer.GetLastError(), EINVAL);
    EXPECT_NE(m_transfer.PopFileFromDB(query, in, "DocContent", "OTHER"), "");
    EXPECT_NE(m_transfer.PopFileFromDB(query, (m_dir.path() + "/\x81").c_str(), "DocContent", "PDM"), "");

    EXPECT_TRUE(m_backend->Calls().empty());
    EXPECT_EQ(ReadFile(m_dir / "in"), "abc");
}

TEST_F(TransferStandInTest, NoConnectionFails)
{
    // With the current connection closed, both directions fail, and the Pop must not overwrite
    // "in".
    CQZDBConnect::CloseCurDBConnect();
    WriteFile(m_dir / "in", "abc");

    EXPECT_EQ(
        m_transfer.PushFileToDB("SELECT * FROM UserSettings WHERE ID='1'", (m_dir / "in").c_str(), "DocContent", "PDM"),
        0);
    EXPECT_NE(m_transfer.PopFileFromDB("SELECT * FROM UserSettings WHERE ID='1'", (m_dir / "in").c_str(), "DocContent",
                                       "PDM"),
              "");
    EXPECT_EQ(ReadFile(m_dir / "in"), "abc");
}

TEST_F(TransferStandInTest, ProgressReachesTheTotal)
{
    std::vector<std::pair<std::uint64_t, std::uint64_t>> reports;
    // The context pointer carries &reports, and the lambda casts it back. The last report must
    // equal (10000, 10000).
    CQZSaveFileToDB::SetProgressCallback(
        [](std::uint64_t done, std::uint64_t total, void* context) {
            static_cast<decltype(reports)*>(context)->emplace_back(done, total);
        },
        &reports);
    WriteFile(m_dir / "in", std::string(10000, 'x'));

    ASSERT_EQ(
        m_transfer.PushFileToDB("SELECT * FROM UserSettings WHERE ID='1'", (m_dir / "in").c_str(), "DocContent", "PDM"),
        1);
    ASSERT_FALSE(reports.empty());
    EXPECT_EQ(reports.back(), std::make_pair(std::uint64_t{10000}, std::uint64_t{10000}));
}

// A transfer holds a reference on the backend from its start, and its object's interface
// slot another while the bytes move; a copy made then takes one of its own; afterwards
// every reference is given back.
TEST_F(TransferStandInTest, CopiesAndTransfersBalanceReferences)
{
    // Seen carries the transfer, the backend seen as IQZUnknown, and the counts taken inside the
    // callback.
    struct Seen {
        CQZSaveFileToDB* transfer;
        IQZUnknown* backend;
        std::vector<unsigned long> counts;
    } seen{&m_transfer, m_backend.get(), {}};
    CQZSaveFileToDB::SetProgressCallback(
        [](std::uint64_t, std::uint64_t, void* context) {
            auto* seen = static_cast<Seen*>(context);
            CQZSaveFileToDB copy(*seen->transfer);
            seen->counts.push_back(RefCount(seen->backend));
            CQZSaveFileToDB assigned;
            assigned = copy;
            assigned = assigned;
            seen->counts.push_back(RefCount(seen->backend));
        },
        &seen);
    unsigned long before = RefCount(m_backend.get());
    WriteFile(m_dir / "in", "abc");

    ASSERT_EQ(
        m_transfer.PushFileToDB("SELECT * FROM UserSettings WHERE ID='1'", (m_dir / "in").c_str(), "DocContent", "PDM"),
        1);
    // The count is before+3 during the transfer: the transfer's reference, the interface slot and
    // the copy. It is before+4 once `assigned` holds its own; the self-assignment must leave that
    // unchanged. When copy and assigned go out of scope and the transfer ends, every reference is
    // given back.
    EXPECT_EQ(seen.counts, (std::vector<unsigned long>{before + 3, before + 4}));
    EXPECT_EQ(RefCount(m_backend.get()), before);
}

}  // namespace
