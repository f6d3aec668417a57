// Downloads on a real database and a real application folder.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "QZDBConnection.h"
#include "QZPDMFC.h"
#include "settings/SettingsFixture.h"
#include "support/TestDatabase.h"

namespace fs = std::filesystem;

namespace {

using DownloadTest = SettingsTest;
INSTANTIATE_ON_BACKENDS(DownloadTest);

TEST_P(DownloadTest, FullDownloadReplacesTheUserSettingsFolder)
{
    ASSERT_EQ(Upload("Settings\\zhang\\a.ini", "A", "zhang"), 1);
    WriteFile(app("Settings/zhang/stray.txt"), "no row");
    WriteFile(app("Settings/zhang/old/deep/stray.txt"), "no row");
    EXPECT_EQ(m_manage.LoadSettings("zhang"), 1);
    EXPECT_EQ(ReadFile(app("Settings/zhang/a.ini")), "A");
    EXPECT_FALSE(Exists(app("Settings/zhang/stray.txt")));
    EXPECT_FALSE(Exists(app("Settings/zhang/old")));
}

TEST_P(DownloadTest, UserWithoutRowsLosesTheFolder)
{
    WriteFile(app("Settings/zhang/stray.txt"), "no row");
    EXPECT_EQ(m_manage.LoadSettings("zhang"), 1);
    EXPECT_FALSE(Exists(app("Settings/zhang")));
    EXPECT_TRUE(Exists(app("Settings")));
}

TEST_P(DownloadTest, FilesOutsideTheUserFolderAreWrittenAndKept)
{
    ASSERT_EQ(Upload("Settings\\shared\\common.ini", "C", "zhang"), 1);
    ASSERT_EQ(Upload("top.ini", "T", "zhang"), 1);
    EXPECT_EQ(m_manage.LoadSettings("zhang"), 1);
    EXPECT_EQ(ReadFile(app("Settings/shared/common.ini")), "C");
    EXPECT_EQ(ReadFile(app("top.ini")), "T");
    ASSERT_EQ(m_manage.RemoveAllSettings("zhang"), 1);
    EXPECT_EQ(m_manage.LoadSettings("zhang"), 1);
    EXPECT_TRUE(Exists(app("Settings/shared/common.ini"))) << "only the user settings folder is emptied";
}

TEST_P(DownloadTest, RowsLeadingOutOfTheApplicationFolderAreSkipped)
{
    // Such rows cannot be uploaded; they can only come from elsewhere.
    AddRow("zhang", "..\\escape.ini");
    AddRow("zhang", "Settings\\..\\..\\escape2.ini");
    AddRow("zhang", "Settings/zhang/../../../escape3.ini");
    ASSERT_EQ(Upload("Settings\\zhang\\good.ini", "G", "zhang"), 1);

    EXPECT_EQ(m_manage.LoadSettings("zhang"), 1) << "rows that cannot be written here are skipped";
    EXPECT_EQ(ReadFile(app("Settings/zhang/good.ini")), "G") << "the others are written all the same";
    EXPECT_EQ(m_manage.LoadSettings("..\\escape.ini", "zhang"), 0);
    for (const char* name : {"escape.ini", "escape2.ini", "escape3.ini"})
        EXPECT_FALSE(Exists(app("../" + std::string(name)))) << name;

    // A caller that names the local file decides where it goes; these rows were never given
    // content, so there is nothing to write there.
    EXPECT_EQ(m_manage.LoadSettings("..\\escape.ini", "zhang", Gbk(outside("chosen.ini"))), 0);
    EXPECT_FALSE(Exists(outside("chosen.ini")));
}

TEST_P(DownloadTest, LogNameThatIsNotOneFolderIsRefused)
{
    WriteFile(app("Settings/other/keep.ini"), "K");
    WriteFile(app("keep.ini"), "K");
    WriteFile(outside("keep.ini"), "K");
    for (const char* logName : {".", "..", "..\\..", "a\\b", "a/b", "../.."}) {
        AddRow(logName, "x.ini");
        EXPECT_EQ(m_manage.LoadSettings(Gbk(logName)), 0) << logName;
    }
    EXPECT_TRUE(Exists(app("Settings/other/keep.ini")));
    EXPECT_TRUE(Exists(app("keep.ini")));
    EXPECT_TRUE(Exists(outside("keep.ini")));
    EXPECT_FALSE(Exists(app("x.ini")));
}

TEST_P(DownloadTest, LinkInTheUserFolderIsRemovedNotFollowed)
{
    WriteFile(outside("target/precious.ini"), "P");
    WriteFile(outside("file.ini"), "F");
    fs::create_directories(app("Settings/zhang"));
    fs::create_directory_symlink(outside("target"), app("Settings/zhang/folder-link"));
    fs::create_symlink(outside("file.ini"), app("Settings/zhang/file-link"));
    fs::create_symlink(outside("nowhere"), app("Settings/zhang/dangling-link"));
    EXPECT_EQ(m_manage.LoadSettings("zhang"), 1);
    EXPECT_FALSE(Exists(app("Settings/zhang")));
    EXPECT_EQ(ReadFile(outside("target/precious.ini")), "P");
    EXPECT_EQ(ReadFile(outside("file.ini")), "F");
}

// A link placed in the application folder where a stored file is going to land leads
// outside it: no download writes through it, nor creates a folder beyond it. A full download
// skips such a row and writes the others; with the settings root itself a link, it writes
// nothing at all.
TEST_P(DownloadTest, DownloadsNeverWriteThroughALinkInTheApplicationFolder)
{
    ASSERT_EQ(Upload("Settings\\zhang\\good.ini", "G", "zhang"), 1);
    ASSERT_EQ(Upload("Links\\evil\\x.ini", "X", "zhang"), 1);
    ASSERT_EQ(Upload("Links\\evil\\deeper\\y.ini", "Y", "zhang"), 1);
    fs::create_directories(outside("target"));
    fs::create_directories(app("Links"));
    fs::create_directory_symlink(outside("target"), app("Links/evil"));

    EXPECT_EQ(m_manage.LoadSettings("Links\\evil\\x.ini", "zhang"), 0);
    EXPECT_EQ(m_manage.LoadSettings("Links/evil/deeper/y.ini", "zhang"), 0);
    EXPECT_EQ(m_manage.LoadSettings("zhang"), 1);
    EXPECT_EQ(ReadFile(app("Settings/zhang/good.ini")), "G");
    EXPECT_TRUE(fs::is_empty(outside("target"))) << "nothing written or created through the link";

    // A caller that names the local file itself decides where it goes, links or not.
    EXPECT_EQ(m_manage.LoadSettings("Links\\evil\\x.ini", "zhang", Gbk(app("Links/evil/chosen.ini"))), 1);
    EXPECT_EQ(ReadFile(outside("target/chosen.ini")), "X");

    fs::remove_all(app("Settings"));
    fs::create_directories(outside("root"));
    fs::create_directory_symlink(outside("root"), app("Settings"));
    EXPECT_EQ(m_manage.LoadSettings("zhang"), 0);
    EXPECT_TRUE(fs::is_empty(outside("root")));
}

// The new folder takes the old one's place whole: after a download that succeeds, the folder
// holds the stored files and, as deleting always left them, the read-only files it had;
// nothing else, not even names too long for the old emptying.
TEST_P(DownloadTest, FolderHoldsTheStoredFilesAndKeepsReadOnlyOnes)
{
    ASSERT_EQ(Upload("Settings\\zhang\\a.ini", "A", "zhang"), 1);
    WriteFile(app("Settings/zhang/locked/ro.ini"), "R");
    chmod(app("Settings/zhang/locked/ro.ini").c_str(), 0444);
    WriteFile(app("Settings/zhang/" + std::string(250, 'n')), "N");
    for (const char* stale : {"stale1.ini", "stale2.ini"}) WriteFile(app("Settings/zhang/") + stale, "S");
    EXPECT_EQ(m_manage.LoadSettings("zhang"), 1);
    std::vector<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(app("Settings")))
        names.push_back(fs::relative(entry.path(), app("Settings")).string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, std::vector<std::string>({"zhang", "zhang/a.ini", "zhang/locked", "zhang/locked/ro.ini"}));
    EXPECT_EQ(ReadFile(app("Settings/zhang/locked/ro.ini")), "R");
    EXPECT_EQ(ReadFile(app("Settings/zhang/a.ini")), "A");
}

