// One root's keys and values in memory, and their text form in the root's file (the format
// is described in fw/WinReg.h). Internal to the framework library.
#pragma once

#include <map>
#include <string>

#include "fw/WinReg.h"

namespace fw {

struct RegistryValue {
    std::string name;  // as first written
    DWORD type = REG_NONE;
    std::string data;
};

struct RegistryKey {
    std::string path;                             // as first written; "" for the root
    std::map<std::string, RegistryValue> values;  // by folded name
};

// Every key of one root by folded path; the root ("") is always there.
struct RegistryHive {
    std::map<std::string, RegistryKey> keys;

    RegistryHive();
    RegistryKey* find(const std::string& path);
    // Adds the key and its missing ancestors; true when the key itself was new.
    bool create(const std::string& path);
    // True when some key lies below `path`.
    bool hasSubkeys(const std::string& path) const;
};

// The name with the ASCII letters that are not trail bytes of a double-byte character made
// lower case: the form names are compared in.
std::string foldName(const std::string& name);
// `base` and `sub` joined by '\'; either may be empty.
std::string joinPath(const std::string& base, const std::string& sub);
// False for a key path with an empty part ("a\\b", "\a") or a part over 255 bytes; the
// empty path (the key itself) is valid.
bool validPath(const std::string& path);

// The file's text; false when it breaks the format.
bool parseHive(const std::string& text, RegistryHive& hive);
std::string formatHive(const RegistryHive& hive);

}  // namespace fw
