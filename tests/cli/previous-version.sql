-- A database that the previous version of qzsettings made: 'one' uploaded as Settings\bob\editor.ini,
-- overwritten with 'two' (so 'one' is version 1), then marked as held by alpha by a sync.
PRAGMA foreign_keys=OFF;
BEGIN TRANSACTION;
CREATE TABLE UserSettings (ID INTEGER PRIMARY KEY AUTOINCREMENT, UserLogName TEXT, FilePathName TEXT, UpdateComputer TEXT DEFAULT '', Remark TEXT, ContentHash TEXT, StoredAt TEXT, StoredBy TEXT, DocContent BLOB);
INSERT INTO UserSettings VALUES(1,'bob','Settings\bob\editor.ini','alpha;','colours','3fc4ccfe745870e2c0d99f71f30ff0656c8dedd41cc1d7d3d376b0dbe685e2f3','2026-12-13T17:10:05Z','alpha',X'74776f');
CREATE TABLE UserSettingsHistory (ID INTEGER PRIMARY KEY AUTOINCREMENT, UserLogName TEXT, FilePathName TEXT, Version INTEGER NOT NULL, ContentHash TEXT, StoredAt TEXT, StoredBy TEXT, Remark TEXT, ReplacedAt TEXT, Content BLOB);
INSERT INTO UserSettingsHistory VALUES(1,'bob','Settings\bob\editor.ini',1,'7692c3ad3540bb803c020b3aee66cd8887123234ea0c6e7143c0add73ff431ed','2026-12-13T17:10:05Z','alpha','colours','2026-12-13T17:10:05Z',X'6f6e65');
CREATE TABLE UserSettingsOptions (Name TEXT PRIMARY KEY, Value TEXT);
INSERT INTO UserSettingsOptions VALUES('HistoryVersions','10');
DELETE FROM sqlite_sequence;
INSERT INTO sqlite_sequence VALUES('UserSettings',1);
INSERT INTO sqlite_sequence VALUES('UserSettingsHistory',1);
CREATE INDEX UserSettings_Owner ON UserSettings (UserLogName, FilePathName);
CREATE INDEX UserSettingsHistory_Owner ON UserSettingsHistory (UserLogName, FilePathName, Version);
CREATE TRIGGER UserSettings_ClearMarks AFTER UPDATE OF DocContent ON UserSettings WHEN NEW.UpdateComputer IS NOT '' BEGIN UPDATE UserSettings SET UpdateComputer = '' WHERE ID = NEW.ID; END;
CREATE TRIGGER UserSettings_ForgetStaleHash AFTER UPDATE OF DocContent ON UserSettings WHEN NEW.ContentHash IS OLD.ContentHash BEGIN UPDATE UserSettings SET ContentHash = NULL, StoredAt = NULL, StoredBy = NULL WHERE ID = NEW.ID; END;
CREATE TRIGGER UserSettings_OneRowPerFile BEFORE INSERT ON UserSettings WHEN EXISTS (SELECT 1 FROM UserSettings WHERE UserLogName = NEW.UserLogName AND FilePathName = NEW.FilePathName) BEGIN SELECT RAISE(ABORT, 'the user has a stored file of that name already'); END;
CREATE VIEW UserSettingsKeptVersions AS SELECT CASE WHEN Value <> '' AND Value NOT GLOB '*[^0-9]*' AND CAST(Value AS INTEGER) <= 1000 THEN CAST(Value AS INTEGER) ELSE 10 END AS Versions FROM (SELECT (SELECT Value FROM UserSettingsOptions WHERE Name = 'HistoryVersions') AS Value);
CREATE TRIGGER UserSettings_KeepReplaced BEFORE UPDATE OF DocContent ON UserSettings WHEN NEW.ContentHash IS NOT '#kept-while-the-content-is-written##############################' BEGIN INSERT INTO UserSettingsHistory (UserLogName, FilePathName, Version, ContentHash, StoredAt, StoredBy, Remark, ReplacedAt, Content) SELECT u.UserLogName, u.FilePathName, (SELECT COALESCE(MAX(h.Version), 0) + 1 FROM UserSettingsHistory h WHERE h.UserLogName = u.UserLogName AND h.FilePathName = u.FilePathName), u.ContentHash, u.StoredAt, u.StoredBy, u.Remark, strftime('%Y-%m-%dT%H:%M:%SZ', 'now'), u.DocContent FROM UserSettings u WHERE u.ID = OLD.ID AND u.DocContent IS NOT NULL; DELETE FROM UserSettingsHistory WHERE UserLogName = OLD.UserLogName AND FilePathName = OLD.FilePathName AND Version <= (SELECT MAX(Version) FROM UserSettingsHistory WHERE UserLogName = OLD.UserLogName AND FilePathName = OLD.FilePathName) - (SELECT Versions FROM UserSettingsKeptVersions); END;
CREATE TRIGGER UserSettings_KeepRemoved BEFORE DELETE ON UserSettings BEGIN INSERT INTO UserSettingsHistory (UserLogName, FilePathName, Version, ContentHash, StoredAt, StoredBy, Remark, ReplacedAt, Content) SELECT u.UserLogName, u.FilePathName, (SELECT COALESCE(MAX(h.Version), 0) + 1 FROM UserSettingsHistory h WHERE h.UserLogName = u.UserLogName AND h.FilePathName = u.FilePathName), u.ContentHash, u.StoredAt, u.StoredBy, u.Remark, strftime('%Y-%m-%dT%H:%M:%SZ', 'now'), u.DocContent FROM UserSettings u WHERE u.ID = OLD.ID AND u.DocContent IS NOT NULL; DELETE FROM UserSettingsHistory WHERE UserLogName = OLD.UserLogName AND FilePathName = OLD.FilePathName AND Version <= (SELECT MAX(Version) FROM UserSettingsHistory WHERE UserLogName = OLD.UserLogName AND FilePathName = OLD.FilePathName) - (SELECT Versions FROM UserSettingsKeptVersions); END;
COMMIT;