// A download that fails leaves the user settings folder exactly as it was.
TEST_P(DownloadTest, RowThatCannotBeWrittenIsReported)
{
    ASSERT_EQ(Upload("blocked", "B", "zhang"), 1);
    ASSERT_EQ(Upload("Settings\\zhang\\a.ini", "A", "zhang"), 1);
    WriteFile(app("Settings/zhang/local.ini"), "L");
    fs::create_directories(app("blocked/inside"));
    EXPECT_EQ(m_manage.LoadSettings("zhang"), 0);
    EXPECT_EQ(ReadFile(app("Settings/zhang/local.ini")), "L");
    EXPECT_FALSE(Exists(app("Settings/zhang/a.ini")));
    EXPECT_TRUE(fs::is_directory(app("blocked/inside")));
}

// An empty file path name, or one of separators alone, names the application folder
// itself: no file can go there, and nothing is written beside it either. Such rows are
// skipped, so that they cannot make every later download fail.
TEST_P(DownloadTest, RowNamingTheApplicationFolderIsSkippedAndWritesNothingBesideIt)
{
    AddRow("zhang", "");
    AddRow("zhang", "\\");
    const fs::path parent = fs::path(app()).parent_path();
    std::vector<std::string> before;
    for (const auto& entry : fs::directory_iterator(parent)) before.push_back(entry.path().filename());
    EXPECT_EQ(m_manage.LoadSettings("zhang"), 1);
    std::vector<std::string> after;
    for (const auto& entry : fs::directory_iterator(parent)) after.push_back(entry.path().filename());
    std::sort(before.begin(), before.end());
    std::sort(after.begin(), after.end());
    EXPECT_EQ(after, before);
    EXPECT_TRUE(fs::is_directory(app()));
}

