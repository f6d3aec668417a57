// DelDirTree on a real folder tree. It is a private member that only the full download
// uses, and the full download always passes the read-only flag 0; these tests call it
// directly to see the rest of its behaviour.
#include <sys/stat.h>

#include <filesystem>
#include <vector>

#include "QZUserSettings/QZUserSettingsManage.h"
#include "settings/SettingsFixture.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

// The member's address, taken through an explicit template instantiation: the one place
// where the language lets a test name a private member without changing the class.
using DelDirTreeMember = int (CQZUserSettingsManage::*)(char*, int);

DelDirTreeMember delDirTreeMember();

template <DelDirTreeMember Member>
struct DelDirTreeAccess {
    friend DelDirTreeMember delDirTreeMember() { return Member; }
};
template struct DelDirTreeAccess<&CQZUserSettingsManage::DelDirTree>;

class DelDirTreeTest : public ::testing::Test {
protected:
    // Calls DelDirTree on `path` (POSIX, given in a writable buffer as the caller would).
    int Delete(const std::string& path, int readOnly)
    {
        std::vector<char> buffer(path.begin(), path.end());
        buffer.resize(std::max<std::size_t>(buffer.size() + 1, 260), '\0');
        return (m_manage.*delDirTreeMember())(buffer.data(), readOnly);
    }
    std::string at(const std::string& relative) const { return m_dir / relative; }

    CQZUserSettingsManage m_manage;
    TempDir m_dir;
};

TEST_F(DelDirTreeTest, PathThatIsNotThereCountsAsDeleted)
{
    EXPECT_NE(Delete(at("missing"), 0), 0);
    EXPECT_NE(Delete(at("missing/deeper"), 1), 0);
}

TEST_F(DelDirTreeTest, SingleFileGoesAlone)
{
    WriteFile(at("a.txt"), "A");
    WriteFile(at("b.txt"), "B");
    EXPECT_NE(Delete(at("a.txt"), 0), 0);
    EXPECT_FALSE(Exists(at("a.txt")));
    EXPECT_TRUE(Exists(at("b.txt")));
}

TEST_F(DelDirTreeTest, TreeGoesWhole)
{
    fs::create_directories(at("tree/empty"));
    WriteFile(at("tree/a.txt"), "A");
    WriteFile(at("tree/sub/deeper/b"), "B");
    WriteFile(at("tree/.hidden"), "H");
    WriteFile(at("tree/名字.ini"), "C");
    WriteFile(at("tree/star*?"), "W");
    WriteFile(at("sibling.txt"), "S");
    EXPECT_NE(Delete(at("tree"), 0), 0);
    EXPECT_FALSE(Exists(at("tree")));
    EXPECT_TRUE(Exists(at("sibling.txt")));
    EXPECT_NE(Delete(at("tree"), 0), 0) << "twice is no failure";
}

TEST_F(DelDirTreeTest, BackslashesInTheStartingPathWork)
{
    WriteFile(at("tree/sub/a.txt"), "A");
    std::string path = at("tree");
    std::replace(path.begin(), path.end(), '/', '\\');
    EXPECT_NE(Delete(path, 0), 0);
    EXPECT_FALSE(Exists(at("tree")));
}

TEST_F(DelDirTreeTest, ReadOnlyEntriesStopItUnlessCleared)
{
    WriteFile(at("tree/a/ro.txt"), "R");
    WriteFile(at("tree/b/c.txt"), "C");
    chmod(at("tree/a/ro.txt").c_str(), 0444);
    EXPECT_EQ(Delete(at("tree"), 0), 0);
    EXPECT_TRUE(Exists(at("tree/a/ro.txt")));
    EXPECT_NE(Delete(at("tree"), 1), 0);
    EXPECT_FALSE(Exists(at("tree")));

    WriteFile(at("locked/x.txt"), "X");
    chmod(at("locked/x.txt").c_str(), 0444);
    chmod(at("locked").c_str(), 0555);
    EXPECT_NE(Delete(at("locked"), 1), 0) << "read-only folders are cleared too";
    EXPECT_FALSE(Exists(at("locked")));
}

TEST_F(DelDirTreeTest, LinksAreRemovedNeverFollowed)
{
    WriteFile(at("target/keep.txt"), "K");
    WriteFile(at("tree/x.txt"), "X");
    fs::create_directory_symlink(at("target"), at("tree/link"));
    fs::create_directory_symlink(at("target"), at("top-link"));
    EXPECT_NE(Delete(at("tree"), 1), 0);
    EXPECT_NE(Delete(at("top-link"), 1), 0);
    EXPECT_FALSE(Exists(at("tree")));
    EXPECT_FALSE(Exists(at("top-link")));
    EXPECT_EQ(ReadFile(at("target/keep.txt")), "K");
}

TEST_F(DelDirTreeTest, PathsLongerThanMaxPathAreRefused)
{
    // A file below `root` whose full path is exactly `length` characters long.
    auto fileOfLength = [](const std::string& root, std::size_t length) {
        std::string folder = root + "/" + std::string(100, 'd') + "/" + std::string(100, 'e');
        std::string file = folder + "/" + std::string(length - folder.size() - 1, 'f');
        WriteFile(file, "F");
        return file;
    };
    std::string fits = fileOfLength(at("fits"), MAX_PATH - 1);
    EXPECT_NE(Delete(at("fits"), 0), 0);
    EXPECT_FALSE(Exists(fits));

    std::string tooLong = fileOfLength(at("too-long"), MAX_PATH);
    WriteFile(at("too-long/a.txt"), "A");
    EXPECT_EQ(Delete(at("too-long"), 0), 0);
    EXPECT_TRUE(Exists(tooLong)) << "the branch that does not fit stays";
}

}  // namespace
