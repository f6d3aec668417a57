/*
 * Compares a user's downloaded folder with the plan. It walks the folder, turns each regular file
 * into its file path name and ticks it off the expected set, then checks the file's bytes with
 * CheckVersion. Files not in the set are reported as unexpected, and names left in the set are
 * reported as missing.
 */
#include "concurrency/LocalCopies.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "concurrency/Plan.h"

namespace fs = std::filesystem;

namespace concurrency {

namespace {

std::string readAll(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    // An unreadable file yields an empty string, which CheckVersion then reports as a bad header.
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The file path name of a local file: its place below the application folder, with
// backslashes.
std::string pathNameOf(const fs::path& file, const std::string& app)
{
    // For example, "Settings/bob/conf/b.dat" below app becomes "Settings\bob\conf\b.dat", the form
    // the stored names use.
    std::string name = fs::relative(file, app).generic_string();
    for (char& ch : name)
        if (ch == '/') ch = '\\';
    return name;
}

}  // namespace

std::vector<std::string> CheckLocalCopies(const std::string& app, const std::string& user,
                                          const std::set<std::string>& paths)
{
    std::vector<std::string> problems;
    std::set<std::string> missing = paths;
    // The error_code overloads keep a missing folder from throwing. A missing folder reports a
    // listing error, and then every expected path as missing.
    std::error_code ec;
    for (fs::recursive_directory_iterator it(fs::path(app) / "Settings" / user, ec), end; !ec && it != end;
         it.increment(ec)) {
        if (!it->is_regular_file()) continue;
        std::string path = pathNameOf(it->path(), app);
        // Unexpected files get no content check.
        if (missing.erase(path) == 0) {
            problems.push_back("unexpected local file " + path);
            continue;
        }
        std::string why = CheckVersion(path, readAll(it->path()));
        if (!why.empty()) problems.push_back(path + ": " + why);
    }
    if (ec) problems.push_back("cannot list the settings folder of " + user + ": " + ec.message());
    for (const std::string& path : missing) problems.push_back("missing local copy " + path);
    return problems;
}

}  // namespace concurrency
