// The sets of nodes a scan has met, each kept once under a number, with where each byte
// leads from it once that is known.
#pragma once

#include <map>
#include <vector>

namespace stringfind {

class StateTable {
public:
    static constexpr int kUnknown = -1;

    // The number of the list `nodes`, adding it when new.
    int Intern(const std::vector<int>& nodes);
    const std::vector<int>& Nodes(int state) const { return *m_lists[state]; }
    // Where `byte` leads from `state`: a state's number, or kUnknown until it is set.
    int Transition(int state, unsigned char byte) const { return m_transitions[state * 256 + byte]; }
    void SetTransition(int state, unsigned char byte, int to) { m_transitions[state * 256 + byte] = to; }
    int Count() const { return static_cast<int>(m_lists.size()); }
    // Marks the step on `byte` from `state` to `to` as plain: nothing but the set changes, so
    // a tight loop may take it without looking further.
    void SetPlain(int state, unsigned char byte, int to) { m_plain[state * 256 + byte] = to * 256; }
    // The plain steps: for the row of a state (its number times 256) plus a byte, the row of
    // the state it leads to, or kUnknown. Valid until the next Intern.
    const int* PlainRows() const { return m_plain.data(); }

private:
    std::map<std::vector<int>, int> m_numbers;
    std::vector<const std::vector<int>*> m_lists;  // the keys of m_numbers, by number
    std::vector<int> m_transitions;                // 256 a state
    std::vector<int> m_plain;                      // 256 a state
};

}  // namespace stringfind
