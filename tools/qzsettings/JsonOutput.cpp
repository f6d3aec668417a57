/*
 * Writes each item compactly on its own indented line between brackets, with the comma leading the
 * next line; an empty list prints "[]".
 */
#include "JsonOutput.h"

#include <cstdio>

namespace qzsettings {

void PrintJsonArray(const std::vector<nlohmann::ordered_json>& items)
{
    std::printf("[");
    for (std::size_t i = 0; i < items.size(); ++i) {
        std::string line = items[i].dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        std::printf("%s\n  %s", i ? "," : "", line.c_str());
    }
    std::printf("%s]\n", items.empty() ? "" : "\n");
}

}  // namespace qzsettings
