// The manual page qztree(1), in roff, made from the same command table as --help.
#pragma once

#include <ostream>

namespace qztree {

// Writes the whole page to `out`.
void WriteManPage(std::ostream& out);

}  // namespace qztree
