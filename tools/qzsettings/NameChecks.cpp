/*
 * Refuses names that would break the stored list of computers or the per-user settings folder, by
 * throwing StartError with the name escaped. UsesUserFolder tells which commands need that folder
 * at all.
 */
#include "NameChecks.h"

#include <algorithm>
#include <cstring>

#include "Command.h"
#include "StartError.h"
#include "Text.h"

namespace qzsettings {

namespace {

// The longest name of one folder on the file systems the settings live on.
constexpr std::size_t kLongestFolderName = 255;

bool HasControlCharacter(const std::string& name)
{
    return std::any_of(name.begin(), name.end(), [](char ch) {
        // The unsigned cast keeps UTF-8 bytes from 0x80 up from counting as control characters.
        const auto byte = static_cast<unsigned char>(ch);
        return byte < 0x20 || byte == 0x7F;
    });
}

[[noreturn]] void Refuse(const std::string& what, const std::string& name, const std::string& why)
{
    throw StartError(what + " '" + Escaped(name) + "' cannot be used: " + why);
}

}  // namespace

void CheckMachineName(const std::string& what, const std::string& name)
{
    // For example "pc;2" would read as two computers once joined into the list.
    if (name.find(';') != std::string::npos)
        Refuse(what, name, "it holds ';', which separates the names in a stored file's list of computers");
    if (HasControlCharacter(name)) Refuse(what, name, "it holds a control character such as a line break");
}

void CheckFolderName(const std::string& what, const std::string& name)
{
    const std::string why = "a user's settings folder is named after it, and ";
    if (name == "." || name == "..") Refuse(what, name, why + "it names a folder itself or its parent");
    if (name.find_first_of("/\\") != std::string::npos) Refuse(what, name, why + "it holds a folder separator");
    if (HasControlCharacter(name)) Refuse(what, name, why + "it holds a control character such as a line break");
    // The limit is in bytes, so a name in a multi-byte encoding reaches it with fewer characters.
    if (name.size() > kLongestFolderName)
        Refuse(what, name, why + "it is longer than " + std::to_string(kLongestFolderName) + " bytes");
}

bool UsesUserFolder(const Command& command)
{
    // These four commands work on database rows only; every other command uses the user's folder.
    for (const char* rowsOnly : {"init", "list", "remove", "history-versions"})
        if (std::strcmp(command.name, rowsOnly) == 0) return false;
    return true;
}

}  // namespace qzsettings
