// The PostgreSQL backend: a database server reached through libpq.
#pragma once

#include <string>

#include "qzdb/Backend.h"

// Connects to the server at `address` ("postgresql://..." or "postgres://..."), sets the
// session up for UTF-8 text and creates the UserSettings table, its index and its
// clean-up trigger when they are missing. Returns a backend with one reference owned by
// the caller, or null with the reason in `error`.
IQZDBBackend* OpenPostgresBackend(const std::string& address, std::string& error);
