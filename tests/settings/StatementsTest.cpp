// The exact statements each operation sends, their order, and the message boxes it shows,
// seen through the recording stand-in.
#include <filesystem>

#include "QZUserManage.h"
#include "fw/MessageBox.h"
#include "settings/RecordingFixture.h"

namespace {

using A = ScriptedAnswer;
using Strings = std::vector<std::string>;

// Only adds a name; each test queues scripted answers on m_db in the order the manager's
// statements will consume them.
class StatementsTest : public RecordingTest {};

// Counts zhang's rows whose list lacks a whole alpha entry; the leading ';' lets the first entry
// match too. For example, 'beta;alpha;' becomes ';beta;alpha;', the replace removes ';alpha;', the
// texts differ and the row is not counted. 'xalpha;' stays unchanged, so that row is counted.
const char kCountMissing[] =
    "QueryColumn SELECT COUNT(*) FROM UserSettings WHERE UserLogName='zhang' AND (UpdateComputer IS NULL OR "
    "replace(';' || UpdateComputer, ';alpha;', '') = ';' || UpdateComputer)";

TEST_F(StatementsTest, LoadCheckCountsMissingRowsThenLooksAtTheFolder)
{
    // The user's folder exists, so the count alone decides: zero missing rows answers 1, two
    // answers 0.
    std::filesystem::create_directories(app("Settings/zhang"));
    m_db->Queue(A::Count(0));
    EXPECT_EQ(m_manage.SettingsIsLoaded("zhang"), 1);
    m_db->Queue(A::Count(2));
    EXPECT_EQ(m_manage.SettingsIsLoaded("zhang"), 0);
    m_db->Queue(A::Failure());
    EXPECT_EQ(m_manage.SettingsIsLoaded("zhang"), 0) << "a count that could not be taken answers no";
    // Three checks, three identical count statements.
    EXPECT_EQ(Calls(), Strings(3, kCountMissing));
}

TEST_F(StatementsTest, LoadCheckQuotesTheMachineName)
{
    // The apostrophe is doubled, while _ and % stay as they are, since replace matches plain text.
    QZSetMachineInfo("o'neil_%");
    m_manage.SettingsIsLoaded("zhang");
    ASSERT_EQ(Calls().size(), 1u);
    EXPECT_NE(Calls()[0].find("';o''neil_%;'"), std::string::npos) << Calls()[0];
}

TEST_F(StatementsTest, FullDownloadReadsEachRowsPathThenItsContent)
{
    // Answers in call order: the ID list, then for each ID its path and its content.
    m_db->Queue(A::Rows({"7", "9"}));
    m_db->Queue(A::Rows({"a.ini"}));
    m_db->Queue(A::Rows({"seven"}));
    m_db->Queue(A::Rows({"Settings\\zhang\\sub\\b.ini"}));
    m_db->Queue(A::Rows({"nine"}));
    EXPECT_EQ(m_manage.LoadSettings("zhang"), 1);
    EXPECT_EQ(Calls(), (Strings{
                           "QueryColumn SELECT ID FROM UserSettings WHERE UserLogName='zhang'",
                           "QueryColumn SELECT FilePathName FROM UserSettings WHERE ID='7'",
                           "ReadBlob SELECT * FROM UserSettings WHERE ID='7'",
                           "QueryColumn SELECT FilePathName FROM UserSettings WHERE ID='9'",
                           "ReadBlob SELECT * FROM UserSettings WHERE ID='9'",
                       }));
    // Recorded calls also carry the blob column, which is checked here for the first transfer.
    EXPECT_EQ(m_db->Calls()[2].column, "DocContent");
    EXPECT_EQ(ReadFile(app("a.ini")), "seven");
    // The stored backslashes become folders below the application folder.
    EXPECT_EQ(ReadFile(app("Settings/zhang/sub/b.ini")), "nine");
}

TEST_F(StatementsTest, FullDownloadReportsARowItCouldNotWrite)
{
    // Row 7's content cannot be read, row 8's path leads above the application folder, and row 9
    // succeeds; the failures make the result 0 without stopping the loop.
    m_db->Queue(A::Rows({"7", "8", "9"}));
    m_db->Queue(A::Rows({"a.ini"}));
    m_db->Queue(A::Failure());
    m_db->Queue(A::Rows({"..\\escape.ini"}));
    m_db->Queue(A::Rows({"c.ini"}));
    m_db->Queue(A::Rows({"nine"}));
    EXPECT_EQ(m_manage.LoadSettings("zhang"), 0);
    EXPECT_EQ(Calls(), (Strings{
                           "QueryColumn SELECT ID FROM UserSettings WHERE UserLogName='zhang'",
                           "QueryColumn SELECT FilePathName FROM UserSettings WHERE ID='7'",
                           "ReadBlob SELECT * FROM UserSettings WHERE ID='7'",
                           "QueryColumn SELECT FilePathName FROM UserSettings WHERE ID='8'",
                           "QueryColumn SELECT FilePathName FROM UserSettings WHERE ID='9'",
                           "ReadBlob SELECT * FROM UserSettings WHERE ID='9'",
                       }))
        << "the row leading out of the application folder is skipped, the others written";
    // A failed transfer leaves no file behind.
    EXPECT_FALSE(std::filesystem::exists(app("a.ini")));
    EXPECT_EQ(ReadFile(app("c.ini")), "nine");
}

TEST_F(StatementsTest, FullDownloadKeepsTheFolderWhenTheRowsCannotBeRead)
{
    WriteFile(app("Settings/zhang/a.ini"), "local");
    // When the ID list itself fails, nothing is deleted or written.
    m_db->Queue(A::Failure());
    EXPECT_EQ(m_manage.LoadSettings("zhang"), 0);
    EXPECT_EQ(Calls().size(), 1u);
    EXPECT_EQ(ReadFile(app("Settings/zhang/a.ini")), "local");
}

TEST_F(StatementsTest, SingleFileDownloadsWriteEveryMatchingRow)
{
    std::string named = app("named.ini");
    // A single-file download skips the path query, because the IDs come straight from the file
    // name; each matching row is transferred in turn to the same target.
    m_db->Queue(A::Rows({"3", "4"}));
    m_db->Queue(A::Rows({"three"}));
    m_db->Queue(A::Rows({"four"}));
    EXPECT_EQ(m_manage.LoadSettings("it's.ini", "zhang", named.c_str()), 1);
    EXPECT_EQ(ReadFile(named), "four") << "the row returned last remains";

    m_db->Queue(A::Rows({"3"}));
    m_db->Queue(A::Rows({"three"}));
    // Without a local file name, the content goes to the file path name below the application
    // folder.
    EXPECT_EQ(m_manage.LoadSettings("it's.ini", "zhang"), 1);
    EXPECT_EQ(ReadFile(app("it's.ini")), "three");

    const std::string ids =
        "QueryColumn SELECT ID FROM UserSettings WHERE UserLogName='zhang' AND "
        "FilePathName='it''s.ini'";
    EXPECT_EQ(Calls(), (Strings{ids, "ReadBlob SELECT * FROM UserSettings WHERE ID='3'",
                                "ReadBlob SELECT * FROM UserSettings WHERE ID='4'", ids,
                                "ReadBlob SELECT * FROM UserSettings WHERE ID='3'"}));
}

TEST_F(StatementsTest, SingleFileDownloadFailsWithoutRowOrTransfer)
{
    // Nothing is queued, and this ID query is expected to find no row; the call count shows that
    // no transfer follows.
    EXPECT_EQ(m_manage.LoadSettings("a.ini", "zhang"), 0);
    EXPECT_EQ(Calls().size(), 1u) << "no row: only the ID query";
    m_db->Queue(A::Rows({"3"}));
    m_db->Queue(A::Failure());
    // Here the transfer itself fails, and the named file is not created.
    EXPECT_EQ(m_manage.LoadSettings("a.ini", "zhang", app("x.ini").c_str()), 0);
    EXPECT_FALSE(std::filesystem::exists(app("x.ini")));
}

const char kIdsOfZhang[] = "QueryColumn SELECT ID FROM UserSettings WHERE UserLogName='zhang'";

std::string readList(int id)
{
    return "QueryColumn SELECT UpdateComputer FROM UserSettings WHERE ID='" + std::to_string(id) + "'";
}

// A mark first looks for the row's local copy, to learn whether this computer holds it.
std::string readPath(int id)
{
    return "QueryColumn SELECT FilePathName FROM UserSettings WHERE ID='" + std::to_string(id) + "'";
}

std::string update(const std::string& list, int id, const std::string& old)
{
    // The write applies only while the list still holds the value read before it, with NULL taken
    // as empty, so a concurrent change makes it match no row. The reread that follows each write
    // shows whether it applied.
    return "Execute UPDATE UserSettings Set UpdateComputer='" + list + "' WHERE ID='" + std::to_string(id) +
           "' AND COALESCE(UpdateComputer, '')='" + old + "'";
}

// The writes of a marking go into one transaction, opened at the first write.
const char kBegin[] = "Execute BEGIN";
const char kCommit[] = "Execute COMMIT";

TEST_F(StatementsTest, MarkingWritesOnlyRowsThatLackTheEntryAndChecksEachWrite)
{
    // Row 1 holds 'ab;', lacks alpha and is written as 'ab;alpha;', which the reread confirms; row
    // 2 already holds alpha and only gets reads. The empty path answers mean no local copy.
    m_db->Queue(A::Rows({"1", "2"}));
    m_db->Queue(A::Rows({}));
    m_db->Queue(A::Rows({"ab;"}));
    m_db->Queue(A::Rows({}));
    m_db->Queue(A::Rows({}));
    m_db->Queue(A::Rows({"ab;alpha;"}));
    m_db->Queue(A::Rows({}));
    m_db->Queue(A::Rows({"alpha;"}));
    EXPECT_EQ(m_manage.SetLoadedFlag(1, "zhang"), 1);
    EXPECT_EQ(Calls(), (Strings{kIdsOfZhang, readPath(1), readList(1), kBegin, update("ab;alpha;", 1, "ab;"),
                                readList(1), readPath(2), readList(2), kCommit}));
}

TEST_F(StatementsTest, MarkingThatWritesNothingOpensNoTransaction)
{
    // The only row already holds alpha, so no BEGIN, write or COMMIT is sent.
    m_db->Queue(A::Rows({"1"}));
    m_db->Queue(A::Rows({}));
    m_db->Queue(A::Rows({"alpha;"}));
    EXPECT_EQ(m_manage.SetLoadedFlag(1, "zhang"), 1);
    EXPECT_EQ(Calls(), (Strings{kIdsOfZhang, readPath(1), readList(1)}));
}

TEST_F(StatementsTest, MarkingWritesRowsInTheOrderOfTheirNumbers)
{
    const A none = A::Rows({});
    // The IDs arrive as 10 then 9, but row 9 is handled first. Clearing sends no path read, and
    // each row goes from 'alpha;' to empty.
    for (const A& answer : {A::Rows({"10", "9"}), A::Rows({"alpha;"}), none, none, A::Rows({""}), A::Rows({"alpha;"}),
                            none, A::Rows({""}), none})
        m_db->Queue(answer);
    EXPECT_EQ(m_manage.SetLoadedFlag(0, "zhang"), 1);
    EXPECT_EQ(Calls(), (Strings{kIdsOfZhang, readList(9), kBegin, update("", 9, "alpha;"), readList(9), readList(10),
                                update("", 10, "alpha;"), readList(10), kCommit}));
}

TEST_F(StatementsTest, MarkingWhoseCommitFailsIsRolledBackAndSaysSo)
{
    const A none = A::Rows({});
    // The answer to COMMIT is a failure, so the manager sends ROLLBACK last, returns 0 and shows
    // one box.
    for (const A& answer : {A::Rows({"1"}), A::Rows({"alpha;"}), none, none, A::Rows({""}), A::Failure(), none})
        m_db->Queue(answer);
    EXPECT_EQ(m_manage.SetLoadedFlag(0, "zhang"), 0);
    EXPECT_EQ(Calls().back(), "Execute ROLLBACK");
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].text, "设置未下载标记失败！");
}

