// Uploads on a real database.
#include <fcntl.h>
#include <unistd.h>

#include <filesystem>

#include "QZPDMFC.h"
#include "fw/MessageBox.h"
#include "qzdb/Backend.h"
#include "settings/SettingsFixture.h"

namespace {

using UploadTest = SettingsTest;
INSTANTIATE_ON_BACKENDS(UploadTest);

TEST_P(UploadTest, MissingLocalFileIsRefusedFirst)
{
    ASSERT_EQ(Upload("a.ini", "A", "zhang"), 1);
    EXPECT_EQ(m_manage.SetSettings(Gbk(outside("missing.ini")), "a.ini", "", "zhang"), 0);
    EXPECT_TRUE(Boxes().empty()) << "no overwrite question for a file that is not there";
}

TEST_P(UploadTest, PathLeadingOutOfTheApplicationFolderIsNeverStored)
{
    for (const char* path : {"..\\a.ini", "Settings\\..\\..\\a.ini", "x/../../a.ini", "Settings\\zhang\\..\\..\\..",
                             "Settings\\..\\inside.ini"}) {
        EXPECT_EQ(Upload(path, "A", "zhang"), 0) << path;
    }
    EXPECT_EQ(Count("SELECT COUNT(*) FROM UserSettings"), 0);
    EXPECT_TRUE(Boxes().empty());
}

TEST_P(UploadTest, NewRowGetsRemarkAndNoMarks)
{
    ASSERT_EQ(Upload("a.ini", "A", "zhang", "it's mine"), 1);
    EXPECT_EQ(Value("SELECT Remark FROM UserSettings WHERE UserLogName='zhang'"), "it's mine");
    EXPECT_EQ(ListOf("zhang", "a.ini"), "");
}

// A row whose upload never finished holds nothing to lose: the next upload of its name fills
// it without asking, and a full download then brings it.
TEST_P(UploadTest, RowWhoseUploadNeverFinishedIsFilledWithoutAQuestion)
{
    AddRow("zhang", "Settings\\zhang\\a.ini");
    AnswerNext({IDNO});
    ASSERT_EQ(Upload("Settings\\zhang\\a.ini", "A", "zhang"), 1);
    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(Count("SELECT COUNT(*) FROM UserSettings"), 1);
    ASSERT_EQ(m_manage.LoadSettings("zhang"), 1);
    EXPECT_EQ(ReadFile(app("Settings/zhang/a.ini")), "A");
    AnswerNext({IDNO});
    EXPECT_EQ(Upload("Settings\\zhang\\a.ini", "B", "zhang"), 0) << "stored content is asked for";
    EXPECT_EQ(Boxes().size(), 1u);
}

// Larger than one value of the database can hold: refused before any byte is written, so
// the stored file stays whole. The local file is sparse and takes no room on the disk.
TEST_P(UploadTest, FileTooLargeForTheDatabaseKeepsTheStoredOne)
{
    ASSERT_EQ(Upload("big.ini", "small", "zhang"), 1);
    std::uint64_t limit = CQZDBConnect::GetCurDBConnect()->Backend()->MaxBlobSize();
    std::string big = outside("big.bin");
    int fd = open(big.c_str(), O_CREAT | O_WRONLY, 0600);
    ASSERT_GE(fd, 0);
    bool sized = ftruncate(fd, static_cast<off_t>(limit + 1)) == 0;
    close(fd);
    if (!sized) GTEST_SKIP() << "cannot make a file of " << limit + 1 << " bytes here";

    EXPECT_EQ(m_manage.SetSettings(Gbk(big), "big.ini", "", "zhang"), 0);
    ASSERT_EQ(Boxes().size(), 2u);
    EXPECT_EQ(Boxes()[1].text, "上传配置文件 big.ini失败！");
    EXPECT_EQ(Boxes()[1].caption, "错误");
    EXPECT_EQ(Boxes()[1].style, 0x30u);
    ASSERT_EQ(m_manage.LoadSettings("big.ini", "zhang", Gbk(outside("back.ini"))), 1);
    EXPECT_EQ(ReadFile(outside("back.ini")), "small");
}

}  // namespace

namespace {

// An upload whose content cannot be stored takes back the row it inserted: a row without
// content would reach every computer as an empty file.
TEST_P(UploadTest, FailedTransferTakesBackTheRowItInserted)
{
    std::filesystem::create_directories(outside("folder"));
    EXPECT_EQ(m_manage.SetSettings(Gbk(outside("folder")), "Settings\\zhang\\good.ini", "", "zhang"), 0);
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].text, "上传配置文件 Settings\\zhang\\good.ini失败！");
    EXPECT_EQ(Count("SELECT COUNT(*) FROM UserSettings"), 0);

    // A stored file keeps its row and content when an overwrite fails.
    ASSERT_EQ(Upload("Settings\\zhang\\good.ini", "good", "zhang"), 1);
    EXPECT_EQ(m_manage.SetSettings(Gbk(outside("folder")), "Settings\\zhang\\good.ini", "", "zhang"), 0);
    ASSERT_EQ(m_manage.LoadSettings("Settings\\zhang\\good.ini", "zhang", Gbk(outside("good.ini"))), 1);
    EXPECT_EQ(ReadFile(outside("good.ini")), "good");
}

// The database file in the application folder, and its companions, are never stored names.
TEST_P(UploadTest, NameOfTheDatabaseInUseIsRefused)
{
    if (GetParam() != "sqlite") GTEST_SKIP() << "a server's database has no local file";
    QZSetAppPath(Gbk(std::filesystem::path(app()).parent_path().string()));
    for (const char* name : {"pdm.db", "pdm.db-wal", "pdm.db-shm", "pdm.db-journal"})
        EXPECT_EQ(Upload(name, "garbage", "mallory"), 0) << name;
    EXPECT_EQ(Count("SELECT COUNT(*) FROM UserSettings"), 0);
}

}  // namespace
