// CQZUserSettingsManage: keeps each user's personal configuration files in the PDM database,
// so that a user finds the same settings on every computer.
//
// The class carries no data: create as many objects as you like, anywhere. Every operation
// runs to completion within the call, on the caller's thread, and returns 1 for success or
// yes and 0 for failure or no. Text parameters are GBK. An empty log name stands for the
// user logged on to the client, except in the two removal operations, where it is a failure.
// A value that is not valid GBK is refused (result 0, nothing sent); apostrophes in values
// are stored and matched as themselves.
//
// Stored rows live in the table UserSettings; local copies live below the application
// folder: a row's file path name (backslash-separated, relative to the application folder)
// gives its place, and the user settings folder is `<application folder>Settings\<log name>`.
#pragma once

#include "fw/CString.h"
#include "fw/Export.h"

class QZ_MODULE_API CQZUserSettingsManage {
public:
    CQZUserSettingsManage();
    virtual ~CQZUserSettingsManage();

    // 1 when no stored row of the user is missing on this computer and the user settings
    // folder exists; 0 otherwise, or when nobody is logged on or there is no connection. An
    // overwrite clears every computer's mark, so a stored file that changed counts as missing.
    int SettingsIsLoaded(CString logName);

    // Full download: writes every stored row of the user to its local copy. The rows inside
    // the user settings folder go to a new folder beside it, which takes the old folder's
    // place only when every row is written; the old folder is then deleted. 1 when every row
    // was written; 0 when nobody is logged on, there is no connection, the rows cannot be
    // read, or a row could not be written (the user settings folder then stays exactly as it
    // was). A log name that is not one folder name ("", ".", "..", or holding "\" or "/") is
    // refused with 0 before anything is touched. A row whose file path name cannot be written
    // on this computer (it leads out of the application folder, or has a part no file system
    // takes) is skipped, so that it cannot make every later download fail.
    int LoadSettings(CString logName);
    // Writes the stored row(s) of one file path name ("/" or "\" between its parts) to the
    // local copy. 1 when at least one row matched and every matching row was written; 0 for a
    // file path name that leads out of the application folder. A row whose content was never
    // stored, or whose bytes do not match the hash stored with them, is not written.
    int LoadSettings(CString filePathName, CString logName);
    // As above, but to the named local file (a full path).
    int LoadSettings(CString filePathName, CString logName, CString localFile);

    // Records (flag nonzero) or clears (flag 0) this computer's mark on every stored row of
    // the user. 1 when every row carries the requested mark; 0 on failure, with a message box
    // when the rows could not be read or one could not be written. Marks that other computers
    // write at the same time are never lost. A row whose local copy this computer holds is
    // marked only while the stored content is that copy's: a row replaced after the download
    // is not marked, and the result is 0 (download again, then mark).
    int SetLoadedFlag(int flag, CString logName);

    // Stores `localFile` under `filePathName` for the user, asking before it overwrites a
    // stored file. The name is stored with "\" between its parts, whichever separator the
    // caller used. 1 when stored; 0 when refused (no local file; a name that cannot be written
    // on every computer: empty, ending in a separator, with an empty, "." or ".." part or a
    // part over 255 bytes, naming the settings folder or a user settings folder itself; or one
    // whose local copy is the database in use or the program), answered No, or failed (with a
    // message box; a row this call inserted is taken back). An overwrite keeps the replaced
    // content as a version and clears every computer's mark.
    int SetSettings(CString localFile, CString filePathName, CString remark, CString logName);

    // Deletes the stored row(s) of one file path name of the user; the log name must be given.
    // The removed content is kept as a version.
    int RemoveSettings(CString filePathName, CString logName);
    // Deletes every stored row of the user; the log name must be given.
    int RemoveAllSettings(CString logName);

private:
    // Deletes a file, or a folder with everything in it, from the local disk. readOnly
    // nonzero clears read-only attributes first. A link is removed itself, never followed.
    // Nonzero when the path is gone; 0 when an entry could not be deleted or its path would
    // not fit in MAX_PATH, leaving that entry and the folders above it.
    int DelDirTree(char* path, int readOnly);
};
