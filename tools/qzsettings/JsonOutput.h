// --json output: an array with one object a line, so that a line-oriented tool can take it
// apart too. Text that is not valid UTF-8 is replaced, never written raw.
#pragma once

#include <nlohmann/json.hpp>
#include <vector>

namespace qzsettings {

void PrintJsonArray(const std::vector<nlohmann::ordered_json>& items);

}  // namespace qzsettings
