#include "PostgresAccess.h"

#include <optional>
#include <vector>

#include "StoreTransaction.h"

namespace {

// Where "{admin}" stands in a statement, the administrators' role is put, as a quoted name
// or, in '{admin}', as text; the caller lets only letters, digits and underscores through.
const char* const kAdmin = "{admin}";

// Takes the same lock as the creation of the tables, so that the mode and an upgrade of the
// tables never interleave.
const char* const kTakeLock = "SELECT pg_advisory_xact_lock(5861120937224931)";

const char* const kTurnOnStatements[] = {
    // A role that holds no login itself: administrators are its members.
    "DO $$ BEGIN\n"
    "  IF NOT EXISTS (SELECT 1 FROM pg_catalog.pg_roles WHERE rolname = '{admin}') THEN\n"
    "    CREATE ROLE \"{admin}\" NOLOGIN;\n"
    "  END IF;\n"
    "END $$",
    // The mark that the tool reads, with the administrators' role that the content trigger
    // shares new contents with.
    "INSERT INTO UserSettingsOptions (Name, Value) VALUES ('PerUserAccess', '{admin}')"
    " ON CONFLICT (Name) DO UPDATE SET Value = excluded.Value",
    // Not forced on the owner: the owner may drop the policies at will, so binding it would
    // protect nothing, and the triggers that remove unused contents run with its rights and
    // must see every row that still refers to a content.
    "ALTER TABLE UserSettings ENABLE ROW LEVEL SECURITY",
    "ALTER TABLE UserSettingsHistory ENABLE ROW LEVEL SECURITY",
    "DROP POLICY IF EXISTS UserSettings_OwnRows ON UserSettings",
    "CREATE POLICY UserSettings_OwnRows ON UserSettings USING (UserLogName = current_user)"
    " WITH CHECK (UserLogName = current_user)",
    "DROP POLICY IF EXISTS UserSettings_AdminRows ON UserSettings",
    "CREATE POLICY UserSettings_AdminRows ON UserSettings TO \"{admin}\" USING (true) WITH CHECK (true)",
    "DROP POLICY IF EXISTS UserSettingsHistory_OwnRows ON UserSettingsHistory",
    "CREATE POLICY UserSettingsHistory_OwnRows ON UserSettingsHistory USING (UserLogName = current_user)"
    " WITH CHECK (UserLogName = current_user)",
    "DROP POLICY IF EXISTS UserSettingsHistory_AdminRows ON UserSettingsHistory",
    "CREATE POLICY UserSettingsHistory_AdminRows ON UserSettingsHistory TO \"{admin}\" USING (true) WITH CHECK (true)",
    // Every role may use the tables; the policies decide which rows. The options are read by
    // all and changed by administrators.
    "GRANT SELECT, INSERT, UPDATE, DELETE ON UserSettings, UserSettingsHistory TO PUBLIC",
    "GRANT SELECT ON UserSettingsOptions TO PUBLIC",
    "REVOKE INSERT, UPDATE, DELETE ON UserSettingsOptions FROM PUBLIC",
    "GRANT INSERT, UPDATE, DELETE ON UserSettingsOptions TO \"{admin}\"",
    // A content is created by the role that stores it, which owns it and alone may read it.
    // Right after it is stored, that role shares it with the administrators, and with the
    // row's user when someone else (an administrator) stored it.
    "CREATE OR REPLACE FUNCTION UserSettings_ShareContent() RETURNS trigger LANGUAGE plpgsql AS $$\n"
    "DECLARE\n"
    "  admin text;\n"
    "BEGIN\n"
    "  IF NEW.DocContent IS NULL THEN RETURN NULL; END IF;\n"
    "  IF TG_OP = 'UPDATE' AND NEW.DocContent IS NOT DISTINCT FROM OLD.DocContent THEN RETURN NULL; END IF;\n"
    "  IF NOT EXISTS (SELECT 1 FROM pg_largeobject_metadata WHERE oid = NEW.DocContent"
    " AND pg_has_role(lomowner, 'USAGE')) THEN RETURN NULL; END IF;\n"
    "  SELECT Value INTO admin FROM UserSettingsOptions WHERE Name = 'PerUserAccess';\n"
    "  IF EXISTS (SELECT 1 FROM pg_roles WHERE rolname = admin) THEN\n"
    "    EXECUTE format('GRANT SELECT, UPDATE ON LARGE OBJECT %s TO %I', NEW.DocContent, admin);\n"
    "  END IF;\n"
    "  IF NEW.UserLogName <> current_user AND EXISTS (SELECT 1 FROM pg_roles WHERE rolname = NEW.UserLogName) THEN\n"
    "    EXECUTE format('GRANT SELECT, UPDATE ON LARGE OBJECT %s TO %I', NEW.DocContent, NEW.UserLogName);\n"
    "  END IF;\n"
    "  RETURN NULL;\n"
    "END\n"
    "$$",
    "CREATE OR REPLACE TRIGGER UserSettings_ShareContent AFTER INSERT OR UPDATE OF DocContent ON UserSettings"
    " FOR EACH ROW EXECUTE FUNCTION UserSettings_ShareContent()",
    // Removing an unused content needs its owner's rights, which a user lacks for what an
    // administrator stored and an administrator lacks for a user's: the triggers that remove
    // contents run as the tables' owner. A trigger function cannot be called on its own, so
    // only rows that the policies let the role remove or replace reach them. The function
    // they call may be called by no one else. Each looks names up only in the tables' own
    // schema and the catalog.
    "DO $$\n"
    "DECLARE\n"
    "  home text := (SELECT n.nspname FROM pg_catalog.pg_class c JOIN pg_catalog.pg_namespace n"
    " ON n.oid = c.relnamespace WHERE c.oid = 'usersettings'::regclass);\n"
    "  path text := format('pg_catalog, %I, pg_temp', home);\n"
    "BEGIN\n"
    "  EXECUTE 'ALTER FUNCTION UserSettings_DropContent() SECURITY DEFINER SET search_path = ' || path;\n"
    "  EXECUTE 'ALTER FUNCTION UserSettingsHistory_DropContent() SECURITY DEFINER SET search_path = ' || path;\n"
    "  EXECUTE 'ALTER FUNCTION UserSettings_UnlinkUnused(oid) SET search_path = ' || path;\n"
    "  EXECUTE 'ALTER FUNCTION UserSettings_ShareContent() SET search_path = ' || path;\n"
    "END $$",
    "REVOKE EXECUTE ON FUNCTION UserSettings_UnlinkUnused(oid) FROM PUBLIC",
    // Contents stored before: each goes to the role of its row's user when that role exists,
    // and the administrators may read every one.
    "DO $$\n"
    "DECLARE\n"
    "  stored record;\n"
    "BEGIN\n"
    "  FOR stored IN SELECT DocContent AS content, UserLogName AS name FROM UserSettings\n"
    "      UNION SELECT Content, UserLogName FROM UserSettingsHistory LOOP\n"
    "    CONTINUE WHEN NOT EXISTS (SELECT 1 FROM pg_largeobject_metadata WHERE oid = stored.content);\n"
    "    IF EXISTS (SELECT 1 FROM pg_roles WHERE rolname = stored.name) THEN\n"
    "      EXECUTE format('ALTER LARGE OBJECT %s OWNER TO %I', stored.content, stored.name);\n"
    "    END IF;\n"
    "    EXECUTE format('GRANT SELECT, UPDATE ON LARGE OBJECT %s TO %I', stored.content, '{admin}');\n"
    "  END LOOP;\n"
    "END $$",
};

// How many stored contents belong to the role of their row's user.
const char* const kContentsOfRoles =
    "SELECT count(*) FROM (SELECT DocContent AS content, UserLogName AS name FROM UserSettings"
    " UNION SELECT Content, UserLogName FROM UserSettingsHistory) AS stored"
    " JOIN pg_catalog.pg_largeobject_metadata m ON m.oid = stored.content"
    " JOIN pg_catalog.pg_roles r ON r.oid = m.lomowner AND r.rolname = stored.name";

// The users with stored settings whom no role of the server names yet.
const char* const kUsersWithoutRole =
    "SELECT string_agg(name, ', ' ORDER BY name) FROM (SELECT UserLogName AS name FROM UserSettings"
    " UNION SELECT UserLogName FROM UserSettingsHistory) AS stored"
    " WHERE NOT EXISTS (SELECT 1 FROM pg_catalog.pg_roles WHERE rolname = stored.name)";

// 't' when row-level security is on for UserSettings: without it the options are not asked,
// so that a database without the mode is used exactly as before.
const char* const kRowSecurityOn =
    "SELECT relrowsecurity FROM pg_catalog.pg_class WHERE oid = pg_catalog.to_regclass('usersettings')";

// The connected role's name when the mode is on and it is no member of the administrators'
// role; no row when the mode is off, an empty text for an administrator.
const char* const kBoundRole =
    "SELECT CASE WHEN EXISTS (SELECT 1 FROM pg_catalog.pg_roles r WHERE r.rolname = o.Value"
    " AND pg_catalog.pg_has_role(current_user, r.oid, 'MEMBER')) THEN '' ELSE current_user::text END"
    " FROM UserSettingsOptions o WHERE o.Name = 'PerUserAccess'";

// `statement` with the administrators' role in place of each "{admin}".
std::string WithAdmin(std::string statement, const std::string& adminRole)
{
    const std::string marker = kAdmin;
    for (std::size_t at = statement.find(marker); at != std::string::npos; at = statement.find(marker, at))
        statement.replace(at, marker.size(), adminRole);
    return statement;
}

// The one value of `query`, or the empty text for a null value or no row.
bool QueryText(IQZDBBackend& backend, const char* query, std::string& text, std::string& error)
{
    std::vector<std::optional<std::string>> values;
    if (!backend.QueryColumn(query, values, error)) return false;
    text = values.empty() ? "" : values[0].value_or("");
    return true;
}

// What the mode now does, and which users' contents wait for their roles.
bool Describe(IQZDBBackend& backend, const std::string& adminRole, std::string& report, std::string& error)
{
    std::string given;
    std::string waiting;
    if (!QueryText(backend, kContentsOfRoles, given, error) || !QueryText(backend, kUsersWithoutRole, waiting, error))
        return false;
    report =
        "per-user access is on: each role sees and changes only the settings of the user named like it,\n"
        "members of " +
        adminRole + " see and change every user's\n" + given +
        " stored contents belong to their users' roles and are readable by " + adminRole + "\n";
    if (!waiting.empty())
        report += "no role yet for: " + waiting + " (their contents stay with their present owner, readable by " +
                  adminRole + "; run init --per-user-access again once the roles exist)\n";
    return true;
}

}  // namespace

bool TurnOnPostgresAccess(IQZDBBackend& backend, const std::string& adminRole, std::string& report, std::string& error)
{
    StoreTransaction transaction(backend);
    if (!transaction.Begin("BEGIN", error) || !backend.Execute(kTakeLock, error)) return false;
    for (const char* statement : kTurnOnStatements)
        if (!backend.Execute(WithAdmin(statement, adminRole), error)) return false;
    return Describe(backend, adminRole, report, error) && transaction.Commit(error);
}

bool PostgresBoundRole(IQZDBBackend& backend, std::string& role, std::string& error)
{
    std::string on;
    role.clear();
    if (!QueryText(backend, kRowSecurityOn, on, error)) return false;
    return on != "t" || QueryText(backend, kBoundRole, role, error);
}
