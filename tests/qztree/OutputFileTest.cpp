// Where render writes its picture: never over its own structure file, never half a picture,
// and every refusal with its reason.
#include <sys/stat.h>
#include <unistd.h>

#include <functional>

#include "qztree/ToolRun.h"
#include "support/FileContent.h"

namespace {

// One valid top item with a colour and bold, and one child under it, so whatever refusal a case
// meets comes from the --out value and not from the structure.
const std::string kStructure = kStructureHeader + ",1,1,总成,#C00000,1\n1,1,1-2,零件,,\n";

// One refused --out value: the name becomes the test's suffix through the generator at the end of
// the suite, status is the expected exit status, and message need only appear somewhere in stderr.
struct OutputCase {
    const char* name;
    // The --out value, given the test's folder and the structure file in it.
    std::function<std::string(const TempDir& dir, const std::string& structure)> out;
    int status;
    const char* message;
};

class RenderOutputTest : public QzTreeToolTest, public ::testing::WithParamInterface<OutputCase> {};

TEST_P(RenderOutputTest, IsRefusedWithItsReasonAndNothingIsTouched)
{
    // Both links are made in every case, not only in the cases that use them, so each case expects
    // the same three entries afterwards.
    std::string structure = write("s.csv", kStructure);
    // The target is relative, so link.csv resolves to s.csv inside the test's folder.
    ASSERT_EQ(symlink("s.csv", (dir / "link.csv").c_str()), 0);
    // A hard link is the same file under a second name, so only a check on file identity, not on
    // the path text, can catch it.
    ASSERT_EQ(link(structure.c_str(), (dir / "hard.csv").c_str()), 0);
    ToolRun result = run({"render", structure, "--out", GetParam().out(dir, structure)});
    EXPECT_EQ(result.status, GetParam().status);
    EXPECT_NE(result.err.find(GetParam().message), std::string::npos) << result.err;
    EXPECT_EQ(result.out, "");
    // The structure file must keep every byte, so a refused run has not even opened it for
    // writing.
    EXPECT_EQ(ReadFile(structure), kStructure);
    // Exactly these three names remain, so a refusal leaves no temporary or half-written picture
    // in the folder.
    EXPECT_EQ(entries(), (std::vector<std::string>{"hard.csv", "link.csv", "s.csv"}));
}

// Status 1 is a refused write and status 2 the usage error of an empty --out. The /./ spelling and
// the two links all name s.csv without being its path string. /dev/full accepts an open but fails
// the write itself.
INSTANTIATE_TEST_SUITE_P(
    Outputs, RenderOutputTest,
    ::testing::Values(
        OutputCase{"theStructureItself", [](const TempDir&, const std::string& s) { return s; }, 1,
                   "would overwrite the structure file"},
        OutputCase{"anotherSpelling", [](const TempDir& d, const std::string&) { return d.path() + "/./s.csv"; }, 1,
                   "would overwrite the structure file"},
        OutputCase{"aSymbolicLink", [](const TempDir& d, const std::string&) { return d / "link.csv"; }, 1,
                   "would overwrite the structure file"},
        OutputCase{"aHardLink", [](const TempDir& d, const std::string&) { return d / "hard.csv"; }, 1,
                   "would overwrite the structure file"},
        OutputCase{"aMissingFolder", [](const TempDir& d, const std::string&) { return d / "none/t.png"; }, 1,
                   "none/t.png': No such file or directory"},
        OutputCase{"aFolder", [](const TempDir& d, const std::string&) { return d.path(); }, 1, ": Is a directory"},
        OutputCase{"theCurrentFolder", [](const TempDir&, const std::string&) { return std::string("."); }, 1,
                   "could not write the picture '.': Is a directory"},
        OutputCase{"nothing", [](const TempDir&, const std::string&) { return std::string(); }, 2,
                   "--out needs the name of the PNG file to write"},
        OutputCase{"aFullDevice", [](const TempDir&, const std::string&) { return std::string("/dev/full"); }, 1,
                   "could not write the picture '/dev/full': No space left on device"}),
    [](const auto& info) { return std::string(info.param.name); });

// Two renders that fail after --out names an existing picture. bad.csv names a parent 'Z' that is
// not in the file.
TEST_F(QzTreeToolTest, AFailedRenderLeavesTheOldPictureAsItWas)
{
    std::string picture = write("t.png", "the old picture");
    std::string bad = write("bad.csv", kStructureHeader + ",1,A,a,,\nZ,1,B,b,,\n");
    EXPECT_EQ(run({"render", bad, "--out", picture}).status, 1);
    // The line is 5 + 4000 + 2 = 4007 bytes, under the 4096-byte line limit, so this refusal is
    // not the line-length one.
    std::string tooWide = write("wide.csv", kStructureHeader + ",1,A," + std::string(4000, 'W') + ",,\n");
    EXPECT_EQ(run({"render", tooWide, "--out", picture}).status, 1);
    EXPECT_EQ(ReadFile(picture), "the old picture");
    // No temporary file beside t.png survives either failure.
    EXPECT_EQ(entries(), (std::vector<std::string>{"bad.csv", "t.png", "wide.csv"}));
}

TEST_F(QzTreeToolTest, APictureThroughALinkReplacesTheLinkedFileAndKeepsTheLink)
{
    std::string structure = write("s.csv", kStructure);
    std::string target = write("t.png", "the old picture");
    ASSERT_EQ(symlink("t.png", (dir / "latest.png").c_str()), 0);
    // The picture is written through latest.png, a link to t.png.
    ToolRun result = run({"render", structure, "--out", dir / "latest.png"});
    ASSERT_EQ(result.status, 0) << result.err;
    struct stat info {};
    // lstat, unlike stat, reports on the link itself, so this shows that latest.png is still a
    // link and was not replaced by a regular file.
    ASSERT_EQ(lstat((dir / "latest.png").c_str(), &info), 0);
    EXPECT_TRUE(S_ISLNK(info.st_mode));
    // The eight-byte PNG signature at the target shows that the new picture went through the link
    // into t.png.
    EXPECT_EQ(ReadFile(target).substr(0, 8), "\x89PNG\r\n\x1A\n");
    EXPECT_EQ(entries(), (std::vector<std::string>{"latest.png", "s.csv", "t.png"}));
}

}  // namespace
