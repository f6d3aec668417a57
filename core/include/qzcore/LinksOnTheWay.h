// Links inside the application folder. Everything below that folder is the program's own:
// a download never writes through a link found there, since the link could lead anywhere on
// the disk (a hostile user places one where another computer's file is going to land).
#pragma once

#include <string>

namespace qzcore {

// The first entry of `path` below `root` that is a symbolic link, as a path, or the empty
// text when there is none. Both are POSIX paths in UTF-8; `root` itself and the folders above
// it are not looked at (the application folder may well live behind a link). The folders of
// `path` are looked at, and its last part too when `withLast` is true. The walk stops at the
// first part that does not exist, since nothing below it does. A `path` outside `root` gives
// the empty text: it is not the program's to judge.
std::string FirstLinkBelow(const std::string& root, const std::string& path, bool withLast);

}  // namespace qzcore
