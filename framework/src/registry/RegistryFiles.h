// The roots' files: where they are, reading one, and changing one safely against other
// writers and crashes (see fw/WinReg.h). Internal to the framework library.
#pragma once

#include <functional>
#include <string>

#include "RegistryHive.h"

namespace fw {

// The file name of a predefined root without its extension ("HKEY_LOCAL_MACHINE"); false
// for any other handle.
bool rootName(HKEY root, std::string& name);

// The root's keys as its file holds them now: ERROR_SUCCESS (an empty root when there is no
// file yet), ERROR_CANTREAD or ERROR_BADDB.
LONG readHive(HKEY root, RegistryHive& hive);

// Runs `change` on the root's keys as they are now, with every other writer of the root
// held off; when it answers ERROR_SUCCESS and sets `changed`, the root's file is replaced
// with the result. Answers what `change` answered, or ERROR_CANTREAD, ERROR_BADDB or
// ERROR_CANTWRITE, in which case the file is as it was.
LONG changeHive(HKEY root, const std::function<LONG(RegistryHive& hive, bool& changed)>& change);

}  // namespace fw
