// ReplacementFile: the new content of a file, written beside it and put in its place only
// when complete.
//
// The bytes go to a new temporary file in the target's folder (so the final rename stays on
// one file system and is atomic). Commit flushes it to the disk and renames it over the
// target; until then the target keeps its old content, and a ReplacementFile that goes
// without Commit removes its temporary file, as does SIGTERM or SIGINT ending the process
// (SignalCleanup.h). Creating one first removes the temporary files that killed downloads
// left in the folder (Temporaries.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "qzos/Status.h"
#include "qzos/UniqueFd.h"

namespace qzsave {

class ReplacementFile {
public:
    ReplacementFile() = default;
    ~ReplacementFile();
    ReplacementFile(const ReplacementFile&) = delete;
    ReplacementFile& operator=(const ReplacementFile&) = delete;

    // Creates the temporary file for `target` (a POSIX path) with a name of its own: with
    // the mode of the file it replaces, or 0644 less the umask for a new file. A failure with
    // the reason and errno when it cannot, or when `target` is an entry that is never
    // replaced (TargetKind.h): a folder (EISDIR), a device, pipe or socket (EINVAL).
    qzos::Status Create(const std::string& target);
    // Appends `size` bytes. A failure with the system's reason and errno on a write error.
    qzos::Status Write(const char* data, std::size_t size);
    // Bytes written so far.
    std::uint64_t Written() const { return m_written; }
    // Renames the file over the target as it is, without waiting for the disk: the writing of
    // its last bytes is started, but neither it nor the folder is flushed; whoever calls it
    // flushes both before relying on the file. A failure with the system's reason
    // and errno leaves the target untouched.
    qzos::Status PutInPlace();
    // Flushes the file to the disk and renames it over the target. A failure with the
    // system's reason and errno leaves the target untouched.
    qzos::Status Commit();

private:
    void startWriteback(std::uint64_t step);

    std::string m_target;
    std::string m_temp;  // empty once committed or never created
    qzos::UniqueFd m_fd;
    std::uint64_t m_written = 0;
    std::uint64_t m_startedUpTo = 0;  // bytes whose writing to the disk has been started
    int m_ticket = -1;                // the temporary file's watch for SIGTERM and SIGINT, or -1
};

}  // namespace qzsave