TEST_F(StatementsTest, MarkOfAHeldCopyIsWrittenAgainWhileTheContentIsStillTheCopys)
{
    // A local copy exists at row 1's path, so this computer holds that row.
    WriteFile(app("Settings/zhang/a.ini"), "A");
    const A none = A::Rows({});
    const A listAsItWas = A::Rows({""});  // another computer set its entry and cleared it again
    // One row whose single value is NULL, as opposed to none, which holds no row at all.
    const A noHash = A::Rows({std::optional<std::string>()});
    // The reread after the first write still shows the list as it was; the manager then reads
    // ContentHash, gets NULL, and sends the identical write again, which the next reread confirms.
    for (const A& answer : {A::Rows({"1"}), A::Rows({"Settings\\zhang\\a.ini"}), A::Rows({""}), none, none, listAsItWas,
                            noHash, none, A::Rows({"alpha;"}), none})
        m_db->Queue(answer);
    EXPECT_EQ(m_manage.SetLoadedFlag(1, "zhang"), 1);
    ASSERT_EQ(Calls().size(), 10u);
    EXPECT_EQ(Calls()[6], "QueryColumn SELECT ContentHash FROM UserSettings WHERE ID='1'");
    EXPECT_EQ(Calls()[7], Calls()[4]) << "the same write again";
    EXPECT_EQ(Calls()[9], kCommit);
}

