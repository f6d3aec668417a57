// How many rows a user has stored, asked through the connection.
#pragma once

#include "fw/CString.h"

// The number of stored rows of `logName` (GBK); -1 when the database cannot tell, with the
// reason in CQZDBConnect::LastError().
long CountStoredRows(const CString& logName);
