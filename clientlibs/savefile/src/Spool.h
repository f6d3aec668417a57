// Files that say they are empty but are not: many files of /proc and /sys report size 0
// and still give content when read. Such a file is copied to an unnamed temporary file first,
// so that the upload knows its real size before it starts and stores every byte.
#pragma once

#include <cstdint>
#include <string>

#include "qzos/Status.h"
#include "qzos/UniqueFd.h"

namespace qzsave {

// When `size` is 0 and `fd` still gives bytes, copies everything it gives to an unnamed
// temporary file, and replaces `fd` with that file (positioned at its start) and `size`
// with the number of bytes copied. Memory does not grow with the content. A failure with the
// system's reason and errno on a read or write error; `fd` and `size` are then unchanged.
qzos::Status SpoolIfUnsized(qzos::UniqueFd& fd, std::uint64_t& size);

}  // namespace qzsave