TEST_F(StatementsTest, MarkingAgainWhenAnotherComputerWroteInBetween)
{
    // The first write starts from an empty list. The reread shows 'beta;', so the second write
    // starts from that value and appends alpha.
    m_db->Queue(A::Rows({"1"}));
    m_db->Queue(A::Rows({}));
    m_db->Queue(A::Rows({""}));
    m_db->Queue(A::Rows({}));
    m_db->Queue(A::Rows({}));
    m_db->Queue(A::Rows({"beta;"}));  // beta's write came first: this one did not apply
    m_db->Queue(A::Rows({}));
    m_db->Queue(A::Rows({"beta;alpha;"}));
    EXPECT_EQ(m_manage.SetLoadedFlag(1, "zhang"), 1);
    EXPECT_EQ(Calls(), (Strings{kIdsOfZhang, readPath(1), readList(1), kBegin, update("alpha;", 1, ""), readList(1),
                                update("beta;alpha;", 1, "beta;"), readList(1), kCommit}));
}

TEST_F(StatementsTest, ClearingRemovesEveryWholeEntry)
{
    // The name contains an apostrophe and also ends another entry. Clearing row 5 drops both whole
    // 'o'b;' entries and keeps 'xo'b;'. Row 6 has no whole entry to drop, so it gets no write.
    QZSetMachineInfo("o'b");
    m_db->Queue(A::Rows({"5", "6"}));
    m_db->Queue(A::Rows({"o'b;xo'b;o'b;"}));
    m_db->Queue(A::Rows({}));
    m_db->Queue(A::Rows({}));
    m_db->Queue(A::Rows({"xo'b;"}));
    m_db->Queue(A::Rows({"xo'b;"}));
    EXPECT_EQ(m_manage.SetLoadedFlag(0, "zhang"), 1);
    EXPECT_EQ(Calls(), (Strings{kIdsOfZhang, readList(5), kBegin, update("xo''b;", 5, "o''b;xo''b;o''b;"), readList(5),
                                readList(6), kCommit}));
}

