// The Win32 file calls on a real folder: read-only files, links, separators and searches.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "fw/FileApi.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

// 设置 (settings) in GBK and in UTF-8.
const std::string kChineseGbk = "\xC9\xE8\xD6\xC3";
// The names on disk are UTF-8, while the API is given the GBK spelling.
const std::string kChineseUtf8 = "\xE8\xAE\xBE\xE7\xBD\xAE";
// 乗: its second GBK byte is 0x5C, the code of a backslash.
const std::string kBackslashTrailGbk = "\x81\x5C";
// Splitting this name's GBK bytes at each 0x5C would break it in two. The separator tests check
// that this does not happen.
const std::string kBackslashTrailUtf8 = "\xE4\xB9\x97";

void writeFile(const std::string& path, const std::string& body = "data")
{
    // The temporary stream is closed at the end of the statement, so the file is complete before
    // the next line runs.
    std::ofstream(path) << body;
}

bool ownerCanWrite(const std::string& path)
{
    struct stat info;
    // lstat judges a link by its own mode, not its target's. A missing entry gives false.
    return lstat(path.c_str(), &info) == 0 && (info.st_mode & S_IWUSR) != 0;
}

class FileApi : public ::testing::Test {
protected:
    // root/
    //   file.txt, readonly.txt (owner write bit clear), folder/inner.txt, rofolder/ (read-only),
    //   linkToFile -> file.txt, linkToFolder -> folder, dangling -> missing
    void SetUp() override
    {
        writeFile(at("file.txt"));
        writeFile(at("readonly.txt"));
        // A read-only file here means the owner write bit is clear, which is how the API shows
        // FILE_ATTRIBUTE_READONLY.
        fs::permissions(at("readonly.txt"), fs::perms::owner_write, fs::perm_options::remove);
        fs::create_directory(at("folder"));
        writeFile(at("folder/inner.txt"));
        fs::create_directory(at("rofolder"));
        fs::permissions(at("rofolder"), fs::perms::owner_write, fs::perm_options::remove);
        fs::create_symlink(at("file.txt"), at("linkToFile"));
        fs::create_directory_symlink(at("folder"), at("linkToFolder"));
        // The target is never created, so the link dangles.
        fs::create_symlink(at("missing"), at("dangling"));
    }

    // filesystem's operator/ joins with '/'. Tests put Windows separators inside the relative
    // part.
    std::string at(const std::string& relative) const { return root / relative; }

    TempDir root;
};

struct AttributeCase {
    const char* entry;
    DWORD expected;
};

TEST_F(FileApi, AttributesReportEachKindOfEntry)
{
    // Links report a reparse point, with the directory bit added only when the target is a folder.
    // A dangling link still reports a reparse point. A trailing separator does not make the call
    // follow the link.
    const AttributeCase cases[] = {
        {"file.txt", FILE_ATTRIBUTE_NORMAL},
        {"readonly.txt", FILE_ATTRIBUTE_READONLY},
        {"folder", FILE_ATTRIBUTE_DIRECTORY},
        {"rofolder", FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY},
        {"linkToFile", FILE_ATTRIBUTE_REPARSE_POINT},
        {"linkToFolder", FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY},
        {"linkToFolder/", FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY},
        {"linkToFolder\\", FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY},
        {"dangling", FILE_ATTRIBUTE_REPARSE_POINT},
        {"missing", INVALID_FILE_ATTRIBUTES},
        // "." and ".." are resolved by text: the link is seen as itself, never looked through.
        {"linkToFolder\\.", FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY},
        {"linkToFolder/./", FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY},
        {"folder\\inner.txt\\..\\..\\linkToFolder", FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY},
        {"missing\\..\\linkToFile", FILE_ATTRIBUTE_REPARSE_POINT},
        {"linkToFolder\\inner.txt\\..", FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY},
        {"folder\\.\\inner.txt", FILE_ATTRIBUTE_NORMAL},
    };
    for (const auto& c : cases) EXPECT_EQ(GetFileAttributesA(at(c.entry).c_str()), c.expected) << c.entry;
}

