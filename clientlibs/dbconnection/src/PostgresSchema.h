// The UserSettings table on a PostgreSQL server.
#pragma once

#include <string>

#include "PostgresSession.h"

// Creates the UserSettings table, its index on (UserLogName, FilePathName) and the trigger
// that removes a row's stored content with the row, unless the table exists already. Several
// processes may call this at once against one database: they take turns on an advisory lock
// and only the first creates anything. A connection whose role may not create tables can
// still use a table that exists. False with the server's message in `error`.
bool EnsurePostgresSchema(PostgresSession& session, std::string& error);
