// How many earlier versions of each stored file an overwrite or a removal keeps: the row
// HistoryVersions of the table UserSettingsOptions, a whole number from 0 (keep none) to
// kMaxHistoryVersions. A value that is no such number (an older program or a hand-made change
// wrote it) counts as kDefaultHistoryVersions: no value ever makes a write fail.
#pragma once

#include <optional>
#include <string_view>

#include "QZDBConnection.h"
#include "fw/Export.h"

inline constexpr int kDefaultHistoryVersions = 10;
inline constexpr int kMaxHistoryVersions = 1000;

// The statement that reads the stored value (one row, or none when the option is missing).
inline constexpr char kSelectHistoryVersions[] = "SELECT Value FROM UserSettingsOptions WHERE Name = 'HistoryVersions'";

// The number that `text` gives: ASCII digits alone (leading zeros allowed), at most
// kMaxHistoryVersions. Nothing for any other text: a sign, a blank, a fraction, an exponent,
// the empty text, a larger number. The schemas of both backends apply the same rule in SQL.
QZ_VISIBLE std::optional<int> QZParseHistoryVersions(std::string_view text);

// The number of versions kept now: the stored option, or kDefaultHistoryVersions when it is
// missing or no such number. False when the database could not answer, with the reason in
// CQZDBConnect::LastError().
QZ_VISIBLE bool QZReadHistoryVersions(CQZDBConnect& db, int& kept);

// Keeps `kept` versions (from 0 to kMaxHistoryVersions) from now on, adding the option's row
// when it is missing. False when the database refused, with the reason in
// CQZDBConnect::LastError().
QZ_VISIBLE bool QZWriteHistoryVersions(CQZDBConnect& db, int kept);
