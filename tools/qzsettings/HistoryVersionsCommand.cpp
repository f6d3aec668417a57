/*
 * Shows or sets how many earlier versions the database keeps of each stored file. The check
 * refuses a bad N before any work starts. The run always reads the current number first, so a
 * change can report the old value beside the new one.
 */
#include "HistoryVersionsCommand.h"

#include <cstdio>
#include <string>

#include "Invocation.h"
#include "QZDBConnection.h"
#include "StartError.h"
#include "Text.h"
#include "qzstore/HistoryVersions.h"

namespace qzsettings {

namespace {

int Fail(const std::string& reason)
{
    std::fprintf(stderr, "qzsettings: %s\n", Escaped(reason).c_str());
    return 1;
}

}  // namespace

int RunHistoryVersions(const Invocation& invocation, Session&)
{
    CQZDBConnect& db = *CQZDBConnect::GetCurDBConnect();
    int current = 0;
    if (!QZReadHistoryVersions(db, current))
        return Fail("could not read the number of kept versions: " + CQZDBConnect::LastError());
    if (invocation.operands.empty()) {
        std::printf("%d\n", current);
        return 0;
    }
    // The dereference relies on CheckHistoryVersions having already refused an operand that does
    // not parse, so the value is present here.
    const int wanted = *QZParseHistoryVersions(invocation.operands[0].c_str());
    if (!QZWriteHistoryVersions(db, wanted))
        return Fail("could not set the number of kept versions: " + CQZDBConnect::LastError());
    std::printf("keeping %d earlier versions of each stored file (was %d)\n", wanted, current);
    return 0;
}

void CheckHistoryVersions(const Invocation& invocation)
{
    if (!invocation.operands.empty() && !QZParseHistoryVersions(invocation.operands[0].c_str()))
        throw StartError("history-versions: N must be a whole number from 0 to " + std::to_string(kMaxHistoryVersions) +
                         " (0 keeps no earlier version)");
}

}  // namespace qzsettings
