#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <mutex>
#include <string>

#include "DeferredFlush.h"
#include "ProtectedFiles.h"
#include "QZDBConnection.h"
#include "QZSaveFile.h"
#include "QZUserManage.h"
#include "ReplacementFile.h"
#include "Spool.h"
#include "TransferFailure.h"
#include "fw/FileApi.h"
#include "fw/Gbk.h"
#include "qzcore/Names.h"
#include "qzdb/Backend.h"
#include "qzdb/Ref.h"
#include "qzdb/Trace.h"
#include "qzos/FileSystem.h"
#include "qzos/Sha256.h"
#include "qzos/UniqueFd.h"

namespace {

// The largest piece read from a local file at once.
constexpr std::int32_t kChunkSize = 1 << 20;

using qzcore::kDigestColumn;
using qzcore::kStoredAtColumn;
using qzcore::kStoredByColumn;

struct ProgressReport {
    std::mutex mutex;
    CQZSaveFileToDB::Progress callback = nullptr;
    void* context = nullptr;
};

ProgressReport& progressReport()
{
    static ProgressReport report;
    return report;
}

// The callback in force when a transfer starts; it serves that whole transfer.
struct ProgressSink {
    CQZSaveFileToDB::Progress callback = nullptr;
    void* context = nullptr;

