// QZSaveFile: moves a file's bytes between a local file and a database column.
//
// Both operations take a query that designates exactly one row ("SELECT * FROM UserSettings
// WHERE ID='...'"), the full local path (GBK), the column name and the database name. The
// bytes move in chunks, so memory does not grow with the file's size.
#pragma once

#include <cstdint>
#include <string>

#include "QZUnknown.h"
#include "fw/CString.h"
#include "fw/Export.h"

// Marks what this library exports.
#define QZSAVEFILE_API QZ_VISIBLE

// The transfer object: one upload or download per call, on the current database connection.
// An object serves one thread at a time; different objects may transfer on different threads.
class QZSAVEFILE_API CQZSaveFileToDB {
public:
    // No transfer yet; GetLastError answers 0.
    CQZSaveFileToDB();
    // Declared as the client declares them but not defined: a transfer object is not copied,
    // and a program that copies one does not link.
    ///@{
    CQZSaveFileToDB(const CQZSaveFileToDB& other);
    CQZSaveFileToDB& operator=(const CQZSaveFileToDB& other);
    ///@}
    virtual ~CQZSaveFileToDB();

    // Stores the whole content of `localFile` in `column` of the designated row, replacing
    // what was there, with its SHA-256 in ContentHash and the time and this computer's name
    // in StoredAt and StoredBy of the same row, in one transaction. A file that reports size
    // 0 is read to its end all the same. Nonzero when stored; 0 when the file cannot be read, the row is not
    // exactly one row, the file is larger than the database can hold in one value, or the
    // database fails. A failure leaves the column as it was.
    int PushFileToDB(CString rowQuery, CString localFile, CString column, CString dbName);

    // Writes the content of `column` of the designated row to `localFile`, creating or
    // replacing it. The bytes go to a temporary file beside the target, which is renamed over
    // the target only once every byte is written: a failure never leaves a torn file and
    // never destroys the previous one. Returns the empty text on success, else a GBK text
    // saying what failed. The target's folder is not created. Refused, with the old file
    // kept: a row whose content was never stored (null), content that does not match the
    // hash stored beside it, and a target that QZIsProtectedFile names.
    CString PopFileFromDB(CString rowQuery, CString localFile, CString column, CString dbName);

    // Reports transfer progress (bytes done, bytes in all) to a callback, for long transfers.
    using Progress = void (*)(std::uint64_t done, std::uint64_t total, void* context);
    // Sets the callback, with the `context` it is given back, for every transfer of the
    // process that starts from now on (null: none); a transfer keeps the one in force when it
    // started. The callback runs on the transferring thread. Never fails.
    static void SetProgressCallback(Progress callback, void* context);

    // Why this object's last transfer failed, as an errno value: the local file's own error,
    // EFBIG for a file larger than the database can hold, EINVAL for arguments that are not
    // valid text or name another database, EPERM for a protected target, ENODATA for a row without
    // content, EBADMSG for content that fails its hash, EIO for a failure of the database or of the row
    // query. 0 after a transfer that succeeded.
    int GetLastError() const { return m_nLastError; }

    // Why the last call on this thread that failed failed, in UTF-8: what failed and the
    // system's or the database's reason ("cannot open /x/a.ini: Permission denied"). It is the
    // thread's one last failure, shared with the connection (qzos/LastFailure.h): a later
    // failure replaces it, a transfer that succeeds leaves it as it was (a caller that ran
    // several transfers can still tell why one failed), and each operation of the settings
    // manager clears it when it starts. Empty when nothing failed since.
    static std::string LastFailure();

private:
    // The client's transfer object holds one interface pointer and two 32-bit values.
    IQZUnknown* m_pTransfer;  // the current connection's backend while a transfer runs
    std::int32_t m_nChunkSize;
    std::int32_t m_nLastError;
};

// While an object of this class lives, the downloads (PopFileFromDB) of its thread put each
// file in place as soon as its last byte is written, without waiting for the disk: the file's
// writing to the disk is started, but neither the file nor its folder is flushed. For a caller
// that writes many files into a new folder that nobody uses before the caller has flushed all
// of it (fsync of every file and folder): the disk is waited for once at the end instead of
// twice for every file. Objects may
// nest; flushing resumes when the outermost one goes.
class QZSAVEFILE_API CQZDeferredFlush {
public:
    CQZDeferredFlush();
    ~CQZDeferredFlush();
    CQZDeferredFlush(const CQZDeferredFlush&) = delete;
    CQZDeferredFlush& operator=(const CQZDeferredFlush&) = delete;

private:
    bool m_outer;  // whether the thread deferred flushing before this object came
};

// An FTP transfer's settings as the client keeps them: server, account, remote folder,
// port and mode, and the last failure. This stand-in moves no files over FTP.
class QZSAVEFILE_API CQZSaveFileToFTP {
public:
    // The settings as given; no error yet.
    CQZSaveFileToFTP(CString host = "", CString user = "", CString password = "", CString remoteFolder = "",
                     std::int32_t port = 21, std::int32_t passive = 1);
    // Member by member; strings share their buffers until either side changes one.
    ///@{
    CQZSaveFileToFTP(const CQZSaveFileToFTP& other);
    CQZSaveFileToFTP& operator=(const CQZSaveFileToFTP& other);
    ///@}
    virtual ~CQZSaveFileToFTP();

    CString m_strHost;          // the server's name or address
    CString m_strUser;          // the account's user name
    CString m_strPassword;      // the account's password, as given
    CString m_strRemoteFolder;  // the folder on the server that transfers go to
    std::int32_t m_nPort;       // the server's TCP port, 21 by default
    std::int32_t m_nPassive;    // nonzero: passive mode
    CString m_strLastError;     // what the last transfer's failure was, empty when none
    std::int32_t m_nLastError;  // the last failure's code, 0 when none
};

// The FTP transfer that works through a session object of the client's transfer service.
class QZSAVEFILE_API CQZTWSaveFileToFTP : public CQZSaveFileToFTP {
public:
    // Takes a reference on `session` when it is not null.
    explicit CQZTWSaveFileToFTP(IQZUnknown* session = nullptr);
    // Copies share the session: a copy takes a reference on it. Assignment takes a
    // reference on the new session before it releases the old one, and leaves an equal
    // session alone.
    ///@{
    CQZTWSaveFileToFTP(const CQZTWSaveFileToFTP& other);
    CQZTWSaveFileToFTP& operator=(const CQZTWSaveFileToFTP& other);
    ///@}
    // Releases the session.
    ~CQZTWSaveFileToFTP() override;

    // The session, possibly null; still this object's reference (AddRef to keep it longer).
    IQZUnknown* GetSession() const { return m_pSession; }

    std::int32_t m_nTimeout;  // seconds

private:
    IQZUnknown* m_pSession;

public:
    std::int32_t m_nRetries;  // how many times a failed transfer is to be tried again
};

// True when a download must never write `localFile` (a full local path, GBK): it is a file
// of the database in use (the file itself or its journal, write-ahead log or shared-memory
// companion) or the running program. Downloads refuse such targets; uploads refuse file path
// names whose local copy would be one.
QZSAVEFILE_API bool QZIsProtectedFile(CString localFile);
