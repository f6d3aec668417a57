// One value of one stored row, read so that a query that failed is told apart from an empty
// value: GetSelectItemData answers both with the empty text.
#pragma once

#include "QZDBConnection.h"
#include "fw/CString.h"

namespace qzmodule {

// Runs `query` (one column of at most one row) and puts the value in `value`: the empty text
// for no row or a null value. False when the query failed; `value` is then empty.
bool ReadStoredValue(CQZDBConnect& db, const CString& query, CString& value);

}  // namespace qzmodule
