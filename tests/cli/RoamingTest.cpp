// The tool's commands on a real database, as a user's settings travel between computers.
#include <filesystem>

#include "cli/CliFixture.h"

namespace {

// The stored file path name most cases use, with backslashes as stored names have; the expected
// outputs show On() acting for bob unless --log-name names someone else.
const std::string kEditor = R"(Settings\bob\editor.ini)";

// CliTest supplies every helper; the instantiation at the end runs each case once per backend that
// TestBackends() gives.
class RoamingTest : public CliTest {};

// The overwrite question as the tool shows it, in UTF-8: its caption 操作提示, then
// 配置文件 <name> 已经存在，是否覆盖？
std::string OverwriteQuestion(const std::string& filePathName)
{
    return "\xE6\x93\x8D\xE4\xBD\x9C\xE6\x8F\x90\xE7\xA4\xBA: \xE9\x85\x8D\xE7\xBD\xAE\xE6\x96\x87\xE4\xBB\xB6 " +
           filePathName +
           " \xE5\xB7\xB2\xE7\xBB\x8F\xE5\xAD\x98\xE5\x9C\xA8\xEF\xBC\x8C\xE6\x98\xAF\xE5\x90\xA6\xE8\xA6\x86\xE7\x9B"
           "\x96\xEF\xBC\x9F";
}

TEST_P(RoamingTest, SettingsRoamFromAlphaToBeta)
{
    // The length 20 is given explicitly so the embedded NUL and the bytes after it are kept: 12
    // for "colour=blue\n", 1 for the NUL, 6 for "binary" and 1 for the last byte, which the JSON
    // below reports as "size":20.
    const std::string local = WriteFile("editor.ini", std::string("colour=blue\n\0binary\xFF", 20));
    ToolResult result = On("alpha", {"upload", local, kEditor, "--remark", "editor colours"});
    ASSERT_EQ(result.status, 0) << result;
    EXPECT_EQ(result.out, "stored '" + local + "' as '" + kEditor + "' for bob\n");

    // An upload marks no computer, not even the one that uploaded, so beta is "not loaded" and
    // check exits 1 until it syncs.
    result = On("beta", {"check"});
    EXPECT_EQ(result.status, 1) << result;
    EXPECT_EQ(result.out, "not loaded\n");

    result = On("beta", {"sync"});
    ASSERT_EQ(result.status, 0) << result;
    EXPECT_EQ(result.out, "downloaded bob's settings and marked them as held by beta\n");
    EXPECT_EQ(ReadFile(App("beta") + "/Settings/bob/editor.ini"), ReadFile(local));

    result = On("beta", {"check"});
    EXPECT_EQ(result.status, 0) << result;
    EXPECT_EQ(result.out, "loaded\n");
    // A second sync on a marked computer downloads nothing and still exits 0.
    result = On("beta", {"sync"});
    EXPECT_EQ(result.status, 0) << result;
    EXPECT_EQ(result.out, "bob's settings are already loaded on beta\n");

    result = On("beta", {"list", "--json"});
    EXPECT_EQ(result.status, 0) << result;
    // Only beta is listed under computers, since alpha uploaded but never synced; the id is a JSON
    // string while the size is a number.
    EXPECT_EQ(result.out,
              "[\n  {\"id\":\"1\",\"file_path_name\":\"Settings\\\\bob\\\\editor.ini\",\"size\":20,"
              "\"computers\":[\"beta\"],\"remark\":\"editor colours\",\"hash\":"
              "\"509f6721829c6de9638bb7cb7de1b8bd80bc2b92aee35fea6ca80cac5e3d9d1d\",\"upload_finished\":true}\n]\n");
}

TEST_P(RoamingTest, OverwriteIsAskedKeepsRemarkAndReachesEveryComputer)
{
    ASSERT_EQ(On("alpha", {"upload", WriteFile("v1", "one"), kEditor, "--remark", "first"}).status, 0);
    ASSERT_EQ(On("beta", {"sync"}).status, 0);
    const std::string v2 = WriteFile("v2", "two");

    struct Case {
        std::vector<std::string> answer;
        std::string said;
    };
    // Two refusals run in turn: with no answer flag and no terminal to ask, and with --no. Each
    // must exit 1 and leave "one" stored.
    for (const Case& refusal :
         {Case{{}, "-> No (no terminal to ask; --yes answers Yes)"}, Case{{"--no"}, "-> No (--no)"}}) {
        std::vector<std::string> args = refusal.answer;
        // The answer flag, if any, goes first, so it comes before the command as the tool's
        // options do.
        args.insert(args.end(), {"upload", v2, kEditor});
        ToolResult result = On("alpha", args);
        EXPECT_EQ(result.status, 1) << result;
        // Standard error holds the question, a space, the note on how No was chosen, then the
        // tool's own message on its own line.
        EXPECT_EQ(result.err, OverwriteQuestion(kEditor) + " " + refusal.said + "\nqzsettings: kept the stored '" +
                                  kEditor + "': the answer was No (--yes overwrites)\n");
        EXPECT_EQ(Stored(kEditor), "one");
    }

    ToolResult result = On("alpha", {"--yes", "upload", v2, kEditor, "--remark", "second"});
    EXPECT_EQ(result.status, 0) << result;
    EXPECT_EQ(Stored(kEditor), "two");
    result = On("alpha", {"list", "--json"});
    // The overwrite cleared every computer's mark, and the remark stays "first" although "second"
    // was passed with it.
    EXPECT_NE(result.out.find("\"computers\":[],\"remark\":\"first\""), std::string::npos) << result;

    // beta held the first version: the overwrite cleared its mark, so its next sync brings
    // the second.
    EXPECT_EQ(On("beta", {"check"}).status, 1);
    ASSERT_EQ(On("beta", {"sync"}).status, 0);
    EXPECT_EQ(ReadFile(Dir() / "beta/Settings/bob/editor.ini"), "two");
    EXPECT_EQ(On("beta", {"status"}).status, 0);
    result = On("beta", {"history", kEditor, "--json"});
    // The version that was replaced shows in history as version 1.
    EXPECT_NE(result.out.find("{\"version\":1,\"hash\":"), std::string::npos) << result;
}

TEST_P(RoamingTest, ListShowsWhichComputersHoldWhat)
{
    // Settings\bob\配置.ini
    const std::string chinese = "Settings\\bob\\\xE9\x85\x8D\xE7\xBD\xAE.ini";
    ASSERT_EQ(On("alpha", {"upload", WriteFile("a", "12345"), chinese, "--remark", "layout"}).status, 0);
    ASSERT_EQ(On("alpha", {"sync"}).status, 0);
    // This upload comes after alpha's sync, so alpha holds only the first file and is not marked
    // on the second.
    ASSERT_EQ(On("alpha", {"upload", WriteFile("b", std::string(1234, 'x')), kEditor}).status, 0);
    ASSERT_EQ(On("beta", {"sync"}).status, 0);

    // beta's sync marks beta on both files, so the first lists "alpha, beta" and the second only
    // "beta".
    ToolResult result = On("beta", {"list"});
    EXPECT_EQ(result.status, 0) << result;
    // Both names have 23 bytes, but each Chinese character takes two columns for its three
    // bytes: the Chinese name is two columns narrower on the screen.
    EXPECT_EQ(result.out,
              "ID  FILE PATH NAME           SIZE  HASH          COMPUTERS    REMARK\n"
              "1   " +
                  chinese +
                  "       5  5994471abb01  alpha, beta  layout\n"
                  "2   Settings\\bob\\editor.ini  1234  0be279b0410c  beta\n");

    // carol has nothing stored: the table form prints a sentence and the JSON form an empty array.
    result = On("beta", {"--log-name", "carol", "list"});
    EXPECT_EQ(result.status, 0) << result;
    EXPECT_EQ(result.out, "no stored settings for carol\n");
    result = On("beta", {"--log-name", "carol", "list", "--json"});
    EXPECT_EQ(result.out, "[]\n");
}

TEST_P(RoamingTest, MarkAndUnmarkChangeOnlyThisComputer)
{
    ASSERT_EQ(On("alpha", {"upload", WriteFile("a", "a"), kEditor}).status, 0);
    // A computer is marked only while it holds the stored files.
    ToolResult refused = On("alpha", {"mark"});
    EXPECT_EQ(refused.status, 1) << refused;
    EXPECT_NE(refused.err.find("could not mark bob's settings as held by alpha: it does not hold every stored file as "
                               "stored (download them first)"),
              std::string::npos)
        << refused;
    // A download with no name fetches every stored file; only after it does mark succeed on that
    // computer.
    for (const char* machine : {"alpha", "beta"}) {
        ASSERT_EQ(On(machine, {"download"}).status, 0);
        ToolResult result = On(machine, {"mark"});
        EXPECT_EQ(result.status, 0) << result;
        EXPECT_EQ(result.out, std::string("marked bob's settings as held by ") + machine + "\n");
    }
    // unmark removes only this computer's mark, so beta's stays in the list.
    ToolResult result = On("alpha", {"unmark"});
    EXPECT_EQ(result.status, 0) << result;
    EXPECT_EQ(result.out, "removed the mark of alpha from bob's settings\n");
    result = On("alpha", {"list", "--json"});
    EXPECT_NE(result.out.find("\"computers\":[\"beta\"]"), std::string::npos) << result;
}

TEST_P(RoamingTest, SingleFileDownloads)
{
    ASSERT_EQ(On("alpha", {"upload", WriteFile("a", "content"), kEditor}).status, 0);
    // bob's folder is made first because the single download writes through a temporary file in
    // the target's folder, which fails when that folder is missing.
    std::filesystem::create_directories(App("beta") + "/Settings/bob");

    // Without --to, the file goes under the app path at the place its stored name gives, each
    // backslash becoming a folder separator.
    ToolResult result = On("beta", {"download", kEditor});
    EXPECT_EQ(result.status, 0) << result;
    EXPECT_EQ(result.out, "downloaded '" + kEditor + "' to " + App("beta") + "/Settings/bob/editor.ini\n");
    EXPECT_EQ(ReadFile(App("beta") + "/Settings/bob/editor.ini"), "content");

    const std::string target = Dir() / "elsewhere.ini";
    result = On("beta", {"download", kEditor, "--to", target});
    EXPECT_EQ(result.status, 0) << result;
    EXPECT_EQ(ReadFile(target), "content");

    // A name that is not stored fails with exit 1 and creates no local file.
    result = On("beta", {"download", R"(Settings\bob\missing.ini)"});
    EXPECT_EQ(result.status, 1) << result;
    EXPECT_NE(result.err.find("it is not stored"), std::string::npos) << result;
    EXPECT_FALSE(std::filesystem::exists(App("beta") + "/Settings/bob/missing.ini"));
}

TEST_P(RoamingTest, RemoveNeedsTheLogNameAndTouchesOnlyThatUser)
{
    ASSERT_EQ(On("alpha", {"upload", WriteFile("a", "a"), kEditor}).status, 0);
    ASSERT_EQ(On("alpha", {"upload", WriteFile("b", "b"), R"(Settings\bob\toolbar.xml)"}).status, 0);
    ASSERT_EQ(On("alpha", {"--log-name", "carol", "upload", WriteFile("c", "c"), R"(Settings\carol\a.ini)"}).status, 0);

    // Both forms are refused with the same message, even though the tool acts for bob by default:
    // removal needs the user named explicitly.
    for (const std::vector<std::string>& args : {std::vector<std::string>{"remove", kEditor}, {"remove", "--all"}}) {
        ToolResult result = On("alpha", args);
        EXPECT_EQ(result.status, 1) << result;
        EXPECT_EQ(
            result.err,
            "qzsettings: remove needs --log-name NAME: stored settings are removed only for a user named there\n");
    }
    ToolResult result = On("alpha", {"remove", kEditor, "--log-name", "bob"});
    EXPECT_EQ(result.status, 0) << result;
    EXPECT_EQ(result.out, "removed '" + kEditor + "' of bob from the database\n");
    EXPECT_EQ(On("alpha", {"list", "--json"}).out.find(kEditor), std::string::npos);

    // --log-name is accepted both after the command and before it.
    result = On("alpha", {"--log-name", "bob", "remove", "--all"});
    EXPECT_EQ(result.status, 0) << result;
    EXPECT_EQ(On("alpha", {"list"}).out, "no stored settings for bob\n");
    // Removing all of bob's files leaves carol's stored.
    EXPECT_NE(On("alpha", {"--log-name", "carol", "list", "--json"}).out.find("carol"), std::string::npos);
}

TEST_P(RoamingTest, SyncDoesNotMarkWhenTheDownloadFails)
{
    // A stored name outside the user folder, so the sync writes it under conf in the app path,
    // where a folder of the same name blocks it.
    const std::string outside = R"(conf\x.ini)";
    ASSERT_EQ(On("alpha", {"upload", WriteFile("a", "a"), outside}).status, 0);
    // A folder where the file should go: the file cannot be written there.
    std::filesystem::create_directories(App("beta") + "/conf/x.ini");

    // The failed download leaves beta unmarked: the list shows no computer and check still exits
    // 1.
    ToolResult result = On("beta", {"sync"});
    EXPECT_EQ(result.status, 1) << result;
    EXPECT_NE(result.err.find("beta is not marked as holding them"), std::string::npos) << result;
    EXPECT_NE(On("beta", {"list", "--json"}).out.find("\"computers\":[]"), std::string::npos);
    EXPECT_EQ(On("beta", {"check"}).status, 1);
}

TEST_P(RoamingTest, NobodyLoggedOnNeedsALogName)
{
    const std::string local = WriteFile("a", "a");
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"upload", local, kEditor}, {"check"}, {"sync"}, {"mark"}, {"list"}, {"download"}}) {
        // --no-user stands for a computer where nobody is logged on; each command in the list must
        // fail with the same message.
        std::vector<std::string> all{"--db", Database(), "--app-path", App("alpha"), "--machine", "alpha", "--no-user"};
        all.insert(all.end(), args.begin(), args.end());
        ToolResult result = Run(all);
        EXPECT_EQ(result.status, 1) << args[0] << ": " << result;
        EXPECT_NE(result.err.find("nobody is logged on: give --user NAME or --log-name NAME"), std::string::npos)
            << args[0] << ": " << result;
    }
    // Naming the user with --log-name lets the upload run even with nobody logged on, and without
    // --machine.
    ToolResult result = Run(
        {"--db", Database(), "--app-path", App("alpha"), "--no-user", "--log-name", "bob", "upload", local, kEditor});
    EXPECT_EQ(result.status, 0) << result;
    // The record with id "1" is the upload just made, as nothing was stored before it.
    EXPECT_NE(On("alpha", {"list", "--json"}).out.find("\"id\":\"1\""), std::string::npos);
}

