// The warning about a number of kept versions that is no number: the database works on with
// the default, and whoever looks at standard error learns why fewer or more versions are
// kept than the table says.
#pragma once

#include "qzdb/Backend.h"

// Reads the stored HistoryVersions of the database behind `backend` and, when it is there but
// is not a whole number from 0 to kMaxHistoryVersions, prints one warning line to standard
// error that shows it (control characters escaped, long values cut) and says that the default
// counts. Prints nothing when the option is valid or missing, or cannot be read.
void WarnOfUnusableHistoryVersions(IQZDBBackend& backend);
