/*
 * Checks the kind of database and the administrators' role name, then hands the work to the
 * PostgreSQL functions; other kinds are refused with a reason, or, for the bound role, answered
 * with an empty role.
 */
#include "qzstore/PerUserAccess.h"

#include <cctype>

#include "PostgresAccess.h"

const char* const kDefaultAdminRole = "qz_admin";

namespace {

// A name that goes into the policies and grants as it is: letters, digits and underscores,
// not starting with a digit, at most the server's 63 bytes.
bool IsPlainRoleName(const std::string& name)
{
    // The name is put into statements unquoted and unescaped, so only this character set and the
    // server's 63-byte limit are let through.
    if (name.empty() || name.size() > 63 || std::isdigit(static_cast<unsigned char>(name[0]))) return false;
    for (char ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch)) && ch != '_') return false;
    return true;
}

}  // namespace

bool QZTurnOnPerUserAccess(IQZDBBackend& backend, const std::string& adminRole, std::string& report, std::string& error)
{
    switch (backend.Kind()) {
        case IQZDBBackend::Dialect::Postgres:
            break;
        case IQZDBBackend::Dialect::Sqlite:
            error =
                "per-user access needs a PostgreSQL server: in a SQLite file the boundary is the file's "
                "permissions (whoever may read the file reads every user's settings)";
            return false;
        case IQZDBBackend::Dialect::Other:
            error = "per-user access needs a PostgreSQL server";
            return false;
    }
    // The kind is checked first, so on SQLite the reason given is the backend, whatever the role
    // name.
    if (!IsPlainRoleName(adminRole)) {
        error = "the administrators' role '" + adminRole +
                "' is no plain name: use letters, digits and underscores (at most 63, not starting with a digit)";
        return false;
    }
    return TurnOnPostgresAccess(backend, adminRole, report, error);
}

bool QZBoundRole(IQZDBBackend& backend, std::string& role, std::string& error)
{
    // Cleared first, so that every kind other than PostgreSQL returns true with an empty role.
    role.clear();
    if (backend.Kind() != IQZDBBackend::Dialect::Postgres) return true;
    return PostgresBoundRole(backend, role, error);
}