TEST_P(RoamingTest, UploadOfAMissingFileSaysSo)
{
    const std::string missing = Dir() / "missing.ini";
    ToolResult result = On("alpha", {"upload", missing, kEditor});
    EXPECT_EQ(result.status, 1) << result;
    EXPECT_EQ(result.err, "qzsettings: cannot upload '" + missing + "': no such file\n");
}

TEST_P(RoamingTest, TraceRecordsTheStatements)
{
    const std::string trace = Dir() / "trace.log";
    // check exits 1 because nothing is stored, yet the trace is still written: one line per
    // statement, a name, a tab, then the SQL.
    ToolResult result = On("alpha", {"check", "--trace-sql", trace});
    EXPECT_EQ(result.status, 1) << result;
    EXPECT_NE(ReadFile(trace).find("GetRecordCount\tSELECT COUNT(*) FROM UserSettings"), std::string::npos);

    const std::string fromVariable = Dir() / "variable.log";
    // Place gives the database, app path and machine options; the QZ_TRACE_SQL variable chooses
    // the trace file without --trace-sql.
    std::vector<std::string> args = Place("alpha");
    args.push_back("check");
    Run(args, {{"QZ_TRACE_SQL", fromVariable}});
    EXPECT_NE(ReadFile(fromVariable).find("GetRecordCount\t"), std::string::npos);
}

// BackendName names each instance after its backend, so a failure shows which database it ran on.
INSTANTIATE_TEST_SUITE_P(Backends, RoamingTest, ::testing::ValuesIn(TestBackends()), BackendName);

}  // namespace
