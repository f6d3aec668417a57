// LocalRecord: what this computer last downloaded or uploaded of one user's stored files,
// as the SHA-256 of each file's content then. With it, status tells a file changed here from
// one changed on another computer, sync keeps a copy of an edit before it replaces it, and
// push knows what to upload.
//
// The record is one JSON file per user in the folder ".qzsettings" of the application folder,
// beside the settings root and never inside the user settings folder (a full download
// replaces that folder). It is written whole to a temporary file, flushed and renamed over
// the old one, so it is never torn; runs that update it at the same time take turns. A
// record that is missing, damaged or lost reads as empty: the states then say "changed on
// both" where they cannot tell, never "same" for a file that is not.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace qzsettings {

class LocalRecord {
public:
    // The record of user `user` (UTF-8) in the application folder `appPath`; read at once.
    LocalRecord(const std::string& appPath, const std::string& user);

    // The hash of `filePathName` (UTF-8, backslashes) when this computer last held it.
    std::optional<std::string> HashOf(const std::string& filePathName) const;

    // The file path names the record holds, with the changes made through this object.
    std::vector<std::string> Names() const;

    // Changes of the record, kept in memory until Save.
    void Set(const std::string& filePathName, const std::string& hash);
    void Forget(const std::string& filePathName);

    // Writes the record, taking turns with other runs: it is read again under a lock, the
    // changes made through this object are applied to it, and the result replaces the file.
    // False, with the reason in `error`, when the folder or the file cannot be written.
    bool Save(std::string& error);

    // The folder that holds the records and the kept copies of this application folder.
    static std::string StateFolder(const std::string& appPath);

private:
    void Read();

    std::string m_folder;
    std::string m_path;
    std::map<std::string, std::string> m_hashes;
    std::map<std::string, std::optional<std::string>> m_changes;  // a hash, or nothing: forgotten
};

}  // namespace qzsettings
