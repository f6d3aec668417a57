#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <mutex>
#include <string>
#include <utility>

#include "DeferredFlush.h"
#include "ProtectedFiles.h"
#include "QZDBConnection.h"
#include "QZSaveFile.h"
#include "QZUserManage.h"
#include "ReplacementFile.h"
#include "Spool.h"
#include "fw/FileApi.h"
#include "fw/Gbk.h"
#include "qzcore/Names.h"
#include "qzdb/Backend.h"
#include "qzdb/Ref.h"
#include "qzdb/Trace.h"
#include "qzos/FileSystem.h"
#include "qzos/LastFailure.h"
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

// A refused transfer argument: what is wrong with it, and the errno value GetLastError gives.
qzos::Status refused(std::string why, int code)
{
    return qzos::Status(std::move(why), "", code);
}

// Checks a transfer's arguments and finds its backend. A failure with an errno value when the
// transfer cannot start.
qzos::Status prepareRequest(const CString& rowQuery, const CString& localFile, const CString& column,
                            const CString& dbName, Request& request)
{
    if (dbName != qzcore::kDatabaseName) return refused("unknown database name (only \"PDM\" is known)", EINVAL);
    if (!GbkToUtf8(std::string_view(rowQuery.c_str(), rowQuery.GetLength()), request.rowQuery) ||
        !GbkToUtf8(std::string_view(column.c_str(), column.GetLength()), request.column) ||
        !WinPathToPosix(localFile, request.localPath) || request.localPath.empty())
        return refused("the row query, the local path or the column is not valid GBK text", EINVAL);
    // Read in UTF-8, where a final backslash byte is always a separator (in GBK it may be the
    // second byte of a character).
    std::string localUtf8;
    GbkToUtf8(std::string_view(localFile.c_str(), localFile.GetLength()), localUtf8);
    if (!localUtf8.empty() && (localUtf8.back() == '\\' || localUtf8.back() == '/'))
        return refused("the local path names a folder, not a file", EISDIR);
    CQZDBConnect* connection = CQZDBConnect::GetCurDBConnect();
    request.backend = QZRef<IQZDBBackend>::Share(connection ? connection->Backend() : nullptr);
    if (!request.backend) return refused("no database is open", EIO);
    return qzos::Status();
}

