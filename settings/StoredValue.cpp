/*
 * Reads the first value that GetRecordInfo returns. A negative count means the query failed.
 */
#include "settings/StoredValue.h"

#include "fw/CStringArray.h"
#include "qzcore/Names.h"

namespace qzmodule {

bool ReadStoredValue(CQZDBConnect& db, const CString& query, CString& value)
{
    CStringArray values;
    bool ran = db.GetRecordInfo(query, values, qzcore::kDatabaseName) >= 0;
    value = values.IsEmpty() ? CString() : values[0];
    return ran;
}

}  // namespace qzmodule