TEST_F(FileApi, ReadOnlyFileIsKeptUntilItsFlagIsCleared)
{
    std::string path = at("readonly.txt");
    // Deletion is refused while the owner write bit is clear.
    EXPECT_FALSE(DeleteFileA(path.c_str()));
    EXPECT_TRUE(fs::exists(path));
    // Setting FILE_ATTRIBUTE_NORMAL gives back the owner write bit, after which deletion succeeds.
    ASSERT_TRUE(SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL));
    EXPECT_TRUE(ownerCanWrite(path));
    EXPECT_TRUE(DeleteFileA(path.c_str()));
    EXPECT_FALSE(fs::exists(path));
}

TEST_F(FileApi, SetReadOnlyClearsOnlyTheOwnerWriteBit)
{
    std::string path = at("file.txt");
    // 0664 is owner and group read-write and others read. After marking the file read-only it is
    // 0464: only the owner's write bit is gone, and the group's stays.
    fs::permissions(path, fs::perms(0664));
    ASSERT_TRUE(SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_READONLY));
    EXPECT_EQ(fs::status(path).permissions(), fs::perms(0464));
    EXPECT_EQ(GetFileAttributesA(path.c_str()), FILE_ATTRIBUTE_READONLY);
    EXPECT_FALSE(DeleteFileA(path.c_str()));
    ASSERT_TRUE(SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL));
    EXPECT_EQ(fs::status(path).permissions(), fs::perms(0664));
}

TEST_F(FileApi, FoldersNeedTheirOwnCallAndMustBeWritableAndEmpty)
{
    // DeleteFileA refuses a folder, and RemoveDirectoryA refuses a file.
    EXPECT_FALSE(DeleteFileA(at("folder").c_str()));
    EXPECT_FALSE(RemoveDirectoryA(at("file.txt").c_str()));
    EXPECT_FALSE(RemoveDirectoryA(at("folder").c_str())) << "not empty";
    EXPECT_FALSE(RemoveDirectoryA(at("rofolder").c_str())) << "read-only";
    EXPECT_TRUE(fs::exists(at("rofolder")));
    // Setting FILE_ATTRIBUTE_DIRECTORY without FILE_ATTRIBUTE_READONLY gives the folder back its
    // owner write bit.
    ASSERT_TRUE(SetFileAttributesA(at("rofolder").c_str(), FILE_ATTRIBUTE_DIRECTORY));
    EXPECT_TRUE(RemoveDirectoryA(at("rofolder").c_str()));
    EXPECT_FALSE(fs::exists(at("rofolder")));
    EXPECT_FALSE(RemoveDirectoryA(at("rofolder").c_str())) << "already gone";
}

TEST_F(FileApi, DeletingALinkLeavesItsTarget)
{
    // The target is made read-only to show that only the link's own mode counts for deletion.
    fs::permissions(at("file.txt"), fs::perms::owner_write, fs::perm_options::remove);
    EXPECT_TRUE(DeleteFileA(at("linkToFile").c_str())) << "the link itself is not read-only";
    // DeleteFileA removes a link to a folder as well, since it is a link rather than a folder.
    EXPECT_TRUE(DeleteFileA(at("linkToFolder").c_str()));
    EXPECT_TRUE(DeleteFileA(at("dangling").c_str()));
    EXPECT_FALSE(fs::is_symlink(at("linkToFile")));
    EXPECT_FALSE(fs::is_symlink(at("linkToFolder")));
    EXPECT_TRUE(fs::exists(at("file.txt")));
    EXPECT_TRUE(fs::exists(at("folder/inner.txt")));
}

