/*
 * Decides from an entry's lstat() result whether a download may replace it. Replaceable follows a
 * symbolic link with stat() and judges the link's destination instead. KindOf names any kind other
 * than a regular file for the message, and Refuse builds the failure from that name.
 */
#include "TargetKind.h"

#include <cerrno>

namespace qzsave {

namespace {

// What an entry is, in a word for messages; null for a regular file.
const char* KindOf(mode_t mode)
{
    if (S_ISREG(mode)) return nullptr;
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    if (S_ISFIFO(mode)) return "a named pipe";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a regular file";
}

qzos::Status Refuse(const std::string& what, const char* kind, int code)
{
    return qzos::Status(what + " is " + kind + ", not a regular file: it is never replaced", "", code);
}

}  // namespace

qzos::Status Replaceable(const std::string& target, const struct stat& entry)
{
    if (S_ISLNK(entry.st_mode)) {
        struct stat destination;
        if (stat(target.c_str(), &destination) != 0) return qzos::Status();  // a link that leads nowhere
        const char* kind = KindOf(destination.st_mode);
        if (kind == nullptr) return qzos::Status();
        // The errno follows the destination: a link to a folder gives EISDIR, and a link to a
        // character device such as /dev/null gives EINVAL.
        return Refuse(target + " (a link)", kind, S_ISDIR(destination.st_mode) ? EISDIR : EINVAL);
    }
    const char* kind = KindOf(entry.st_mode);
    if (kind == nullptr) return qzos::Status();
    return Refuse(target, kind, S_ISDIR(entry.st_mode) ? EISDIR : EINVAL);
}

}  // namespace qzsave
