// The file-name class and the application path.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstring>

#include "QZPDMFC.h"
#include "clientlibs/ClientFixture.h"

namespace {

// The defaulted == lets EXPECT_EQ compare whole splits, and PrintTo below lets gtest print them on
// failure.
struct Parts {
    std::string dir, name, ext;
    bool operator==(const Parts&) const = default;
};

// Every case expects an empty drive, even "C:\\app\\...": the drive letter stays in the folder
// part.
Parts PartsOf(const CFileName& file)
{
    EXPECT_STREQ(file.GetDrive(), "");
    return {file.GetDir(), file.GetFileName(), file.GetExt()};
}

void PrintTo(const Parts& parts, std::ostream* out)
{
    *out << parts.dir << " | " << parts.name << " | " << parts.ext;
}

TEST(FileNameTest, PathSplitsIntoFolderNameAndExtension)
{
    // The extension starts at the last dot after the last separator: "a.b.c" gives "a.b" and ".c",
    // a dot in "dir.x\\" gives none, and ".profile" is all extension.
    const std::pair<std::string, Parts> cases[] = {
        {"", {"", "", ""}},
        {"name", {"", "name", ""}},
        {"C:\\app\\Settings\\bob.ini", {"C:\\app\\Settings\\", "bob", ".ini"}},
        {"/tmp/a.b.c", {"/tmp/", "a.b", ".c"}},
        {"dir.x\\name", {"dir.x\\", "name", ""}},
        {"dir\\.profile", {"dir\\", "", ".profile"}},
        {"dir\\", {"dir\\", "", ""}},
        // The second byte of this GBK character is a backslash; it separates nothing.
        {"dir\\\x81\x5C.txt", {"dir\\", "\x81\x5C", ".txt"}},
    };
    for (const auto& [path, parts] : cases) {
        SCOPED_TRACE(path);
        EXPECT_EQ(PartsOf(CFileName(path.c_str())), parts);
    }
}

TEST(FileNameTest, LongPartsAreCutAtACharacterBoundary)
{
    // The name is 2 + 150×2 = 302 bytes; the 254-byte cut keeps "aa" plus 126 whole characters, so
    // no character is split.
    std::string name = "aa";
    for (int i = 0; i < 150; ++i) name += "\xB0\xA1";  // 啊

    CFileName file(("dir\\" + name).c_str());

    EXPECT_EQ(std::strlen(file.GetFileName()), 254u);
    EXPECT_EQ(std::string(file.GetFileName()), name.substr(0, 254));
    // Only the name part is cut; the full path is kept whole.
    EXPECT_EQ(file.GetPath(), ("dir\\" + name).c_str());
}

TEST(FileNameTest, CopiesCarryPathAndParts)
{
    CFileName file("dir\\name.ext");
    CFileName copy(file);
    CFileName assigned;
    assigned = file;
    // Self-assignment must leave the path and its parts intact.
    assigned = assigned;

    for (const CFileName* each : {&copy, &assigned}) {
        EXPECT_EQ(each->GetPath(), "dir\\name.ext");
        EXPECT_EQ(PartsOf(*each), (Parts{"dir\\", "name", ".ext"}));
    }
}

TEST(FileNameTest, ExistSeesFilesFoldersAndLinksThatLeadSomewhere)
{
    TempDir dir;
    WriteFile(dir / "file", "x");
    ASSERT_EQ(mkdir((dir / "folder").c_str(), 0755), 0);
    ASSERT_EQ(symlink("nowhere", (dir / "dangling").c_str()), 0);
    ASSERT_EQ(symlink("folder", (dir / "to-folder").c_str()), 0);
    ASSERT_EQ(mkdir((dir / "用户").c_str(), 0755), 0);

    EXPECT_TRUE(CFileName((dir / "file").c_str()).Exist());
    EXPECT_TRUE(CFileName((dir / "folder").c_str()).Exist());
    // A GBK path with a backslash separator finds the same folder as the slash form.
    EXPECT_TRUE(CFileName(Gbk(dir.path() + "\\folder")).Exist());
    EXPECT_TRUE(CFileName((dir / "to-folder").c_str()).Exist());
    // The link to a folder counts, but the dangling one does not, so Exist follows links to their
    // target.
    EXPECT_FALSE(CFileName((dir / "dangling").c_str()).Exist()) << "a link that leads nowhere names nothing";
    // The GBK name has to be converted to match the UTF-8 folder name on disk.
    EXPECT_TRUE(CFileName(Gbk(dir / "用户")).Exist());
    EXPECT_FALSE(CFileName((dir / "missing").c_str()).Exist());
    EXPECT_FALSE(CFileName("").Exist());
}

class AppPathTest : public ::testing::Test {
protected:
    // Clearing the host-set path lets the next case fall back to the environment or the program
    // folder.
    void TearDown() override { QZSetAppPath(""); }
};

std::string ProgramFolder()
{
    // readlink adds no terminator; the zeroed buffer and the size minus one always leave one.
    char exe[PATH_MAX] = {};
    EXPECT_GT(readlink("/proc/self/exe", exe, sizeof(exe) - 1), 0);
    std::string folder(exe);
    // The folder is kept up to and including its last slash, then written with backslashes as
    // QZGetAppPath returns it.
    folder.erase(folder.rfind('/') + 1);
    for (char& ch : folder)
        if (ch == '/') ch = '\\';
    return folder;
}

TEST_F(AppPathTest, PathComesFromHostThenEnvironmentThenProgram)
{
    // Unset, empty, or invalid UTF-8 ("\xFF") values fall back to the program folder; others get
    // backslashes and exactly one trailing backslash.
    const std::pair<std::optional<std::string>, std::string> cases[] = {
        {std::nullopt, ProgramFolder()},   {"", ProgramFolder()},      {"/opt/app", "\\opt\\app\\"},
        {"/opt/app/", "\\opt\\app\\"},     {"C:\\app\\", "C:\\app\\"}, {"/opt/应用", "\\opt\\应用\\"},
        {"/opt/bad\xFF", ProgramFolder()},
    };
    for (const auto& [value, expected] : cases) {
        SCOPED_TRACE(value.value_or("(unset)"));
        ScopedEnv env("QZ_APP_PATH", value);
        EXPECT_EQ(Utf8(QZGetAppPath()), expected);
    }

    ScopedEnv env("QZ_APP_PATH", "/opt/app");
    // A host-set path wins over QZ_APP_PATH; setting "" hands control back to the environment.
    QZSetAppPath(Gbk("/srv/客户端"));
    EXPECT_EQ(Utf8(QZGetAppPath()), "\\srv\\客户端\\");
    QZSetAppPath("");
    EXPECT_EQ(Utf8(QZGetAppPath()), "\\opt\\app\\");
}

// A final double-byte character whose second byte is a backslash is not a final separator.
TEST_F(AppPathTest, FinalBackslashIsFoundByCharacter)
{
    // The final 0x5C is the second byte of the 0x81 character, so a separator is still appended.
    QZSetAppPath("\\app\\\x81\x5C");

    EXPECT_EQ(QZGetAppPath(), "\\app\\\x81\x5C\\");
}

}  // namespace
