// The tables of the settings store on a PostgreSQL server, and the triggers that keep their
// rules.
#pragma once

#include <string>

#include "qzdb/Backend.h"

// Creates the UserSettings table, its index, the history and options tables and the
// triggers that clear the marks and keep old content and remove unused large objects, and
// adds the columns that tables of older programs lack, unless the database is up to date
// already. Several processes may call this at once against one database: they take turns on
// an advisory lock and only the first changes anything. A connection whose role may not
// create tables can still use tables that are up to date. False with the server's message
// in `error`.
bool PreparePostgresStore(IQZDBBackend& backend, std::string& error);
