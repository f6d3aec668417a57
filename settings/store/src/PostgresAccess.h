// Per-user access on a PostgreSQL server: the policies, grants and triggers that bound each
// role to its own settings (qzstore/PerUserAccess.h).
#pragma once

#include <string>

#include "qzdb/Backend.h"

// Turns the mode on in one transaction; see QZTurnOnPerUserAccess. `adminRole` must be a
// plain name (letters, digits, underscores). False with the server's reason in `error`.
bool TurnOnPostgresAccess(IQZDBBackend& backend, const std::string& adminRole, std::string& report, std::string& error);

// The connected role's name when the mode is on and the role is no administrator, else
// empty. False with the server's reason in `error`.
bool PostgresBoundRole(IQZDBBackend& backend, std::string& role, std::string& error);
