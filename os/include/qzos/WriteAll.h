// Writing a whole buffer to a descriptor, through the file system in use.
#pragma once

#include <cstddef>

#include "qzos/Export.h"

namespace qzos {

// Writes all `size` bytes of `data` to `fd`, going on after short writes and interruptions.
// False with errno set when a write fails (EIO when the system wrote nothing and gave no
// reason); some of the bytes may then have been written. The caller owns `fd`.
QZOS_API bool WriteAll(int fd, const void* data, std::size_t size);

}  // namespace qzos
