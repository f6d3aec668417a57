#include "PostgresSchema.h"

#include <optional>
#include <string>
#include <vector>

#include "StoreTransaction.h"
#include "qzstore/HistoryVersions.h"

namespace {

static_assert(kMaxHistoryVersions == 1000 && kDefaultHistoryVersions == 10,
              "UserSettings_KeptVersions spells out the range and the default");

// The advisory lock that serialises creating the table: an arbitrary number that nothing
// else on the server uses.
const char* const kTakeCreationLock = "SELECT pg_advisory_xact_lock(5861120937224931)";

// Looks in the catalog table itself rather than through the server's name cache, which may
// not yet know of a table that another session committed while this one waited.
const char* const kTableExists =
    "EXISTS (SELECT 1 FROM pg_catalog.pg_class c JOIN pg_catalog.pg_namespace n ON n.oid = c.relnamespace"
    " WHERE c.relname = 'usersettings' AND n.nspname = ANY (pg_catalog.current_schemas(false)))";

// ID is given by the database; UpdateComputer is empty rather than null until a computer
// marks the row; DocContent holds the large object with the file's bytes, or null.
// ContentHash, StoredAt and StoredBy describe the content: its SHA-256 in hex, when and from
// which computer it was stored; null for content that an older program stored. Every
// statement may run again on a database that has it already, so that tables made by older
// programs are brought up to date in place.
const char* const kCreateStatements[] = {
    "CREATE TABLE IF NOT EXISTS UserSettings ("
    " ID bigint GENERATED ALWAYS AS IDENTITY PRIMARY KEY,"
    " UserLogName text,"
    " FilePathName text,"
    " UpdateComputer text NOT NULL DEFAULT '',"
    " Remark text,"
    " DocContent oid)",
    "ALTER TABLE UserSettings ADD COLUMN IF NOT EXISTS ContentHash text",
    "ALTER TABLE UserSettings ADD COLUMN IF NOT EXISTS StoredAt text",
    "ALTER TABLE UserSettings ADD COLUMN IF NOT EXISTS StoredBy text",
    "CREATE INDEX IF NOT EXISTS UserSettings_User_Path ON UserSettings (UserLogName, FilePathName)",
    // The content a row held before an overwrite or a removal; version numbers count up per
    // log name and file path name.
    "CREATE TABLE IF NOT EXISTS UserSettingsHistory ("
    " ID bigint GENERATED ALWAYS AS IDENTITY PRIMARY KEY,"
    " UserLogName text,"
    " FilePathName text,"
    " Version integer NOT NULL,"
    " ContentHash text,"
    " Content oid,"
    " StoredAt text,"
    " StoredBy text,"
    " Remark text,"
    " ReplacedAt text)",
    "CREATE INDEX IF NOT EXISTS UserSettingsHistory_Owner ON UserSettingsHistory (UserLogName, FilePathName, Version)",
    "CREATE TABLE IF NOT EXISTS UserSettingsOptions (Name text PRIMARY KEY, Value text)",
    "INSERT INTO UserSettingsOptions (Name, Value) VALUES ('HistoryVersions', '10') ON CONFLICT DO NOTHING",
    // How many versions of each file are kept: the option when it is a whole number from 0 to
    // 1000 (digits alone), else 10. Only digits reach the cast, and at most four of them.
    "CREATE OR REPLACE FUNCTION UserSettings_KeptVersions() RETURNS integer LANGUAGE plpgsql STABLE AS $$\n"
    "DECLARE\n"
    "  kept text;\n"
    "BEGIN\n"
    "  SELECT Value INTO kept FROM UserSettingsOptions WHERE Name = 'HistoryVersions';\n"
    "  IF kept ~ '^[0-9]+$' THEN\n"
    "    kept := ltrim(kept, '0');\n"
    "    IF length(kept) <= 4 THEN\n"
    "      IF ('0' || kept)::integer <= 1000 THEN RETURN ('0' || kept)::integer; END IF;\n"
    "    END IF;\n"
    "  END IF;\n"
    "  RETURN 10;\n"
    "END\n"
    "$$",
    // Before an overwrite stores new content, the old content becomes the next version of its
    // file (the large object moves, no byte is copied) and every computer's mark goes: the
    // new content reaches no computer yet. A writer that does not set a new hash (an older
    // program) leaves none, since the old one would call the new content damaged. A removal
    // keeps the content the same way. Versions beyond the number the options keep are let go.
    "CREATE OR REPLACE FUNCTION UserSettings_Keep() RETURNS trigger LANGUAGE plpgsql AS $$\n"
    "BEGIN\n"
    "  IF TG_OP = 'UPDATE' THEN\n"
    "    IF NEW.DocContent IS NOT DISTINCT FROM OLD.DocContent THEN RETURN NEW; END IF;\n"
    "    NEW.UpdateComputer := '';\n"
    "    IF NEW.ContentHash IS NOT DISTINCT FROM OLD.ContentHash THEN\n"
    "      NEW.ContentHash := NULL; NEW.StoredAt := NULL; NEW.StoredBy := NULL;\n"
    "    END IF;\n"
    "  END IF;\n"
    "  IF OLD.DocContent IS NOT NULL THEN\n"
    "    PERFORM pg_advisory_xact_lock(hashtext(COALESCE(OLD.UserLogName, '') || '/' || COALESCE(OLD.FilePathName, "
    "'')));\n"
    "    INSERT INTO UserSettingsHistory (UserLogName, FilePathName, Version, ContentHash, Content, StoredAt,"
    " StoredBy, Remark, ReplacedAt)\n"
    "      SELECT OLD.UserLogName, OLD.FilePathName, COALESCE(MAX(Version), 0) + 1, OLD.ContentHash, OLD.DocContent,"
    " OLD.StoredAt, OLD.StoredBy, OLD.Remark, to_char(now() AT TIME ZONE 'UTC', 'YYYY-MM-DD\"T\"HH24:MI:SS\"Z\"')\n"
    "      FROM UserSettingsHistory WHERE UserLogName = OLD.UserLogName AND FilePathName = OLD.FilePathName;\n"
    "    DELETE FROM UserSettingsHistory WHERE UserLogName = OLD.UserLogName AND FilePathName = OLD.FilePathName\n"
    "      AND Version <= (SELECT MAX(Version) FROM UserSettingsHistory"
    " WHERE UserLogName = OLD.UserLogName AND FilePathName = OLD.FilePathName)\n"
    "        - UserSettings_KeptVersions();\n"
    "  END IF;\n"
    "  IF TG_OP = 'DELETE' THEN RETURN OLD; END IF;\n"
    "  RETURN NEW;\n"
    "END\n"
    "$$",
    "CREATE OR REPLACE TRIGGER UserSettings_Keep BEFORE DELETE OR UPDATE OF DocContent ON UserSettings"
    " FOR EACH ROW EXECUTE FUNCTION UserSettings_Keep()",
    // A large object goes when nothing refers to it any more: not its row, not a version.
    // One that is gone already is skipped, so the row can still be removed.
    "CREATE OR REPLACE FUNCTION UserSettings_UnlinkUnused(unused oid) RETURNS void LANGUAGE plpgsql AS $$\n"
    "BEGIN\n"
    "  IF unused IS NULL THEN RETURN; END IF;\n"
    "  IF EXISTS (SELECT 1 FROM UserSettings WHERE DocContent = unused) THEN RETURN; END IF;\n"
    "  IF EXISTS (SELECT 1 FROM UserSettingsHistory WHERE Content = unused) THEN RETURN; END IF;\n"
    "  IF EXISTS (SELECT 1 FROM pg_largeobject_metadata WHERE oid = unused) THEN\n"
    "    PERFORM lo_unlink(unused);\n"
    "  END IF;\n"
    "END\n"
    "$$",
    "CREATE OR REPLACE FUNCTION UserSettings_DropContent() RETURNS trigger LANGUAGE plpgsql AS $$\n"
    "BEGIN\n"
    "  IF TG_OP = 'UPDATE' AND NEW.DocContent IS NOT DISTINCT FROM OLD.DocContent THEN RETURN NULL; END IF;\n"
    "  PERFORM UserSettings_UnlinkUnused(OLD.DocContent);\n"
    "  RETURN NULL;\n"
    "END\n"
    "$$",
    "CREATE OR REPLACE TRIGGER UserSettings_DropContent AFTER DELETE OR UPDATE OF DocContent ON UserSettings"
    " FOR EACH ROW EXECUTE FUNCTION UserSettings_DropContent()",
    "CREATE OR REPLACE FUNCTION UserSettingsHistory_DropContent() RETURNS trigger LANGUAGE plpgsql AS $$\n"
    "BEGIN\n"
    "  PERFORM UserSettings_UnlinkUnused(OLD.Content);\n"
    "  RETURN NULL;\n"
    "END\n"
    "$$",
    // One row per user and file: two uploads that both found no row insert one row, and the
    // second learns that it came late. The lock makes the second wait until the first has
    // committed, so that it sees the first's row. Rows that older programs doubled stay.
    "CREATE OR REPLACE FUNCTION UserSettings_OneRowPerFile() RETURNS trigger LANGUAGE plpgsql AS $$\n"
    "BEGIN\n"
    "  PERFORM pg_advisory_xact_lock(hashtext(COALESCE(NEW.UserLogName, '') || '/' || COALESCE(NEW.FilePathName, "
    "'')));\n"
    "  IF EXISTS (SELECT 1 FROM UserSettings WHERE UserLogName = NEW.UserLogName"
    " AND FilePathName = NEW.FilePathName) THEN\n"
    "    RAISE EXCEPTION 'the user has a stored file of that name already';\n"
    "  END IF;\n"
    "  RETURN NEW;\n"
    "END\n"
    "$$",
    "CREATE OR REPLACE TRIGGER UserSettings_OneRowPerFile BEFORE INSERT ON UserSettings"
    " FOR EACH ROW EXECUTE FUNCTION UserSettings_OneRowPerFile()",
    "CREATE OR REPLACE TRIGGER UserSettingsHistory_DropContent AFTER DELETE ON UserSettingsHistory"
    " FOR EACH ROW EXECUTE FUNCTION UserSettingsHistory_DropContent()",
};

// True when the database holds the tables, columns and triggers of this program already.
const char* const kUpToDate =
    "to_regclass('usersettingshistory') IS NOT NULL AND to_regclass('usersettingsoptions') IS NOT NULL"
    " AND EXISTS (SELECT 1 FROM pg_catalog.pg_attribute WHERE attrelid = to_regclass('usersettings')"
    " AND attname = 'storedby' AND NOT attisdropped)"
    " AND EXISTS (SELECT 1 FROM pg_catalog.pg_trigger WHERE tgrelid = to_regclass('usersettings')"
    " AND tgname = 'usersettings_onerowperfile')"
    " AND to_regprocedure('usersettings_keptversions()') IS NOT NULL";

// The answer of a query of one boolean.
bool isTrue(IQZDBBackend& backend, const char* query, bool& answer, std::string& error)
{
    std::vector<std::optional<std::string>> values;
    if (!backend.QueryColumn(query, values, error)) return false;
    answer = values.size() == 1 && values[0] == "t";
    return true;
}

// True when the table is there and up to date; one statement, since every command of every
// process asks before its first use of the tables.
bool isCurrent(IQZDBBackend& backend, bool& current, std::string& error)
{
    const std::string query = std::string("SELECT ") + kTableExists + " AND " + kUpToDate;
    return isTrue(backend, query.c_str(), current, error);
}

}  // namespace

bool PreparePostgresStore(IQZDBBackend& backend, std::string& error)
{
    bool current = false;
    if (!isCurrent(backend, current, error)) return false;
    if (current) return true;
    StoreTransaction transaction(backend);
    if (!transaction.Begin("BEGIN", error) || !backend.Execute(kTakeCreationLock, error)) return false;
    // Another process may have brought the tables up to date while this one waited.
    if (!isCurrent(backend, current, error)) return false;
    if (!current) {
        for (const char* statement : kCreateStatements)
            if (!backend.Execute(statement, error)) return false;
    }
    return transaction.Commit(error);
}
