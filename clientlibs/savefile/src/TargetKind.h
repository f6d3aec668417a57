// Which existing entries a download may put a regular file in place of.
//
// A download replaces a regular file, or a symbolic link that leads to a regular file or to
// nothing (the link itself is replaced). Anything else is never replaced: a folder, and the
// entries whose content is not a file's bytes at all (character and block devices, named
// pipes, sockets), nor a link that leads to one, such as /dev/stdout.
#pragma once

#include <sys/stat.h>

#include <string>

#include "qzos/Status.h"

namespace qzsave {

// Ok when the entry at `target`, whose lstat() result is `entry`, may be replaced; else a
// failure saying what it is, with errno value EISDIR for a folder, EINVAL for the others.
qzos::Status Replaceable(const std::string& target, const struct stat& entry);

}  // namespace qzsave
