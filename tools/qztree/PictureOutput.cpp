#include "PictureOutput.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "PictureError.h"

namespace qztree {

namespace {

// The folder part of a path, "." for a bare name.
std::string folderOf(const std::string& path)
{
    std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The path a link finally names; the path itself when it is no link or leads nowhere.
std::string linkTarget(const std::string& path)
{
    struct stat info {};
    if (lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
    char resolved[PATH_MAX];
    return realpath(path.c_str(), resolved) != nullptr ? std::string(resolved) : path;
}

// The permissions a new file gets from the process's umask.
mode_t newFileMode()
{
    mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

}  // namespace

PictureOutput::PictureOutput(const std::string& path, const std::string& structure)
    : m_path(path), m_target(linkTarget(path))
{
    struct stat existing {};
    bool exists = stat(m_target.c_str(), &existing) == 0;
    struct stat input {};
    if (exists && stat(structure.c_str(), &input) == 0 && input.st_dev == existing.st_dev &&
        input.st_ino == existing.st_ino)
        throw PictureError("the picture '" + path + "' would overwrite the structure file '" + structure + "'");
    if (exists && S_ISDIR(existing.st_mode)) fail(EISDIR);
    if (exists && !S_ISREG(existing.st_mode)) {
        m_fd = open(m_target.c_str(), O_WRONLY | O_CLOEXEC);
        if (m_fd < 0) fail(errno);
        return;
    }
    std::string name = m_target.substr(m_target.rfind('/') + 1);
    m_temporary = folderOf(m_target) + "/." + name + ".XXXXXX";
    m_fd = mkstemp(m_temporary.data());
    if (m_fd < 0) {
        int error = errno;
        m_temporary.clear();
        fail(error);
    }
    // A replaced picture keeps its permissions, a new one gets the usual ones (mkstemp makes
    // the file private). The file is ours and just made, so the change cannot be refused.
    fchmod(m_fd, exists ? existing.st_mode & 07777 : newFileMode());
}

PictureOutput::~PictureOutput()
{
    if (m_fd >= 0) close(m_fd);
    if (!m_temporary.empty()) unlink(m_temporary.c_str());
}

void PictureOutput::commit()
{
    int fd = m_fd;
    m_fd = -1;
    bool synced = m_temporary.empty() || fsync(fd) == 0;
    int error = synced ? 0 : errno;
    if (close(fd) != 0 && synced) error = errno;
    if (error != 0) fail(error);
    if (!m_temporary.empty() && rename(m_temporary.c_str(), m_target.c_str()) != 0) fail(errno);
    m_temporary.clear();
}

void PictureOutput::fail(int error) const
{
    throw PictureError("could not write the picture '" + m_path + "': " + std::strerror(error));
}

}  // namespace qztree
