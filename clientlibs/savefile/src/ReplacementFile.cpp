#include "ReplacementFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <random>
#include <utility>

#include "TargetKind.h"
#include "Temporaries.h"
#include "qzos/FileSystem.h"
#include "qzos/WriteAll.h"
#include "qzsave/SignalCleanup.h"

namespace qzsave {

namespace {

// How many names are tried before creating the temporary file is given up.
constexpr int kNameAttempts = 100;
// Every this many bytes written, the disk is set to work on them while the next ones come.
constexpr std::uint64_t kWritebackStep = 8 << 20;

// The folder part of `path` with its final slash, or empty for a bare name.
std::string folderOf(const std::string& path)
{
    std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// The rename is on the disk only once the folder is: best effort, since some file systems
// refuse to flush a folder.
void syncFolder(const std::string& folder)
{
    qzos::UniqueFd fd(qzos::Fs().Open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.valid()) qzos::Fs().Sync(fd.get());
}

// A generator of temporary names, seeded from the system once: asking the system for
// randomness for every file costs more than writing a small file. Names only need to differ
// mostly; one taken already is passed over.
std::mt19937_64 seededGenerator()
{
    std::random_device seed;
    return std::mt19937_64((static_cast<std::uint64_t>(seed()) << 32) ^ seed());
}

}  // namespace

ReplacementFile::~ReplacementFile()
{
    m_fd.reset();
    if (!m_temp.empty()) qzos::Fs().Unlink(m_temp.c_str());
    UnwatchTemporary(m_ticket);
}

qzos::Status ReplacementFile::Create(const std::string& target)
{
    m_target = target;
    struct stat existing;
    bool replacing = qzos::Fs().LinkStat(target.c_str(), &existing) == 0;
    if (replacing) {
        qzos::Status replaceable = Replaceable(target, existing);
        if (!replaceable.Ok()) return replaceable;
    }
    thread_local std::mt19937_64 generator = seededGenerator();
    std::string folder = folderOf(target);
    RemoveAbandonedTemporaries(folder);
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        std::string temp = NewTemporaryName(folder, generator);
        // SIGTERM or SIGINT between the file's creation and its watch would leave it behind.
        EndingSignalsHeld held;
        m_fd = qzos::UniqueFd(qzos::Fs().Open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644));
        if (!m_fd.valid() && errno != EEXIST) break;
        if (!m_fd.valid()) continue;
        if (!ClaimTemporary(m_fd.get(), temp)) {
            DropUnclaimed(m_fd.get(), temp);
            continue;
        }
        m_temp = temp;
        m_ticket = WatchTemporary(temp);
        // A file that is replaced keeps who may read it: settings kept private stay so.
        if (replacing && S_ISREG(existing.st_mode)) qzos::Fs().ChangeModeFd(m_fd.get(), existing.st_mode & 07777);
        return qzos::Status();
    }
    return qzos::Status::FromErrno("cannot create a temporary file in the folder of " + target, errno);
}

qzos::Status ReplacementFile::Write(const char* data, std::size_t size)
{
    if (!qzos::WriteAll(m_fd.get(), data, size))
        return qzos::Status::FromErrno("cannot write the temporary file " + m_temp, errno);
    m_written += size;
    startWriteback(kWritebackStep);
    return qzos::Status();
}

// Asks the kernel to start writing the bytes written since the last call, once they are
// `step` bytes or more, without waiting for them: the flush in Commit then finds most of the file on the disk already,
// instead of writing all of it after the last byte came. Only a hint: it fails on file systems that cannot, and
// Commit's flush decides.
void ReplacementFile::startWriteback(std::uint64_t step)
{
    if (m_written == m_startedUpTo || m_written - m_startedUpTo < step) return;
    sync_file_range(m_fd.get(), static_cast<off_t>(m_startedUpTo), static_cast<off_t>(m_written - m_startedUpTo),
                    SYNC_FILE_RANGE_WRITE);
    m_startedUpTo = m_written;
}

qzos::Status ReplacementFile::Commit()
{
    if (qzos::Fs().Sync(m_fd.get()) != 0)
        return qzos::Status::FromErrno("cannot flush the temporary file " + m_temp, errno);
    qzos::Status placed = PutInPlace();
    if (placed.Ok()) syncFolder(folderOf(m_target));
    return placed;
}

qzos::Status ReplacementFile::PutInPlace()
{
    // Whoever flushes the file later then waits only for what is left of it on the way.
    startWriteback(0);
    if (!m_fd.reset()) return qzos::Status::FromErrno("cannot close the temporary file " + m_temp, errno);
    if (qzos::Fs().Rename(m_temp.c_str(), m_target.c_str()) != 0)
        return qzos::Status::FromErrno("cannot replace " + m_target, errno);
    m_temp.clear();
    UnwatchTemporary(std::exchange(m_ticket, -1));
    return qzos::Status();
}

}  // namespace qzsave
