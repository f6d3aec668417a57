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
    // Every state's row of 256 transitions, one after another; valid until the next Intern.
    const int* Transitions() const { return m_transitions.data(); }

private:
    std::map<std::vector<int>, int> m_numbers;
    std::vector<const std::vector<int>*> m_lists;  // the keys of m_numbers, by number
    std::vector<int> m_transitions;                // 256 a state
};

}  // namespace stringfind
