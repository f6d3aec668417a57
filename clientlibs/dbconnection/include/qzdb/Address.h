// Database addresses as they may be shown: never with the password that a PostgreSQL
// address, or any other "scheme://" address, can hold ("postgresql://user:secret@host/db" or
// "...?password=secret").
#pragma once

#include <string>

#include "fw/Export.h"

// The scheme of an address written as "scheme://...", such as "postgresql"; empty for an
// address without one (a SQLite file's path, or "sqlite:PATH").
QZ_VISIBLE std::string AddressScheme(const std::string& address);

// `address` with its password, if any, replaced by "***". Other addresses come back as given.
QZ_VISIBLE std::string AddressForDisplay(const std::string& address);

// `text` (a message about `address`) with every occurrence of the address's password, as
// written in the address and percent-decoded, replaced by "***", so that a message that
// quotes the address or a part of it shows no password.
QZ_VISIBLE std::string WithoutPassword(std::string text, const std::string& address);
