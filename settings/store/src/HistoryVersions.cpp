/*
 * Parses, reads and writes the HistoryVersions option, and warns when its stored value is
 * unusable. The reader and the warning both run kSelectHistoryVersions and pass its value through
 * QZParseHistoryVersions, so they agree on which values count; shown formats a refused value for
 * the warning line. Writing is an upsert, so a database without the option's row gains one instead
 * of failing.
 */
#include "qzstore/HistoryVersions.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "HistoryVersionsWarning.h"
#include "qzcore/Names.h"

namespace {

// Sets the option, adding its row when it is missing.
const char kSetHistoryVersions[] =
    "INSERT INTO UserSettingsOptions (Name, Value) VALUES ('HistoryVersions', '%d') "
    "ON CONFLICT (Name) DO UPDATE SET Value = excluded.Value";

// How much of a stored value a warning shows.
constexpr std::size_t kShownBytes = 40;

// `value` for a message: quoted, control characters as \xNN, cut after kShownBytes bytes (at
// the start of a UTF-8 character).
std::string shown(const std::optional<std::string>& value)
{
    if (!value) return "null";
    std::size_t cut = std::min(value->size(), kShownBytes);
    while (cut < value->size() && cut > 0 && (static_cast<unsigned char>((*value)[cut]) & 0xc0) == 0x80) --cut;
    std::string text = "'";
    for (unsigned char ch : value->substr(0, cut)) {
        char escaped[8];
        std::snprintf(escaped, sizeof escaped, "\\x%02x", ch);
        // A control byte such as a newline (0x0a) is shown as \x0a, so the warning stays on one
        // line.
        text += ch < 0x20 || ch == 0x7f ? std::string(escaped) : std::string(1, static_cast<char>(ch));
    }
    return text + (cut < value->size() ? "'..." : "'");
}

}  // namespace

std::optional<int> QZParseHistoryVersions(std::string_view text)
{
    if (text.empty() || !std::all_of(text.begin(), text.end(), [](char ch) { return ch >= '0' && ch <= '9'; }))
        return std::nullopt;
    // Strips leading zeros: "0007" leaves "7", and "000" leaves the empty view, which the loop
    // turns into 0.
    const std::string_view digits = text.substr(std::min(text.find_first_not_of('0'), text.size()));
    // Five or more significant digits already exceed 1000, and refusing them before the loop keeps
    // the int from overflowing.
    if (digits.size() > 4) return std::nullopt;
    int number = 0;
    for (char ch : digits) number = number * 10 + (ch - '0');
    // Catches four-digit values such as "1001" that the length check let through.
    if (number > kMaxHistoryVersions) return std::nullopt;
    return number;
}

void WarnOfUnusableHistoryVersions(IQZDBBackend& backend)
{
    std::vector<std::optional<std::string>> values;
    std::string error;
    if (!backend.QueryColumn(kSelectHistoryVersions, values, error) || values.empty()) return;
    // A null value fails this test and is warned about, shown as null.
    if (values[0] && QZParseHistoryVersions(*values[0])) return;
    std::fprintf(stderr,
                 "QZDBConnection: warning: HistoryVersions in the table UserSettingsOptions is %s, not a whole "
                 "number from 0 to %d: the last %d versions of each stored file are kept\n",
                 shown(values[0]).c_str(), kMaxHistoryVersions, kDefaultHistoryVersions);
}

bool QZReadHistoryVersions(CQZDBConnect& db, int& kept)
{
    CStringArray values;
    if (db.GetRecordInfo(kSelectHistoryVersions, values, qzcore::kDatabaseName) < 0) return false;
    // A missing row and an unusable value both give the default, and both count as success.
    kept = values.IsEmpty() ? kDefaultHistoryVersions
                            : QZParseHistoryVersions(values[0].c_str()).value_or(kDefaultHistoryVersions);
    return true;
}

bool QZWriteHistoryVersions(CQZDBConnect& db, int kept)
{
    CString statement;
    statement.Format(kSetHistoryVersions, kept);
    return db.ExecuteSQLStatement(statement, qzcore::kDatabaseName) != 0;
}
