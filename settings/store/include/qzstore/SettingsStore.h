// The settings store: the one owner of the tables UserSettings, UserSettingsHistory and
// UserSettingsOptions in every database. It creates them (and brings tables of older programs
// up to date in place), and it holds their rules: an overwrite of stored content clears every
// computer's mark, and content that an overwrite replaces or a removal removes becomes the
// next version of its file, of which the options keep a number. On each kind of database one
// file turns these rules into that database's statements and triggers.
#pragma once

#include <string>

#include "fw/Export.h"
#include "qzdb/Backend.h"

// Makes `backend` ready to hold settings: creates what is missing, gives the backend the
// rules it applies itself, and warns on standard error when the stored number of kept
// versions is no number (qzstore/HistoryVersions.h). A stand-in backend of another kind is
// left as it is. False with the database's reason in `error`.
QZ_VISIBLE bool QZPrepareSettingsStore(IQZDBBackend& backend, std::string& error);

// Makes every database that the process opens from now on ready to hold settings, and the
// current connection's when one is open (QZSetStorePreparer). The module and the tools call
// it before they open or use a database; calling it again does nothing.
QZ_VISIBLE void QZUseSettingsStore();
