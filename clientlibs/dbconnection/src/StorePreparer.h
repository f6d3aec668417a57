// The store preparer that QZSetStorePreparer set (qzdb/Backend.h), for the opening of
// databases.
#pragma once

#include "qzdb/Backend.h"

namespace qzdb {

// The preparer set last, or null when none was.
QZStorePreparer CurrentStorePreparer();

// Runs the preparer set last on `backend`, when one is set. False with its reason in `error`.
bool PrepareStore(IQZDBBackend& backend, std::string& error);

// Makes `preparer` the one in force. True when it was not in force already.
bool InstallStorePreparer(QZStorePreparer preparer);

}  // namespace qzdb
