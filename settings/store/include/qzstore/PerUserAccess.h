// Per-user access: on a PostgreSQL server, each role sees and changes only the stored
// settings of the user named like itself, and the members of one administrators' role see
// and change every user's. The server enforces it with row-level security on the tables and
// with grants on the stored contents, so the statements that read and write settings stay as
// they are. On SQLite the boundary is the database file's permissions, and the mode is refused.
#pragma once

#include <string>

#include "fw/Export.h"
#include "qzdb/Backend.h"

// The administrators' role that `init --per-user-access` uses when none is named.
QZ_VISIBLE extern const char* const kDefaultAdminRole;

// Turns per-user access on for the settings tables of `backend`, run by a role that may
// change them (their owner or a superuser): creates `adminRole` when it is missing, enables
// row-level security with one policy for a role's own rows and one for the administrators,
// lets every role use the tables within those policies (the options only read, but by
// administrators), makes stored contents readable by the administrators (and by the row's
// user, when someone else stored it) and gives contents stored before to the role of their
// user, where that role exists. Safe to run again. True with what it did and did not do in
// `report` (lines for the user); false with the reason in `error`, having changed nothing.
QZ_VISIBLE bool QZTurnOnPerUserAccess(IQZDBBackend& backend, const std::string& adminRole, std::string& report,
                                      std::string& error);

// The role that this connection may work for alone: empty when it may work on every user's
// settings (the mode is off, the connection's role is an administrator, or the database is
// not on a server); else the connected role's name. False with the reason in `error`.
QZ_VISIBLE bool QZBoundRole(IQZDBBackend& backend, std::string& role, std::string& error);