TEST_F(FileApi, RemovingALinkToAFolderAsAFolderLeavesTheTarget)
{
    EXPECT_FALSE(RemoveDirectoryA(at("linkToFile").c_str()));
    // RemoveDirectoryA accepts a link to a folder, even with a trailing separator, and removes
    // only the link.
    EXPECT_TRUE(RemoveDirectoryA(at("linkToFolder\\").c_str()));
    EXPECT_FALSE(fs::is_symlink(at("linkToFolder")));
    EXPECT_TRUE(fs::exists(at("folder/inner.txt")));
}

TEST_F(FileApi, SetAttributesRefusesALinkAndLeavesTheTarget)
{
    // SetFileAttributesA fails on links, and their targets keep their write bits.
    EXPECT_FALSE(SetFileAttributesA(at("linkToFile").c_str(), FILE_ATTRIBUTE_READONLY));
    EXPECT_FALSE(SetFileAttributesA(at("linkToFolder").c_str(), FILE_ATTRIBUTE_READONLY));
    EXPECT_TRUE(ownerCanWrite(at("file.txt")));
    EXPECT_TRUE(ownerCanWrite(at("folder")));
}

TEST_F(FileApi, BothSeparatorsReachTheSameEntry)
{
    fs::create_directories(at("a/" + kChineseUtf8));
    std::string file = at("a/" + kChineseUtf8 + "/" + kBackslashTrailUtf8 + ".ini");
    writeFile(file);
    std::string base = root.path();
    // Backslashes, slashes and doubled or mixed separators must all reach the one file, with
    // repeated separators collapsed.
    const std::string spellings[] = {
        base + "\\a\\" + kChineseGbk + "\\" + kBackslashTrailGbk + ".ini",
        base + "/a/" + kChineseGbk + "/" + kBackslashTrailGbk + ".ini",
        base + "\\\\a//" + kChineseGbk + "\\/" + kBackslashTrailGbk + ".ini",
    };
    for (const auto& path : spellings) {
        EXPECT_EQ(GetFileAttributesA(path.c_str()), FILE_ATTRIBUTE_NORMAL) << path;
        std::string posix;
        ASSERT_TRUE(WinPathToPosix(path.c_str(), posix));
        EXPECT_EQ(posix, file);
    }
    // Deleting through the backslash spelling removes the file that the UTF-8 path names.
    EXPECT_TRUE(DeleteFileA(spellings[0].c_str()));
    EXPECT_FALSE(fs::exists(file));
}

TEST(WinPath, DotPartsAreResolvedByText)
{
    // A ".." that rises above the start of a relative path is kept as "../". At the root it stays
    // at "/", so "/a/../.." gives "/". "..." and ".hidden" are ordinary names. "a\\.." gives ".",
    // and the empty path stays empty.
    const std::pair<const char*, const char*> cases[] = {
        {"a\\.\\b", "a/b"}, {"a\\x\\..\\b", "a/b"},   {"a\\b\\.", "a/b"},          {"a\\b\\..", "a"}, {"a\\..", "."},
        {".", "."},         {"..\\a", "../a"},        {"a\\..\\..\\b", "../b"},    {"\\..\\a", "/a"}, {"/a/../..", "/"},
        {"/", "/"},         {"a\\...\\b", "a/.../b"}, {"x\\.hidden", "x/.hidden"}, {"", ""},
    };
    for (const auto& [path, expected] : cases) {
        std::string posix;
        ASSERT_TRUE(WinPathToPosix(path, posix)) << path;
        EXPECT_EQ(posix, expected) << path;
    }
}