// Opens the local file to upload and gives its size. A failure with the system's reason.
qzos::Status openUpload(const std::string& path, qzos::UniqueFd& fd, std::uint64_t& size)
{
    // Opened without blocking, so a named pipe with no writer cannot hang the upload before
    // it is refused as not a regular file.
    fd = qzos::UniqueFd(qzos::Fs().Open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    struct stat info;
    if (!fd.valid() || qzos::Fs().StatFd(fd.get(), &info) != 0)
        return qzos::Status::FromErrno("cannot open " + path, errno);
    if (!S_ISREG(info.st_mode)) return refused(path + " is not a regular file", EISDIR);
    if (qzos::Fs().Control(fd.get(), F_SETFL, qzos::Fs().Control(fd.get(), F_GETFL) & ~O_NONBLOCK) != 0)
        return qzos::Status::FromErrno("cannot read " + path, errno);
    size = static_cast<std::uint64_t>(info.st_size);
    return qzos::Status();
}

// The local file to upload, opened, with its real size (a file that reports size 0 is read to
// its end first). A failure with the system's reason.
qzos::Status openSized(const std::string& path, qzos::UniqueFd& fd, std::uint64_t& size)
{
    qzos::Status status = openUpload(path, fd, size);
    if (status.Ok()) status = qzsave::SpoolIfUnsized(fd, size);
    return status.Within("cannot read the local file");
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

// Keeps `failure` as the thread's last failure and its errno value in `code`, for
// GetLastError.
void keepFailure(const qzos::Status& failure, std::int32_t& code)
{
    code = failure.Errno();
    qzos::RecordFailure(failure);
}

// Ends an upload that failed, keeping why: 0, PushFileToDB's answer.
int failedUpload(const qzos::Status& failure, std::int32_t& code)
{
    keepFailure(failure, code);
    return 0;
}

// Ends a download that failed, keeping why: "<what>: <reason>" as GBK text, PopFileFromDB's
// answer (what failed alone when the whole text cannot be written in GBK).
CString failedDownload(const qzos::Status& failure, std::int32_t& code)
{
    keepFailure(failure, code);
    const std::string& what = failure.What();
    CString text;
    if (!Utf8ToGbk(failure.Text(), text)) text = what.substr(0, what.find(':')).c_str();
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

// Whether what a download read is what was stored: a row with content, every byte the
// database announced, and bytes that match the hash stored beside them.
qzos::Status checkDownload(const Request& request, const IQZDBBackend::BlobHeader& header, std::uint64_t written,
                           qzos::Sha256& hash)
{
    if (header.isNull)
        return qzos::Status("nothing to download", "the stored row holds no content (its upload never finished)",
                            ENODATA);
    if (written != header.size)
        return qzos::Status("cannot read the column", "the database gave fewer bytes than it announced", EIO);
    if (header.digest && !header.digest->empty() && *header.digest != hash.HexDigest())
        return qzos::Status("the stored content for " + request.localPath + " is damaged",
                            "its bytes do not match the hash stored with them; the local file was kept", EBADMSG);
    return qzos::Status();
}

}  // namespace

bool QZIsProtectedFile(CString localFile)
{
    std::string path;
    if (!WinPathToPosix(localFile, path) || path.empty()) return false;
    CQZDBConnect* connection = CQZDBConnect::GetCurDBConnect();
    std::string why;
    return qzsave::IsProtectedTarget(path, connection ? connection->Backend() : nullptr, why);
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
    qzos::Status status = prepareRequest(rowQuery, localFile, column, dbName, request);
    if (!status.Ok()) return failedUpload(status.Within("cannot start the upload"), m_nLastError);
    qzos::UniqueFd fd;
    std::uint64_t size = 0;
    status = openSized(request.localPath, fd, size);
    if (!status.Ok()) return failedUpload(status, m_nLastError);
    const std::uint64_t limit = request.backend->MaxBlobSize();
    if (size > limit)
        return failedUpload(qzos::Status("cannot store " + request.localPath,
                                         "its " + std::to_string(size) + " bytes exceed the database's limit of " +
                                             std::to_string(limit) + " bytes",
                                         EFBIG),
                            m_nLastError);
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
    std::string error;
    if (request.backend->WriteBlob(request.rowQuery, request.column, size, source, &stamp, error)) {
        m_nLastError = 0;
        return 1;
    }
    if (readError)
        return failedUpload(qzos::Status::FromErrno("cannot read " + request.localPath, readError), m_nLastError);
    return failedUpload(qzos::Status("cannot store the file in the database", error, EIO), m_nLastError);
}

CString CQZSaveFileToDB::PopFileFromDB(CString rowQuery, CString localFile, CString column, CString dbName)
{
    QZTrace("PopFileFromDB", rowQuery);
    Request request;
    qzos::Status status = prepareRequest(rowQuery, localFile, column, dbName, request);
    if (!status.Ok()) return failedDownload(status.Within("cannot start the download"), m_nLastError);
    std::string why;
    if (qzsave::IsProtectedTarget(request.localPath, request.backend.get(), why))
        return failedDownload(qzos::Status("refused to replace the file", why, EPERM), m_nLastError);
    qzsave::ReplacementFile file;
    status = file.Create(request.localPath);
    if (!status.Ok()) return failedDownload(status.Within("cannot write the local file"), m_nLastError);
    SlotHold hold(m_pTransfer, request.backend.get());
    ProgressSink progress;
    IQZDBBackend::BlobHeader header;
    qzos::Status written;
    qzos::Sha256 hash;
    auto onStart = [&](const IQZDBBackend::BlobHeader& start) { header = start; };
    auto sink = [&](const char* data, std::size_t size) {
        written = file.Write(data, size);
        if (!written.Ok()) return false;
        hash.Update(data, size);
        progress(file.Written(), header.size);
        return true;
    };
    std::string error;
    if (!request.backend->ReadBlob(request.rowQuery, request.column, kDigestColumn, onStart, sink, error)) {
        if (!written.Ok()) return failedDownload(written.Within("cannot write the local file"), m_nLastError);
        return failedDownload(qzos::Status("cannot read the column", error, EIO), m_nLastError);
    }
    status = checkDownload(request, header, file.Written(), hash);
    if (status.Ok())
        status = (qzsave::FlushIsDeferred() ? file.PutInPlace() : file.Commit()).Within("cannot write the local file");
    if (!status.Ok()) return failedDownload(status, m_nLastError);
    m_nLastError = 0;
    return CString();
}
