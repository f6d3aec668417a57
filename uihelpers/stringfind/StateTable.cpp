/*
 * Keeps one number per distinct node list, each number owning a 256-entry transition row and a
 * 256-entry plain-step row.
 */
#include "StateTable.h"

namespace stringfind {

int StateTable::Intern(const std::vector<int>& nodes)
{
    const auto [entry, added] = m_numbers.try_emplace(nodes, Count());
    if (added) {
        // Map keys never move, so this pointer stays valid.
        m_lists.push_back(&entry->first);
        m_transitions.resize(m_transitions.size() + 256, kUnknown);
        m_plain.resize(m_plain.size() + 256, kUnknown);
    }
    return entry->second;
}

}  // namespace stringfind