TEST_F(StatementsTest, FailedMarkWriteStopsWithAMessage)
{
    const A ids = A::Rows({"1", "2", "3"});
    const A none = A::Rows({});  // no local copy for a mark to look at; a write's answer
    // Per case: the flag, every scripted answer and the expected message. The second row's write
    // fails, so the third row is never read, and the calls number exactly the answers.
    const struct {
        int flag;
        std::vector<A> answers;
        const char* message;
    } cases[] = {
        {1,
         {ids, none, A::Rows({""}), none, none, A::Rows({"alpha;"}), none, A::Rows({""}), A::Failure(), none},
         "设置已下载标记失败！"},
        {0,
         {ids, A::Rows({"alpha;"}), none, none, A::Rows({""}), A::Rows({"alpha;"}), A::Failure(), none},
         "设置未下载标记失败！"},
    };
    for (const auto& c : cases) {
        // Calls are cleared per case, but boxes accumulate, hence the checks on the last box and
        // the total of two.
        m_db->ClearCalls();
        for (const A& answer : c.answers) m_db->Queue(answer);
        EXPECT_EQ(m_manage.SetLoadedFlag(c.flag, "zhang"), 0);
        EXPECT_EQ(Calls().size(), c.answers.size()) << "the third row is not read";
        // The failed write is followed by COMMIT, not ROLLBACK, which keeps the first row's
        // finished mark.
        EXPECT_EQ(Calls().back(), kCommit) << "the first row keeps its mark";
        ASSERT_FALSE(Boxes().empty());
        EXPECT_EQ(Boxes().back().text, c.message);
        EXPECT_EQ(Boxes().back().caption, "错误");
        EXPECT_EQ(Boxes().back().style, 0x30u);
    }
    EXPECT_EQ(Boxes().size(), 2u);
}

