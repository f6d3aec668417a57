// PgProbe: looks into a test database directly through libpq, beside the backend under test,
// to see what the server really holds.
#pragma once

#include <string>

// The first value of the first row of `query` on the database at `address`, read with the
// given client encoding ("" for a null value or no row). Throws std::runtime_error when the
// query fails.
std::string PgScalar(const std::string& address, const std::string& query, const char* clientEncoding = "UTF8");

// The number of large objects in the database at `address`.
long PgLargeObjectCount(const std::string& address);