TEST_F(FileApi, PathsThatAreNotGbkFailEveryCall)
{
    // The file exists on disk under a name holding byte 0xFF, yet every call must refuse the path.
    std::string bad = at("bad\xFF");
    writeFile(bad);
    WIN32_FIND_DATAA found;
    std::string posix;
    EXPECT_EQ(GetFileAttributesA(bad.c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_FALSE(SetFileAttributesA(bad.c_str(), FILE_ATTRIBUTE_READONLY));
    EXPECT_FALSE(DeleteFileA(bad.c_str()));
    EXPECT_FALSE(RemoveDirectoryA(bad.c_str()));
    EXPECT_FALSE(MakeSureDirectoryPathExists((bad + "/x").c_str()));
    EXPECT_EQ(FindFirstFileA(bad.c_str(), &found), INVALID_HANDLE_VALUE);
    EXPECT_FALSE(WinPathToPosix(bad.c_str(), posix));
    // A null path gives false rather than a conversion.
    EXPECT_FALSE(WinPathToPosix(nullptr, posix));
    EXPECT_EQ(GetFileAttributesA(nullptr), INVALID_FILE_ATTRIBUTES);
    // None of the refused calls removed the file.
    EXPECT_TRUE(fs::exists(bad));
}

TEST_F(FileApi, MakeSureDirectoryPathExistsCreatesFoldersUpToTheLastSeparator)
{
    std::string base = root.path();
    // The part after the last separator is taken as a file name, so file.ini itself is not
    // created.
    ASSERT_TRUE(MakeSureDirectoryPathExists((base + "\\new\\" + kChineseGbk + "\\file.ini").c_str()));
    EXPECT_TRUE(fs::is_directory(at("new/" + kChineseUtf8)));
    EXPECT_FALSE(fs::exists(at("new/" + kChineseUtf8 + "/file.ini")));
    // With a trailing separator, every part is made a folder.
    ASSERT_TRUE(MakeSureDirectoryPathExists((base + "/new/deeper/").c_str()));
    EXPECT_TRUE(fs::is_directory(at("new/deeper")));
    // The link is followed, so sub is made inside folder.
    EXPECT_TRUE(MakeSureDirectoryPathExists((base + "/linkToFolder/sub/x").c_str())) << "through a link";
    EXPECT_TRUE(fs::is_directory(at("folder/sub")));
    EXPECT_FALSE(MakeSureDirectoryPathExists((base + "/file.txt/sub/x").c_str())) << "a file is in the way";
    // "skipped\\.." is removed as text before any folder is made, so skipped never exists.
    ASSERT_TRUE(MakeSureDirectoryPathExists((base + "\\skipped\\..\\made\\.\\x").c_str()));
    EXPECT_TRUE(fs::is_directory(at("made")));
    EXPECT_FALSE(fs::exists(at("skipped"))) << "a part taken away by \"..\" is not created";
}

// The names a search yields, in order, with the attributes of the entry named `watch`.
std::vector<std::string> search(const std::string& pattern, const std::string& watch = "", DWORD* watched = nullptr)
{
    std::vector<std::string> names;
    WIN32_FIND_DATAA found;
    HANDLE handle = FindFirstFileA(pattern.c_str(), &found);
    // INVALID_HANDLE_VALUE means nothing matched, which gives an empty list with no handle to
    // close.
    if (handle == INVALID_HANDLE_VALUE) return names;
    // A do-while loop is used because FindFirstFileA has already filled in the first entry.
    do {
        names.push_back(found.cFileName);
        if (watched != nullptr && watch == found.cFileName) *watched = found.dwFileAttributes;
    } while (FindNextFileA(handle, &found));
    EXPECT_FALSE(FindNextFileA(handle, &found)) << "stays at its end";
    EXPECT_TRUE(FindClose(handle));
    // After the first close the handle is no longer known, so a second close fails.
    EXPECT_FALSE(FindClose(handle)) << "closed twice";
    return names;
}

std::vector<std::string> sorted(std::vector<std::string> names)
{
    std::sort(names.begin(), names.end());
    return names;
}

TEST_F(FileApi, FolderListingYieldsDotsFirstThenEveryEntry)
{
    // The folder is named in UTF-8 on disk but must come back in GBK, as kChineseGbk in the list
    // below shows.
    fs::create_directory(at(kChineseUtf8));
    writeFile(at("noext"));
    const std::vector<std::string> all = {"dangling", "file.txt",     "folder",   "linkToFile", "linkToFolder",
                                          "noext",    "readonly.txt", "rofolder", kChineseGbk};
    // Four spellings of "everything in root", including doubled and backslash separators, must all
    // give the same listing.
    for (const std::string& pattern : {root / "*.*", root / "*", root.path() + "//*.*", root.path() + "\\*.*"}) {
        DWORD linkAttributes = 0;
        std::vector<std::string> names = search(pattern, "linkToFolder", &linkAttributes);
        ASSERT_GE(names.size(), 2u) << pattern;
        EXPECT_EQ(names[0], ".");
        EXPECT_EQ(names[1], "..");
        // Only "." and ".." have fixed places, so the other names are compared after sorting.
        EXPECT_EQ(sorted({names.begin() + 2, names.end()}), sorted(all)) << pattern;
        // The search does not follow the link: it reports the link's own attributes.
        EXPECT_EQ(linkAttributes, FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY);
    }
}

TEST_F(FileApi, WildcardsMatchCharactersAndIgnoreAsciiCase)
{
    fs::create_directory(at(kChineseUtf8));
    writeFile(at(kChineseUtf8 + "/" + kChineseUtf8 + ".ini"));
    writeFile(at("File.TXT.bak"));
    std::string base = root.path() + "\\";
    struct Case {
        std::string pattern;
        std::vector<std::string> names;
    };
    const Case cases[] = {
        {base + "*.txt", {"file.txt", "readonly.txt"}},
        {base + "FILE.*", {"File.TXT.bak", "file.txt"}},
        {base + "????.txt", {"file.txt"}},
        {base + "link*", {"linkToFile", "linkToFolder"}},
        {base + "*o*o*", {"linkToFolder", "rofolder"}},
        {base + "\xC9\xE8?", {kChineseGbk}},  // 设? : '?' is one Chinese character
        {base + kChineseGbk + "\\?.ini", {}},
        {base + kChineseGbk + "\\??.ini", {kChineseGbk + ".ini"}},
        {base + "*.none", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(sorted(search(c.pattern)), sorted(c.names)) << c.pattern;
}

TEST_F(FileApi, PatternWithoutWildcardsFindsThatEntryAlone)
{
    DWORD attributes = 0;
    // Without wildcards, a search names the entry itself, not its contents, and a link keeps its
    // own attributes.
    EXPECT_EQ(search(at("linkToFolder"), "linkToFolder", &attributes), std::vector<std::string>{"linkToFolder"});
    EXPECT_EQ(attributes, FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY);
    EXPECT_EQ(search(at("folder\\inner.txt")), std::vector<std::string>{"inner.txt"});
    // Dot parts are resolved as text, so both spellings land on the link itself.
    for (const char* spelling : {"linkToFolder\\.", "folder\\sub\\..\\..\\linkToFolder"}) {
        attributes = 0;
        EXPECT_EQ(search(at(spelling), "linkToFolder", &attributes), std::vector<std::string>{"linkToFolder"})
            << spelling;
        EXPECT_EQ(attributes, FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY) << spelling;
    }
    // A wildcard after a ".." part still matches in the folder it resolves to.
    EXPECT_EQ(sorted(search(at("folder\\..\\link*"))), (std::vector<std::string>{"linkToFile", "linkToFolder"}));
    EXPECT_TRUE(search(at("missing")).empty());
    // A missing folder gives no match rather than an error.
    EXPECT_TRUE(search(at("missing/*.*")).empty());
}

TEST_F(FileApi, FindRefusesHandlesItDidNotOpen)
{
    WIN32_FIND_DATAA found;
    int notASearch = 0;
    // Only handles returned by FindFirstFileA are accepted: the address of an int is refused, and
    // so is INVALID_HANDLE_VALUE.
    EXPECT_FALSE(FindNextFileA(&notASearch, &found));
    EXPECT_FALSE(FindClose(&notASearch));
    EXPECT_FALSE(FindClose(INVALID_HANDLE_VALUE));
}

}  // namespace