TEST_F(StatementsTest, MarkingFailsWhenTheRowsCannotBeRead)
{
    // The ID list fails, giving one call and the message for setting the mark.
    m_db->Queue(A::Failure());
    EXPECT_EQ(m_manage.SetLoadedFlag(1, "zhang"), 0);
    EXPECT_EQ(Calls(), Strings{kIdsOfZhang});
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].text, "设置已下载标记失败！");
}

TEST_F(StatementsTest, MarkingGivesUpWhenTheListNeverSettles)
{
    // Every list read returns a new version, so no conditional write is ever confirmed; the
    // manager must stop on its own with 0 and a message.
    m_db->SetResponder([](const RecordedCall& call) {
        static int version = 0;
        if (call.statement.find("SELECT UpdateComputer") == 0) return A::Rows({"v" + std::to_string(++version) + ";"});
        return A::Rows({"1"});
    });
    EXPECT_EQ(m_manage.SetLoadedFlag(1, "zhang"), 0);
    EXPECT_EQ(Boxes().size(), 1u);
}

const char kCountPair[] =
    "QueryColumn SELECT COUNT(*) FROM UserSettings WHERE UserLogName='zhang' AND "
    "FilePathName='Settings\\zhang\\it''s.ini'";
const char kIdsOfPair[] =
    "QueryColumn SELECT ID FROM UserSettings WHERE UserLogName='zhang' AND FilePathName='Settings\\zhang\\it''s.ini'";

// Counts only the rows of the pair that already hold content; the overwrite question depends on
// this count.
const char kCountStoredPair[] =
    "QueryColumn SELECT COUNT(*) FROM UserSettings WHERE UserLogName='zhang' AND "
    "FilePathName='Settings\\zhang\\it''s.ini' "
    "AND DocContent IS NOT NULL";

