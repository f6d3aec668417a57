// Names that every later sync would trip over, refused before the command starts: a
// computer's name goes into the ';'-separated list of the computers that hold a stored file,
// and a user's log name is the name of the user's settings folder.
#pragma once

#include <string>

namespace qzsettings {

struct Command;

// Throws StartError naming `what` when `name` (UTF-8) holds ';' or a control character.
void CheckMachineName(const std::string& what, const std::string& name);

// Throws StartError naming `what` when `name` (UTF-8) cannot be the name of one folder: "."
// or "..", a '/' or '\', a control character, or more than 255 bytes.
void CheckFolderName(const std::string& what, const std::string& name);

// True for the commands that work on the user settings folder or on the marks of this
// computer; init, list and remove touch only the stored rows, so that rows stored under any
// name by an older client can still be listed and removed, and history-versions only the
// options.
bool UsesUserFolder(const Command& command);

}  // namespace qzsettings