    ProgressSink()
    {
        ProgressReport& report = progressReport();
        std::lock_guard<std::mutex> lock(report.mutex);
        callback = report.callback;
        context = report.context;
    }
    void operator()(std::uint64_t done, std::uint64_t total) const
    {
        if (callback) callback(done, total, context);
    }
};

// Keeps a reference on the transfer's backend in the object's interface slot for the
// length of one call.
class SlotHold {
public:
    SlotHold(IQZUnknown*& slot, IQZUnknown* backend) : m_slot(slot) { QzAssignRef(m_slot, backend); }
    ~SlotHold() { QzAssignRef(m_slot, nullptr); }
    SlotHold(const SlotHold&) = delete;
    SlotHold& operator=(const SlotHold&) = delete;

private:
    IQZUnknown*& m_slot;
};

// What a transfer works with: the backend, and its arguments in UTF-8 and POSIX form.
struct Request {
    QZRef<IQZDBBackend> backend;  // held for the whole transfer, whatever the host does meanwhile
    std::string rowQuery;
    std::string column;
    std::string localPath;
};

// Checks a transfer's arguments and finds its backend. False with the reason and an errno
// value when the transfer cannot start.
bool prepareRequest(const CString& rowQuery, const CString& localFile, const CString& column, const CString& dbName,
                    Request& request, std::string& error, int& code)
{
    code = EINVAL;
    if (dbName != qzcore::kDatabaseName) {
        error = "unknown database name (only \"PDM\" is known)";
        return false;
    }
    if (!GbkToUtf8(std::string_view(rowQuery.c_str(), rowQuery.GetLength()), request.rowQuery) ||
        !GbkToUtf8(std::string_view(column.c_str(), column.GetLength()), request.column) ||
        !WinPathToPosix(localFile, request.localPath) || request.localPath.empty()) {
        error = "the row query, the local path or the column is not valid GBK text";
        return false;
    }
    // Read in UTF-8, where a final backslash byte is always a separator (in GBK it may be the
    // second byte of a character).
    std::string localUtf8;
    GbkToUtf8(std::string_view(localFile.c_str(), localFile.GetLength()), localUtf8);
    if (!localUtf8.empty() && (localUtf8.back() == '\\' || localUtf8.back() == '/')) {
        code = EISDIR;
        error = "the local path names a folder, not a file";
        return false;
    }
    CQZDBConnect* connection = CQZDBConnect::GetCurDBConnect();
    request.backend = QZRef<IQZDBBackend>::Share(connection ? connection->Backend() : nullptr);
    if (!request.backend) {
        code = EIO;
        error = "no database is open";
        return false;
    }
    return true;
}

// Records the failure `what` of a system call on `path`: the errno it set, taken at once,
// and the reason built from it. Always false.
bool systemFailure(const char* what, const std::string& path, std::string& error, int& code)
{
    code = errno;
    error = std::string(what) + " " + path + ": " + std::strerror(code);
    return false;
}

// Opens the local file to upload and gives its size. False with the reason and its errno
// value in `code`.
bool openUpload(const std::string& path, qzos::UniqueFd& fd, std::uint64_t& size, std::string& error, int& code)
{
    // Opened without blocking, so a named pipe with no writer cannot hang the upload before
    // it is refused as not a regular file.
    fd = qzos::UniqueFd(qzos::Fs().Open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    struct stat info;
    if (!fd.valid() || qzos::Fs().StatFd(fd.get(), &info) != 0) return systemFailure("cannot open", path, error, code);
    if (!S_ISREG(info.st_mode)) {
        code = EISDIR;
        error = path + " is not a regular file";
        return false;
    }
    if (qzos::Fs().Control(fd.get(), F_SETFL, qzos::Fs().Control(fd.get(), F_GETFL) & ~O_NONBLOCK) != 0)
        return systemFailure("cannot read", path, error, code);
    size = static_cast<std::uint64_t>(info.st_size);
    return true;
}

// Reads the next piece of an upload; -1 on a read error or when the file turns out longer
// than it was when the upload began (a file changing under the upload is not stored).
long readPiece(int fd, char* buffer, std::size_t capacity, std::uint64_t& done, std::uint64_t size, int& code)
{
    ssize_t got;
    do {
        got = qzos::Fs().Read(fd, buffer, capacity);
    } while (got < 0 && errno == EINTR);
    if (got < 0) {
        code = errno;
        return -1;
    }
    done += static_cast<std::uint64_t>(got);
    char probe;
    if (got > 0 && done == size && qzos::Fs().ReadAt(fd, &probe, 1, static_cast<off_t>(size)) > 0) {
        code = EAGAIN;
        return -1;
    }
    return static_cast<long>(got);
}

// A GBK text "<what>: <reason>" for PopFileFromDB's result; the reason is UTF-8.
CString failureText(const char* what, const std::string& reason)
{
    RecordTransferFailure(std::string(what) + ": " + reason);
    CString text;
    if (!Utf8ToGbk(std::string(what) + ": " + reason, text)) text = what;
    return text;
}

// The current time in UTC, as "2026-12-13T03:35:28Z".
std::string utcNow()
{
    std::time_t now = std::time(nullptr);
    std::tm parts{};
    gmtime_r(&now, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &parts);
    return text;
}

// This computer's name in UTF-8, or empty when it cannot be had.
std::string machineName()
{
    CMachineInfo info;
    std::string name;
    if (info.GetInfo()) {
        CString gbk = info.GetName();
        GbkToUtf8(std::string_view(gbk.c_str(), gbk.GetLength()), name);
    }
    return name;
}

// What an upload stores beside the content: the time, this computer, and the content's hash
// once every byte went through `hash`.
IQZDBBackend::Stamp contentStamp(qzos::Sha256& hash)
{
    return {{{kStoredAtColumn, utcNow()}, {kStoredByColumn, machineName()}}, kDigestColumn, [&hash] {
                return hash.HexDigest();
            }};
}

}  // namespace

bool QZIsProtectedFile(CString localFile)
{
    std::string path;
    if (!WinPathToPosix(localFile, path) || path.empty()) return false;
    CQZDBConnect* connection = CQZDBConnect::GetCurDBConnect();
    std::string why;
    return IsProtectedTarget(path, connection ? connection->Backend() : nullptr, why);
}

CQZSaveFileToDB::CQZSaveFileToDB() : m_pTransfer(nullptr), m_nChunkSize(kChunkSize), m_nLastError(0) {}

CQZSaveFileToDB::~CQZSaveFileToDB()
{
    QzAssignRef(m_pTransfer, nullptr);
}

void CQZSaveFileToDB::SetProgressCallback(Progress callback, void* context)
{
    ProgressReport& report = progressReport();
    std::lock_guard<std::mutex> lock(report.mutex);
    report.callback = callback;
    report.context = context;
}

int CQZSaveFileToDB::PushFileToDB(CString rowQuery, CString localFile, CString column, CString dbName)
{
    QZTrace("PushFileToDB", rowQuery);
    Request request;
    std::string error;
    if (!prepareRequest(rowQuery, localFile, column, dbName, request, error, m_nLastError)) {
        RecordTransferFailure("cannot start the upload: " + error);
        return 0;
    }
    qzos::UniqueFd fd;
    std::uint64_t size = 0;
    if (!openUpload(request.localPath, fd, size, error, m_nLastError) ||
        !SpoolIfUnsized(fd, size, error, m_nLastError)) {
        RecordTransferFailure("cannot read the local file: " + error);
        return 0;
    }
    if (size > request.backend->MaxBlobSize()) {
        m_nLastError = EFBIG;
        RecordTransferFailure("cannot store " + request.localPath + ": its " + std::to_string(size) +
                              " bytes exceed the database's limit of " +
                              std::to_string(request.backend->MaxBlobSize()) + " bytes");
        return 0;
    }
    SlotHold hold(m_pTransfer, request.backend.get());
    ProgressSink progress;
    std::uint64_t done = 0;
    int readError = 0;
    qzos::Sha256 hash;
    auto source = [&](char* buffer, std::size_t capacity) {
        std::size_t piece = std::min<std::size_t>(capacity, static_cast<std::size_t>(m_nChunkSize));
        long got = readPiece(fd.get(), buffer, piece, done, size, readError);
        if (got > 0) {
            hash.Update(buffer, static_cast<std::size_t>(got));
            progress(done, size);
        }
        return got;
    };
    const IQZDBBackend::Stamp stamp = contentStamp(hash);
    if (!request.backend->WriteBlob(request.rowQuery, request.column, size, source, &stamp, error)) {
        m_nLastError = readError ? readError : EIO;
        RecordTransferFailure(readError ? "cannot read " + request.localPath + ": " + std::strerror(readError)
                                        : "cannot store the file in the database: " + error);
        return 0;
    }
    m_nLastError = 0;
    return 1;
}

CString CQZSaveFileToDB::PopFileFromDB(CString rowQuery, CString localFile, CString column, CString dbName)
{
    QZTrace("PopFileFromDB", rowQuery);
    Request request;
    std::string error;
    if (!prepareRequest(rowQuery, localFile, column, dbName, request, error, m_nLastError))
        return failureText("cannot start the download", error);
    if (IsProtectedTarget(request.localPath, request.backend.get(), error)) {
        m_nLastError = EPERM;
        return failureText("refused to replace the file", error);
    }
    ReplacementFile file;
    if (!file.Create(request.localPath, error)) {
        m_nLastError = errno;
        return failureText("cannot write the local file", error);
    }
    SlotHold hold(m_pTransfer, request.backend.get());
    ProgressSink progress;
    IQZDBBackend::BlobHeader header;
    int writeError = 0;
    std::string writeReason;
    qzos::Sha256 hash;
    auto onStart = [&](const IQZDBBackend::BlobHeader& start) { header = start; };
    auto sink = [&](const char* data, std::size_t size) {
        if (!file.Write(data, size, writeReason)) {
            writeError = errno;
            return false;
        }
        hash.Update(data, size);
        progress(file.Written(), header.size);
        return true;
    };
    if (!request.backend->ReadBlob(request.rowQuery, request.column, kDigestColumn, onStart, sink, error)) {
        m_nLastError = writeError ? writeError : EIO;
        return writeError ? failureText("cannot write the local file", writeReason)
                          : failureText("cannot read the column", error);
    }
    if (header.isNull) {
        m_nLastError = ENODATA;
        return failureText("nothing to download", "the stored row holds no content (its upload never finished)");
    }
    if (file.Written() != header.size) {
        m_nLastError = EIO;
        return failureText("cannot read the column", "the database gave fewer bytes than it announced");
    }
    if (header.digest && !header.digest->empty() && *header.digest != hash.HexDigest()) {
        m_nLastError = EBADMSG;
        return failureText(("the stored content for " + request.localPath + " is damaged").c_str(),
                           "its bytes do not match the hash stored with them; the local file was kept");
    }
    if (!(FlushIsDeferred() ? file.PutInPlace(error) : file.Commit(error))) {
        m_nLastError = errno;
        return failureText("cannot write the local file", error);
    }
    m_nLastError = 0;
    return CString();
}
