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
// gives its place, and the user settings folder is <application folder>Settings\<log name>.
#pragma once

#include "fw/CString.h"
#include "fw/Export.h"

class QZ_MODULE_API CQZUserSettingsManage {
public:
    CQZUserSettingsManage();
    virtual ~CQZUserSettingsManage();

    // 1 when no stored row of the user is missing on this computer and the user settings
    // folder exists; 0 otherwise, or when nobody is logged on or there is no connection.
    int SettingsIsLoaded(CString logName);

    // Full download: empties the user settings folder and writes every stored row of the user
    // to its local copy. 1 when every row was written; 0 when the question could not be put
    // or any row could not be written (the rows that could are written all the same). A log
    // name that is not one folder name ("", ".", "..", or holding "\" or "/") is refused with
    // 0 before anything is touched; a row whose file path name leads out of the application
    // folder is not written.
    int LoadSettings(CString logName);
    // Writes the stored row(s) of one file path name to the local copy. 1 when at least one
    // row matched and every matching row was written; 0 for a file path name that leads out
    // of the application folder.
    int LoadSettings(CString filePathName, CString logName);
    // As above, but to the named local file (a full path).
    int LoadSettings(CString filePathName, CString logName, CString localFile);

    // Records (flag nonzero) or clears (flag 0) this computer's mark on every stored row of
    // the user. 1 when every row carries the requested mark; 0 on failure, with a message box
    // when the rows could not be read or one could not be written. Marks that other computers
    // write at the same time are never lost.
    int SetLoadedFlag(int flag, CString logName);

    // Stores `localFile` under `filePathName` for the user, asking before it overwrites a
    // stored file. 1 when stored; 0 when refused (no local file, or a file path name that
    // leads out of the application folder), answered No, or failed (with a message box).
    int SetSettings(CString localFile, CString filePathName, CString remark, CString logName);

    // Deletes the stored row(s) of one file path name of the user; the log name must be given.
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
