// The configuration files of qzsettings: what a site (`/etc/qzsettings.conf`) and a user
// (`~/.config/qzsettings.conf`) set once instead of passing options at every run, for example
// the database's address for the log-on unit.
//
// One setting a line, `key = value`, where the key is a global option's name without its
// dashes (`db`, `user`, `machine`, `app-path`, `trace-sql`); blank lines and lines starting
// with `#` are skipped; the value is the rest of the line without blanks around it. An option
// wins over its environment variable, which wins over the user's file, which wins over the
// site's.
#pragma once

#include <string>
#include <vector>

#include "Settings.h"

namespace qzsettings {

// The files read, the one that wins first: `QZ_CONFIG` when set (one file, or none when empty),
// else `$XDG_CONFIG_HOME/qzsettings.conf` (or `~/.config/qzsettings.conf`) and then
// `/etc/qzsettings.conf`.
std::vector<std::string> ConfigFiles();

// Fills every field that is still empty from the file at `path`; a missing file fills
// nothing, and so does an empty value. Throws StartError naming the file and line for a key it does not know, a line
// without `=`, a key given twice, or a file that exists but cannot be read.
void FillFromConfigFile(Settings& settings, const std::string& path);

}  // namespace qzsettings
