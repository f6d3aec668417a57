/*
 * Captures the stored UserSettings rows and the entries under a folder as two string maps, then
 * compares snapshots key by key. Capture lists every row ID, reads each column of that row with
 * its own query and the content blob through ReadBlob, then walks the folder recursively and
 * describes each entry as text. Each comparison takes the union of keys of the maps involved and
 * hands the state's value and two reference values to a judge, with a missing key passed as an
 * empty optional. Only keys the judge rejects produce a line, so an empty result means agreement.
 */
#include "faults/Snapshot.h"

#include <sys/stat.h>

#include <filesystem>
#include <set>
#include <stdexcept>

#include "support/FileContent.h"

namespace fs = std::filesystem;

namespace {

// A null cell comes back as an empty optional; a failed query throws with the query and the
// backend message, so Capture never returns a partial snapshot.
std::vector<std::optional<std::string>> column(IQZDBBackend& backend, const std::string& query)
{
    std::vector<std::optional<std::string>> values;
    std::string error;
    if (!backend.QueryColumn(query, values, error)) throw std::runtime_error(query + ": " + error);
    return values;
}

std::string text(const std::optional<std::string>& value)
{
    // Quoting keeps an empty value, shown as '', apart from a null, shown as the bare word null.
    return value ? "'" + *value + "'" : "null";
}

std::string oneValue(IQZDBBackend& backend, const std::string& what, const std::string& id)
{
    auto values = column(backend, "SELECT " + what + " FROM UserSettings WHERE ID='" + id + "'");
    // Exactly one matching row gives its value; none or several give a count such as "(0 rows)",
    // so a missing or repeated ID still yields a string that compares.
    return values.size() == 1 ? text(values[0]) : "(" + std::to_string(values.size()) + " rows)";
}

std::string content(IQZDBBackend& backend, const std::string& id)
{
    std::string bytes;
    bool isNull = false;
    std::string error;
    // The content is read in pieces: the header callback records whether DocContent is null and
    // each chunk is appended, the chunk callback returning true to keep reading.
    bool ok = backend.ReadBlob(
        "SELECT * FROM UserSettings WHERE ID='" + id + "'", "DocContent", std::string(),
        [&](const IQZDBBackend::BlobHeader& header) { isNull = header.isNull; },
        [&](const char* data, std::size_t size) {
            bytes.append(data, size);
            return true;
        },
        error);
    if (!ok) throw std::runtime_error("reading the content of row " + id + ": " + error);
    // A null content reads as null and an empty one as '', so the two never compare equal.
    return isNull ? "null" : "'" + bytes + "'";
}

void captureRows(IQZDBBackend& backend, Snapshot& snapshot)
{
    for (const auto& id : column(backend, "SELECT ID FROM UserSettings")) {
        // Rows are keyed by user and file path, not by ID, so a row stored again under a new ID
        // still matches; two rows with the same pair leave only the last one read.
        std::string key = oneValue(backend, "UserLogName", *id) + "|" + oneValue(backend, "FilePathName", *id);
        snapshot.rows[key] = "remark " + oneValue(backend, "Remark", *id) + " computers " +
                             oneValue(backend, "UpdateComputer", *id) + " hash " +
                             oneValue(backend, "ContentHash", *id) + " content " + content(backend, *id);
    }
}

std::string entryOf(const fs::directory_entry& entry)
{
    // Links are tested first and described by their target without being followed, and lstat
    // likewise reads the link itself.
    if (entry.is_symlink()) return "link " + fs::read_symlink(entry.path()).string();
    if (entry.is_directory()) return "folder";
    struct stat info;
    lstat(entry.path().c_str(), &info);
    // The mode keeps only the permission bits, printed in decimal: mode 0644 shows as "file 420".
    return "file " + std::to_string(info.st_mode & 0777) + " " + ReadFile(entry.path());
}

void captureEntries(const std::string& folder, Snapshot& snapshot)
{
    // Keys are paths relative to `folder`, such as "app/Settings/zhang/a.ini"; a missing folder
    // makes the iterator throw.
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        snapshot.entries[fs::relative(entry.path(), folder).string()] = entryOf(entry);
}

std::optional<std::string> find(const std::map<std::string, std::string>& map, const std::string& key)
{
    auto it = map.find(key);
    // An absent key becomes nullopt, so judges can tell a missing entry from one whose value is
    // empty.
    return it == map.end() ? std::nullopt : std::optional<std::string>(it->second);
}

std::string shown(const std::optional<std::string>& value)
{
    if (!value) return "(absent)";
    // A 100-byte value shows as its first 80 bytes followed by "... (100 bytes)".
    return value->size() > 80 ? value->substr(0, 80) + "... (" + std::to_string(value->size()) + " bytes)" : *value;
}

using Judge = bool (*)(const std::optional<std::string>& value, const std::optional<std::string>& a,
                       const std::optional<std::string>& b);

// Every key of the three maps whose value `judge` rejects, one line each.
std::string report(const char* kind, const std::map<std::string, std::string>& state,
                   const std::map<std::string, std::string>& a, const std::map<std::string, std::string>& b,
                   Judge judge)
{
    std::set<std::string> keys;
    // The union of keys lets an entry that exists only in a reference, such as a removed file, or
    // only in the state, such as a new one, still reach the judge.
    for (const auto* map : {&state, &a, &b})
        for (const auto& [key, value] : *map) keys.insert(key);
    std::string lines;
    for (const std::string& key : keys) {
        auto value = find(state, key);
        if (!judge(value, find(a, key), find(b, key)))
            lines += std::string(kind) + " " + key + ": " + shown(value) + " (was " + shown(find(a, key)) +
                     ", expected " + shown(find(b, key)) + ")\n";
    }
    return lines;
}

bool eitherOne(const std::optional<std::string>& value, const std::optional<std::string>& a,
               const std::optional<std::string>& b)
{
    // Two absent values compare equal, so a key missing from the state passes when it is missing
    // from either reference.
    return value == a || value == b;
}

bool theSecond(const std::optional<std::string>& value, const std::optional<std::string>&,
               const std::optional<std::string>& b)
{
    return value == b;
}

}  // namespace

Snapshot Capture(IQZDBBackend& backend, const std::string& folder)
{
    Snapshot snapshot;
    captureRows(backend, snapshot);
    captureEntries(folder, snapshot);
    return snapshot;
}

std::string NeitherBeforeNorAfter(const Snapshot& state, const Snapshot& before, const Snapshot& after)
{
    return report("row", state.rows, before.rows, after.rows, eitherOne) +
           report("entry", state.entries, before.entries, after.entries, eitherOne);
}

std::string Differences(const Snapshot& a, const Snapshot& b)
{
    // `a` is passed as both the state and the first reference, so each line shows a's value and,
    // as expected, b's.
    return report("row", a.rows, a.rows, b.rows, theSecond) +
           report("entry", a.entries, a.entries, b.entries, theSecond);
}

bool SameBelow(const Snapshot& state, const Snapshot& other, const std::string& prefix)
{
    auto below = [&](const Snapshot& snapshot) {
        std::map<std::string, std::string> part;
        for (const auto& [path, entry] : snapshot.entries)
            if (path.rfind(prefix, 0) == 0) part[path] = entry;
        return part;
    };
    return below(state) == below(other);
}
