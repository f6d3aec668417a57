// The options of qzsettings: one table gives each option's flag, value, environment
// variable, help and the field of Settings it fills. The parser, the help and the command
// table are all built from it.
#pragma once

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "Settings.h"

namespace qzsettings {

// The field an option fills: a text, or a flag that is set when the option is given.
using TextField = std::optional<std::string> Settings::*;
using FlagField = bool Settings::*;
using Field = std::variant<TextField, FlagField>;

struct Option {
    const char* flag;      // "--db"
    const char* value;     // the value's name in the help ("ADDRESS"); null for a flag
    const char* variable;  // the environment variable that stands in when the option is
                           // absent, or null
    const char* excludes;  // an option that may not be given together with this one, or null
    const char* help;      // for --help; a line break starts a continuation line
    Field field;
};

// The options every command takes, before or after the command's name.
const std::vector<Option>& GlobalOptions();

// The row of the option that fills `field`, among all options (the commands' own too).
// Throws std::logic_error when no row does: the tables disagree.
const Option& OptionOf(Field field);

// Fills the field of `option` in `settings` with `value` (ignored for a flag).
void Fill(Settings& settings, const Option& option, const std::string& value);

// Fills every text field that was not given from its environment variable, when that is
// set and not empty.
void FillFromEnvironment(Settings& settings);

}  // namespace qzsettings
