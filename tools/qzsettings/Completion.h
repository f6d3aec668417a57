// The bash completion of qzsettings, made from the same tables as --help: the commands, the
// options every command takes and each command's own.
#pragma once

#include <ostream>

namespace qzsettings {

// Writes the completion script to `out`.
void WriteCompletion(std::ostream& out);

}  // namespace qzsettings
