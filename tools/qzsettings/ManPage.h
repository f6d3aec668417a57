// The manual page qzsettings(1), in roff, made from the same tables as --help (the commands,
// the options, their help and examples), so that the two never say different things.
#pragma once

#include <ostream>

namespace qzsettings {

// Writes the whole page to `out`.
void WriteManPage(std::ostream& out);

}  // namespace qzsettings
