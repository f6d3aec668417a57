// Which existing entries a download may put a regular file in place of.
//
// A download replaces a regular file, or a symbolic link that leads to a regular file or to
// nothing (the link itself is replaced). Anything else is never replaced: a folder, and the
// entries whose content is not a file's bytes at all (character and block devices, named
// pipes, sockets), nor a link that leads to one, such as /dev/stdout.
#pragma once

#include <sys/stat.h>

#include <string>

// True when the entry at `target`, whose lstat() result is `entry`, may be replaced. False
// with the reason in `error` and errno set: EISDIR for a folder, EINVAL for the others.
bool Replaceable(const std::string& target, const struct stat& entry, std::string& error);
