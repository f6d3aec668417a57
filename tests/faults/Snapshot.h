// What a settings operation can change, captured whole: every stored row of UserSettings
// (its content read back through the backend) and every entry of a folder on the disk.
#pragma once

#include <map>
#include <string>

#include "qzdb/Backend.h"

struct Snapshot {
    // Row key "user|file path name" -> its remark, download list, hash and content.
    std::map<std::string, std::string> rows;
    // Path relative to the folder -> "file <mode> <bytes>", "folder" or "link <target>".
    std::map<std::string, std::string> entries;
};

// The stored rows through `backend` and the entries below `folder`. Throws when the database
// cannot be read.
Snapshot Capture(IQZDBBackend& backend, const std::string& folder);

// What differs between `state` and both `before` and `after`, one line per row or entry that
// is neither as it was nor as it would have been; empty when each one is.
std::string NeitherBeforeNorAfter(const Snapshot& state, const Snapshot& before, const Snapshot& after);

// True when the entries below `prefix` are exactly those of `other` below it.
bool SameBelow(const Snapshot& state, const Snapshot& other, const std::string& prefix);

// Each row and entry of `a` and `b` that differs, one line each; empty when they agree.
std::string Differences(const Snapshot& a, const Snapshot& b);
