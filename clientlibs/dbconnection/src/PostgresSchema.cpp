#include "PostgresSchema.h"

#include "PostgresTransaction.h"

namespace {

// The advisory lock that serialises creating the table: an arbitrary number that nothing
// else on the server uses.
const char* const kTakeCreationLock = "SELECT pg_advisory_xact_lock(5861120937224931)";

// Looks in the catalog table itself rather than through the server's name cache, which may
// not yet know of a table that another session committed while this one waited.
const char* const kTableExists =
    "SELECT EXISTS (SELECT 1 FROM pg_catalog.pg_class c JOIN pg_catalog.pg_namespace n ON n.oid = c.relnamespace"
    " WHERE c.relname = 'usersettings' AND n.nspname = ANY (pg_catalog.current_schemas(false)))";

// ID is given by the database; UpdateComputer is empty rather than null until a computer
// marks the row; DocContent holds the large object with the file's bytes, or null.
const char* const kCreateStatements[] = {
    "CREATE TABLE IF NOT EXISTS UserSettings ("
    " ID bigint GENERATED ALWAYS AS IDENTITY PRIMARY KEY,"
    " UserLogName text,"
    " FilePathName text,"
    " UpdateComputer text NOT NULL DEFAULT '',"
    " Remark text,"
    " DocContent oid)",
    "CREATE INDEX IF NOT EXISTS UserSettings_User_Path ON UserSettings (UserLogName, FilePathName)",
    // A row's large object goes when the row goes or when its DocContent is replaced, in the
    // same transaction. One that is gone already is skipped, so the row can still be removed.
    "CREATE OR REPLACE FUNCTION UserSettings_DropContent() RETURNS trigger LANGUAGE plpgsql AS $$\n"
    "BEGIN\n"
    "  IF OLD.DocContent IS NULL THEN RETURN NULL; END IF;\n"
    "  IF TG_OP = 'UPDATE' THEN\n"
    "    IF NEW.DocContent IS NOT DISTINCT FROM OLD.DocContent THEN RETURN NULL; END IF;\n"
    "  END IF;\n"
    "  IF EXISTS (SELECT 1 FROM pg_largeobject_metadata WHERE oid = OLD.DocContent) THEN\n"
    "    PERFORM lo_unlink(OLD.DocContent);\n"
    "  END IF;\n"
    "  RETURN NULL;\n"
    "END\n"
    "$$",
    "CREATE TRIGGER UserSettings_DropContent AFTER DELETE OR UPDATE OF DocContent ON UserSettings"
    " FOR EACH ROW EXECUTE FUNCTION UserSettings_DropContent()",
};

bool tableExists(PostgresSession& session, bool& exists, std::string& error)
{
    PostgresResult result;
    if (!session.Run(kTableExists, result, error)) return false;
    exists = result.Value(0, 0) == "t";
    return true;
}

}  // namespace

bool EnsurePostgresSchema(PostgresSession& session, std::string& error)
{
    bool exists = false;
    if (!tableExists(session, exists, error)) return false;
    if (exists) return true;
    PostgresTransaction transaction(session);
    if (!transaction.Begin("BEGIN", error) || !session.Run(kTakeCreationLock, error)) return false;
    // Another process may have created the table while this one waited for the lock.
    if (!tableExists(session, exists, error)) return false;
    if (!exists) {
        for (const char* statement : kCreateStatements)
            if (!session.Run(statement, error)) return false;
    }
    return transaction.Commit(error);
}