TEST_P(DownloadTest, SingleFileDownloadNeedsARowAndMakesItsFolders)
{
    EXPECT_EQ(m_manage.LoadSettings("Settings\\zhang\\a.ini", "zhang"), 0) << "no row";
    ASSERT_EQ(Upload("Settings\\zhang\\a.ini", "A", "zhang"), 1);
    // The folders on the way are made, as a full download makes them.
    EXPECT_EQ(m_manage.LoadSettings("Settings\\zhang\\a.ini", "zhang"), 1);
    EXPECT_EQ(ReadFile(app("Settings/zhang/a.ini")), "A");
    ASSERT_EQ(Upload("Settings\\zhang\\sub\\deeper\\c.ini", "C", "zhang"), 1);
    EXPECT_EQ(m_manage.LoadSettings("Settings/zhang/sub/deeper/c.ini", "zhang"), 1);
    EXPECT_EQ(ReadFile(app("Settings/zhang/sub/deeper/c.ini")), "C");
    EXPECT_EQ(m_manage.LoadSettings("Settings\\zhang\\a.ini", "li", Gbk(outside("a.ini"))), 0) << "another user's";
    EXPECT_FALSE(Exists(outside("a.ini")));
}

}  // namespace

namespace {

// A row whose upload never finished (killed, or an older program's failed upload) holds no
// content: a full download leaves it out and writes the others, and the local copy of it,
// this computer's only copy, stays; a single download of it finds nothing to write.
TEST_P(DownloadTest, RowWithoutContentIsLeftOutAndItsLocalCopyKept)
{
    ASSERT_EQ(Upload("Settings\\zhang\\good.ini", "stored", "zhang"), 1);
    AddRow("zhang", "Settings\\zhang\\sub\\unfinished.ini");
    AddRow("zhang", "Settings\\zhang\\gone.ini");
    WriteFile(app("Settings/zhang/sub/unfinished.ini"), "mine");
    WriteFile(app("Settings/zhang/only-here.ini"), "x");
    EXPECT_EQ(m_manage.LoadSettings("zhang"), 1);
    EXPECT_EQ(ReadFile(app("Settings/zhang/good.ini")), "stored");
    EXPECT_EQ(ReadFile(app("Settings/zhang/sub/unfinished.ini")), "mine");
    EXPECT_FALSE(Exists(app("Settings/zhang/gone.ini")));
    EXPECT_FALSE(Exists(app("Settings/zhang/only-here.ini")));
    EXPECT_EQ(m_manage.LoadSettings("Settings\\zhang\\sub\\unfinished.ini", "zhang"), 0);
    EXPECT_EQ(ReadFile(app("Settings/zhang/sub/unfinished.ini")), "mine");
}

// A stored row named after the database in use (another program stored it) is never written.
TEST_P(DownloadTest, DatabaseInUseIsNeverReplaced)
{
    if (GetParam() != "sqlite") GTEST_SKIP() << "a server's database has no local file";
    ASSERT_EQ(Upload("Settings\\mallory\\g.txt", "garbage", "mallory"), 1);
    Execute("UPDATE UserSettings SET FilePathName='pdm.db'");
    QZSetAppPath(Gbk(std::filesystem::path(app()).parent_path().string()));
    EXPECT_EQ(m_manage.LoadSettings("mallory"), 0);
    EXPECT_EQ(m_manage.LoadSettings("pdm.db", "mallory"), 0);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM UserSettings"), 1) << "the database still answers";
}

}  // namespace

namespace {

// A role that may read the table but not the stored contents: the full download cannot read
// every row, and the local settings stay exactly as they were.
TEST_P(DownloadTest, ContentThatCannotBeReadLeavesTheFolderAsItWas)
{
    if (GetParam() != "postgres") GTEST_SKIP() << "roles and content privileges are the server's";
    ASSERT_EQ(Upload("Settings\\zhang\\stored.ini", "S", "zhang"), 1);
    WriteFile(app("Settings/zhang/local.ini"), "L");
    const std::string role = "reader_" + std::to_string(getpid());
    PgAdminExecute("CREATE ROLE " + role + " LOGIN");
    RawExecute(Database().address(), "GRANT SELECT ON UserSettings TO " + role);
    std::string address = Database().address();
    address.replace(address.find("postgres@"), 8, role);
    std::string error;
    ASSERT_TRUE(CQZDBConnect::OpenCurDBConnect(address.c_str(), error)) << error;

    EXPECT_EQ(m_manage.LoadSettings("zhang"), 0);
    EXPECT_EQ(ReadFile(app("Settings/zhang/local.ini")), "L");
    EXPECT_FALSE(Exists(app("Settings/zhang/stored.ini")));
    CQZDBConnect::CloseCurDBConnect();
    RawExecute(Database().address(), "REVOKE ALL ON UserSettings FROM " + role);
    PgAdminExecute("DROP ROLE " + role);
}

}  // namespace
