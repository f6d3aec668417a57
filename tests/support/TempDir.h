// A temporary folder for one test, removed with everything in it (read-only entries
// included) when the object goes.
#pragma once

#include <string>

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    // The folder's POSIX path, without a trailing slash.
    const std::string& path() const { return m_path; }
    // `name` below the folder.
    std::string operator/(const std::string& name) const { return m_path + "/" + name; }

private:
    std::string m_path;
};
