// QZDBConnection: the client's database connection.
//
// The host opens one current connection from a database address: a SQLite file path or
// "sqlite:PATH" (the embedded default), or "postgresql://...". The address comes from
// OpenCurDBConnect or, when the host has opened none, from the environment variable QZ_DB
// on first use. The database name "PDM" that every call takes names that connection; a
// call with another name fails without reaching the database, as does a statement that is
// not valid GBK.
//
// Statements and values are GBK text; the connection converts them to and from UTF-8 for
// the database. When QZ_TRACE_SQL names a file, every call is appended to it as one line:
// the operation's name, a tab, and the statement in UTF-8.
#pragma once

#include <cstdint>
#include <string>

#include "QZUnknown.h"
#include "fw/CString.h"
#include "fw/CStringArray.h"
#include "fw/Export.h"

// Marks what this library exports.
#define QZDB_API QZ_VISIBLE

class IQZDBBackend;

class QZDB_API CQZDBConnect {
public:
    // A connection with no backend: every statement fails.
    CQZDBConnect();
    // A connection over `backend`; takes a reference on it.
    explicit CQZDBConnect(IQZDBBackend* backend);
    // Copies share the backend (each takes a reference on every interface it holds).
    ///@{
    CQZDBConnect(const CQZDBConnect& other);
    CQZDBConnect& operator=(const CQZDBConnect& other);
    ///@}
    virtual ~CQZDBConnect();

    // The connection in use, or null when there is none (nothing opened and QZ_DB unset, or
    // QZ_DB names a database that cannot be opened). The library owns it, and the pointer
    // stays valid for the life of the process: when the host opens, sets or closes the
    // current connection meanwhile, the object it points to lets go of its database, and
    // every statement through it fails from then on. A file transfer that has started holds
    // its database until it ends.
    static CQZDBConnect* GetCurDBConnect();

    // Host side: opens `address` (UTF-8) as the current connection, replacing any other
    // (pointers to the replaced one stay valid; see GetCurDBConnect).
    // On failure returns false, says why in `error` (UTF-8) and leaves no current connection.
    static bool OpenCurDBConnect(const char* address, std::string& error);
    // Host side: makes a copy of `connection` the current one (tests use it to put a
    // recording backend in place).
    static void SetCurDBConnect(const CQZDBConnect& connection);
    // Host side: closes the current connection; GetCurDBConnect then returns null until
    // another is opened (QZ_DB is not consulted again).
    static void CloseCurDBConnect();

    // Why the last call on this thread that failed failed (UTF-8): the database's message, or
    // the reason the statement never reached it. It is the thread's one last failure, shared
    // with the file transfers (qzos/LastFailure.h): a later failure replaces it, a call that
    // succeeds leaves it as it was (a count that checks what a refused write left must not
    // hide why the write was refused), and each operation of the settings manager clears it
    // when it starts. Empty when nothing failed since.
    static std::string LastError();

    // Runs an INSERT, UPDATE or DELETE. Nonzero when it ran, 0 when it failed.
    int ExecuteSQLStatement(CString statement, CString dbName);
    // Runs a query of one column and replaces `values` with that column of every result row,
    // as text, in the order the database returns them (a null value gives an empty text).
    // Returns the number of rows, or -1 when the query failed (then `values` is empty).
    int GetRecordInfo(CString query, CStringArray& values, CString dbName);
    // The first column of the first result row as text; empty when there is no row, the
    // value is null, or the query failed.
    CString GetSelectItemData(CString query, CString dbName);
    // The integer in the first column of the first result row; -1 when the query failed or
    // gave no integer there.
    long GetRecordCount(CString query, CString dbName);

    // The size in bytes of `column` of the one row that `rowQuery` designates (the same
    // designating query the transfer library takes), without reading it; -1 on failure.
    // For administrative listings; the module does not use it.
    long long GetColumnSize(CString rowQuery, CString column, CString dbName);

    // The backend, for the transfer library. No reference is added.
    IQZDBBackend* Backend() const { return m_pBackend; }

private:
    // The client's connection object holds eight interface pointers and eight 32-bit values;
    // this one uses the first pointer for its backend and keeps the rest of the layout.
    IQZDBBackend* m_pBackend;
    IQZUnknown* m_pReserved[7];
    std::int32_t m_nValues[8];
};
