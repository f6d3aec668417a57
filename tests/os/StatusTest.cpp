/*
 * Checks qzos::Status, which holds a what text, a reason and an errno. Text() joins what and
 * reason with ": ", and Within puts context in front. Also checks the per-thread last failure that
 * RecordFailure sets and ClearLastFailure empties. Sha256OfFile reports a missing file through the
 * same Status.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <thread>

#include "qzos/LastFailure.h"
#include "qzos/Sha256.h"
#include "qzos/Status.h"
#include "support/TempDir.h"

namespace {

TEST(Status, TextJoinsWhatAndReasonAndContextGoesInFront)
{
    struct Case {
        qzos::Status status;
        std::string text;
    };
    // An empty what or an empty reason drops the ": " separator. Within on an ok status adds
    // nothing, so the text stays "".
    const Case cases[] = {
        {qzos::Status(), ""},
        {qzos::Status("cannot open /a", "Permission denied", EACCES), "cannot open /a: Permission denied"},
        {qzos::Status("no database is open", ""), "no database is open"},
        {qzos::Status("cannot open /a", "x").Within("cannot read the local file"),
         "cannot read the local file: cannot open /a: x"},
        {qzos::Status("", "disk on fire").Within("cannot store the file"), "cannot store the file: disk on fire"},
        {qzos::Status().Within("ignored"), ""},
    };
    for (const Case& c : cases) EXPECT_EQ(c.status.Text(), c.text);
}

TEST(Status, FromErrnoKeepsTheNumberAndTheSystemsText)
{
    // The reason is the C library's text for ENOENT, and the number is kept alongside it.
    const qzos::Status status = qzos::Status::FromErrno("cannot open /a", ENOENT);
    EXPECT_FALSE(status.Ok());
    EXPECT_EQ(status.Errno(), ENOENT);
    EXPECT_EQ(status.What(), "cannot open /a");
    EXPECT_EQ(status.Reason(), "No such file or directory");
}

TEST(Status, HashOfAFileThatIsNotThereSaysWhichAndWhy)
{
    TempDir dir;
    std::string hex = "kept";
    const qzos::Status status = qzos::Sha256OfFile(dir / "missing", hex);
    EXPECT_EQ(status.Errno(), ENOENT);
    EXPECT_EQ(status.Text(), "cannot open " + (dir / "missing") + ": No such file or directory");
    // The failed hash leaves the output string as it was.
    EXPECT_EQ(hex, "kept");
}

TEST(LastFailure, ALaterFailureReplacesItASuccessDoesNotAndAClearForgetsIt)
{
    qzos::ClearLastFailure();
    EXPECT_TRUE(qzos::LastFailure().Ok());
    qzos::RecordFailure(qzos::Status("first", "a"));
    // An ok status is not recorded, so the earlier failure remains the last one.
    qzos::RecordFailure(qzos::Status());
    EXPECT_EQ(qzos::LastFailure().Text(), "first: a");
    qzos::RecordFailure(qzos::Status("second", "b", EIO));
    EXPECT_EQ(qzos::LastFailure().Text(), "second: b");
    EXPECT_EQ(qzos::LastFailure().Errno(), EIO);
    qzos::ClearLastFailure();
    EXPECT_TRUE(qzos::LastFailure().Ok());
}

TEST(LastFailure, EachThreadKeepsItsOwn)
{
    qzos::ClearLastFailure();
    // A failure recorded on another thread does not show up on this one.
    std::thread other([] { qzos::RecordFailure(qzos::Status("elsewhere", "x")); });
    other.join();
    EXPECT_TRUE(qzos::LastFailure().Ok());
}

}  // namespace
