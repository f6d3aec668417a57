/*
 * Reads optional "key = value" configuration files. Each key is a global option that takes a value
 * and has a variable, written without its leading dashes. ConfigFiles lists the files to read:
 * QZ_CONFIG alone when it is set, otherwise the user's file and then /etc/qzsettings.conf.
 * FillFromConfigFile sets only fields that are still empty, so whatever filled a field first wins.
 * The parser fills from the command line, then the environment, then these files in order.
 */
#include "ConfigFile.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <set>

#include "Options.h"
#include "StartError.h"

namespace qzsettings {

namespace {

std::string trimmed(const std::string& text)
{
    const char* blanks = " \t\r";
    const std::size_t first = text.find_first_not_of(blanks);
    if (first == std::string::npos) return "";
    // For example, "  db = x \r" becomes "db = x".
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

// The global option whose name without dashes is `key`, when it takes a value a file may
// give; null for any other key.
const Option* optionOfKey(const std::string& key)
{
    for (const Option& option : GlobalOptions())
        if (option.value && option.variable && key == option.flag + 2) return &option;
    return nullptr;
}

std::string keysKnown()
{
    std::string keys;
    for (const Option& option : GlobalOptions())
        if (option.value && option.variable) keys += (keys.empty() ? "" : ", ") + std::string(option.flag + 2);
    return keys;
}

}  // namespace

std::vector<std::string> ConfigFiles()
{
    if (const char* chosen = std::getenv("QZ_CONFIG"))
        return *chosen ? std::vector<std::string>{chosen} : std::vector<std::string>{};
    std::vector<std::string> files;
    const char* configHome = std::getenv("XDG_CONFIG_HOME");
    const char* home = std::getenv("HOME");
    // A relative XDG_CONFIG_HOME is ignored and HOME/.config is used instead.
    if (configHome && *configHome == '/')
        files.push_back(std::string(configHome) + "/qzsettings.conf");
    else if (home && *home)
        files.push_back(std::string(home) + "/.config/qzsettings.conf");
    files.push_back("/etc/qzsettings.conf");
    return files;
}

void FillFromConfigFile(Settings& settings, const std::string& path)
{
    std::ifstream file(path);
    if (!file) {
        // A file that does not exist is skipped; any other open failure stops the start.
        if (errno == ENOENT) return;
        throw StartError("cannot read the configuration file " + path + ": " + std::strerror(errno));
    }
    std::set<std::string> seen;
    std::string line;
    for (int number = 1; std::getline(file, line); ++number) {
        const std::string text = trimmed(line);
        if (text.empty() || text[0] == '#') continue;
        const std::string where = path + ":" + std::to_string(number) + ": ";
        const std::size_t equals = text.find('=');
        if (equals == std::string::npos) throw StartError(where + "expected key = value");
        const std::string key = trimmed(text.substr(0, equals));
        const Option* option = optionOfKey(key);
        if (!option) throw StartError(where + "unknown key '" + key + "' (known: " + keysKnown() + ")");
        // A key may appear once per file; each file has its own set, so two files may both set it.
        if (!seen.insert(key).second) throw StartError(where + "'" + key + "' is set twice");
        const TextField field = std::get<TextField>(option->field);
        const std::string value = trimmed(text.substr(equals + 1));
        // An empty value leaves the field unset, so a later file can still fill it.
        if (!(settings.*field) && !value.empty()) settings.*field = value;
    }
    if (file.bad()) throw StartError("cannot read the configuration file " + path + ": " + std::strerror(errno));
}

}  // namespace qzsettings