TEST_F(StatementsTest, UploadOfANewFileInsertsThenWritesTheContent)
{
    std::string local = LocalFile(std::string("bytes\0here", 10));
    // A count of 0 means a new pair: the INSERT carries the remark, then the new row's ID is
    // fetched and the content written to it.
    m_db->Queue(A::Count(0));
    m_db->Queue(A::Rows({}));
    m_db->Queue(A::Rows({"5"}));
    EXPECT_EQ(m_manage.SetSettings(local.c_str(), "Settings\\zhang\\it's.ini", "don't", "zhang"), 1);
    EXPECT_EQ(Calls(), (Strings{kCountPair,
                                "Execute INSERT INTO UserSettings (UserLogName, FilePathName, Remark) VALUES "
                                "('zhang', 'Settings\\zhang\\it''s.ini', 'don''t')",
                                kIdsOfPair, "WriteBlob SELECT * FROM UserSettings WHERE ID='5'"}));
    EXPECT_EQ(m_db->Calls()[3].column, "DocContent");
    // The whole content is sent, zero byte included.
    EXPECT_EQ(m_db->Calls()[3].data, std::string("bytes\0here", 10));
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(StatementsTest, NegativeCountIsNoRow)
{
    // A count of -1 is treated like zero rows, so the second statement is the INSERT.
    m_db->Queue(A::Count(-1));
    m_manage.SetSettings(LocalFile("x").c_str(), "Settings\\zhang\\it's.ini", "", "zhang");
    ASSERT_GE(Calls().size(), 2u);
    EXPECT_EQ(Calls()[1].rfind("Execute INSERT", 0), 0u) << Calls()[1];
}

TEST_F(StatementsTest, OverwriteAsksOnceAndWritesEveryRowOfThePair)
{
    // Two rows with content give one question, answered Yes by default, then each row of the pair
    // gets the content. No INSERT is sent, and the remark is not rewritten.
    m_db->Queue(A::Count(2));
    m_db->Queue(A::Count(2));
    m_db->Queue(A::Rows({"5", "6"}));
    EXPECT_EQ(m_manage.SetSettings(LocalFile("x").c_str(), "Settings\\zhang\\it's.ini", "remark", "zhang"), 1);
    EXPECT_EQ(Calls(),
              (Strings{kCountPair, kCountStoredPair, kIdsOfPair, "WriteBlob SELECT * FROM UserSettings WHERE ID='5'",
                       "WriteBlob SELECT * FROM UserSettings WHERE ID='6'"}));
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].text, "配置文件 Settings\\zhang\\it's.ini 已经存在，是否覆盖？");
    EXPECT_EQ(Boxes()[0].caption, "操作提示");
    EXPECT_EQ(Boxes()[0].style, 0x34u);
}

TEST_F(StatementsTest, AnswerNoStopsAfterTheCount)
{
    m_db->Queue(A::Count(1));
    m_db->Queue(A::Count(1));
    // No is the answer to the question: nothing after the two counts is sent, and no failure box
    // joins the question.
    AnswerNext(IDNO);
    EXPECT_EQ(m_manage.SetSettings(LocalFile("x").c_str(), "Settings\\zhang\\it's.ini", "", "zhang"), 0);
    EXPECT_EQ(Calls(), (Strings{kCountPair, kCountStoredPair}));
    EXPECT_EQ(Boxes().size(), 1u);
}

// Rows whose upload never finished hold nothing an overwrite would lose: no question.
TEST_F(StatementsTest, RowsWithoutContentAreFilledWithoutAQuestion)
{
    // One row, none of it with content: the No queued here is never asked for.
    m_db->Queue(A::Count(1));
    m_db->Queue(A::Count(0));
    m_db->Queue(A::Rows({"5"}));
    AnswerNext(IDNO);
    EXPECT_EQ(m_manage.SetSettings(LocalFile("x").c_str(), "Settings\\zhang\\it's.ini", "", "zhang"), 1);
    EXPECT_EQ(Calls(),
              (Strings{kCountPair, kCountStoredPair, kIdsOfPair, "WriteBlob SELECT * FROM UserSettings WHERE ID='5'"}));
    EXPECT_TRUE(Boxes().empty());
}

