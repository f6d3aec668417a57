// The PostgreSQL backend: a database server reached through libpq.
//
// Text travels as UTF-8 (the connection has already converted the client's GBK), so that
// both backends store exactly the same text for the same GBK input. A file's content is a
// large object: the row's content column holds its oid, and the table's owner removes it by a
// trigger when the row goes or the content is replaced. One value holds up to (2^31 - 1) chunks of a quarter page,
// just under 4 TiB with the usual 8 KiB pages. Large objects belong to the role that wrote
// them, so every client should connect with the same role (or the server should allow
// lo_compat_privileges).
#pragma once

#include <string>

#include "qzdb/Backend.h"

namespace qzdb {

// Connects to the server at `address` ("postgresql://..." or "postgres://..."), sets the
// session up for UTF-8 text. Returns a backend with one reference owned by
// the caller, or null with the reason in `error`.
IQZDBBackend* OpenPostgresBackend(const std::string& address, std::string& error);

}  // namespace qzdb