// One failing upload: the scripted answers, the expected number of calls, and whether the failure
// box must appear.
struct UploadFailure {
    const char* what;
    std::vector<ScriptedAnswer> answers;
    std::size_t calls;
    bool message;
};

TEST_F(StatementsTest, UploadFailuresAndTheirMessages)
{
    // Boxes accumulate across cases. In the third case the overwrite question comes first, so the
    // failure box is checked as the last one, and row 6 is never written after row 5's transfer
    // fails.
    const UploadFailure cases[] = {
        {"insert fails", {A::Count(0), A::Failure(), A::Count(0)}, 3, true},
        {"no ID comes back: the empty row is dropped", {A::Count(0), A::Rows({}), A::Rows({})}, 4, false},
        {"first transfer fails", {A::Count(1), A::Count(1), A::Rows({"5", "6"}), A::Failure()}, 4, true},
    };
    for (const UploadFailure& c : cases) {
        SCOPED_TRACE(c.what);
        m_db->ClearCalls();
        for (const ScriptedAnswer& answer : c.answers) m_db->Queue(answer);
        EXPECT_EQ(m_manage.SetSettings(LocalFile("x").c_str(), "Settings\\zhang\\it's.ini", "", "zhang"), 0);
        EXPECT_EQ(Calls().size(), c.calls);
        if (!c.message) continue;
        ASSERT_FALSE(Boxes().empty());
        EXPECT_EQ(Boxes().back().text, "上传配置文件 Settings\\zhang\\it's.ini失败！");
        EXPECT_EQ(Boxes().back().caption, "错误");
        EXPECT_EQ(Boxes().back().style, 0x30u);
    }
}

TEST_F(StatementsTest, FileLargerThanTheDatabaseHoldsIsNeverWritten)
{
    m_db->SetMaxBlobSize(4);
    m_db->Queue(A::Count(0));
    m_db->Queue(A::Rows({}));
    m_db->Queue(A::Rows({"5"}));
    EXPECT_EQ(m_manage.SetSettings(LocalFile("12345").c_str(), "big.ini", "", "zhang"), 0);
    for (const RecordedCall& call : m_db->Calls()) EXPECT_NE(call.operation, "WriteBlob");
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].text, "上传配置文件 big.ini失败！");
}

TEST_F(StatementsTest, UploadRefusedBeforeAnyStatement)
{
    // A missing local file, and file path names leading above the application folder either
    // directly or through Settings, are all refused before any statement or box.
    EXPECT_EQ(m_manage.SetSettings(app("missing.ini").c_str(), "a.ini", "", "zhang"), 0);
    EXPECT_EQ(m_manage.SetSettings(LocalFile("x").c_str(), "..\\outside.ini", "", "zhang"), 0);
    EXPECT_EQ(m_manage.SetSettings(LocalFile("x").c_str(), "Settings\\..\\..\\outside.ini", "", "zhang"), 0);
    EXPECT_TRUE(Calls().empty());
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(StatementsTest, RemovalsSendOneDelete)
{
    EXPECT_EQ(m_manage.RemoveSettings("it's.ini", "o'brien"), 1);
    EXPECT_EQ(m_manage.RemoveAllSettings("o'brien"), 1);
    // The third removal's DELETE fails, so it returns 0. The empty file name sends nothing, which
    // leaves three DELETEs recorded.
    m_db->Queue(A::Failure());
    EXPECT_EQ(m_manage.RemoveAllSettings("zhang"), 0);
    EXPECT_EQ(m_manage.RemoveSettings("", "zhang"), 0);
    EXPECT_EQ(Calls(), (Strings{
                           "Execute DELETE FROM UserSettings WHERE UserLogName='o''brien' AND FilePathName='it''s.ini'",
                           "Execute DELETE FROM UserSettings WHERE UserLogName='o''brien'",
                           "Execute DELETE FROM UserSettings WHERE UserLogName='zhang'",
                       }));
}

}  // namespace
