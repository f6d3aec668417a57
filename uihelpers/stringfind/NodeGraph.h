// A compiled program seen as a graph of nodes, for the scans that follow every path at once
// as one set of nodes (SpanScan.h). Only texts of single-byte characters are read this way,
// so each character node's answer is worked out once for every byte.
#pragma once

#include <bitset>
#include <vector>

#include "StringFindProgram.h"

namespace stringfind {

// When a step that consumes nothing may be taken.
enum class StepWhen : unsigned char {
    Always,
    AtTextStart,  // ^
    AtTextEnd,    // $
};

// Whether a step taken `when` may be taken at `position` of a text of `length` bytes.
inline bool StepAllowed(StepWhen when, int position, int length)
{
    return when == StepWhen::Always || (when == StepWhen::AtTextStart && position == 0) ||
           (when == StepWhen::AtTextEnd && position == length);
}

class NodeGraph {
public:
    // An empty step: the node it leads to (its target, or where it comes from in the
    // reversed lists) and when it may be taken.
    struct Step {
        int node;
        StepWhen when;
    };

    // Reads every node reachable from the program's start. Nodes are numbered from 0 (the
    // start) in the order they are found.
    explicit NodeGraph(const StringFindProgram& program);

    int Count() const { return static_cast<int>(m_nodes.size()); }
    static constexpr int kStart = 0;

    bool IsEnd(int node) const { return m_nodes[node].kind == Kind::End; }
    // A node that waits for a character (possibly one it never accepts).
    bool Waits(int node) const { return m_nodes[node].kind == Kind::Waits; }
    // Whether the waiting node `node` accepts the single-byte character `byte`.
    bool Accepts(int node, unsigned char byte) const { return m_nodes[node].accepts[byte]; }
    // Where a waiting node leads once its character is consumed; -1 for nowhere.
    int Next(int node) const { return m_nodes[node].next; }
    // The match slot an empty node sets to the position it is passed at (a group's start or
    // end); -1 for none.
    int SlotSet(int node) const { return m_nodes[node].slot; }
    // The empty steps out of `node`, in the order the backtracking rule prefers them.
    const std::vector<Step>& StepsOut(int node) const { return m_nodes[node].stepsOut; }
    // The empty steps into `node`, each naming the node it comes from.
    const std::vector<Step>& StepsIn(int node) const { return m_nodes[node].stepsIn; }
    // The waiting nodes whose character leads to `node`.
    const std::vector<int>& WaitsInto(int node) const { return m_nodes[node].waitsInto; }

private:
    enum class Kind : unsigned char { Empty, Waits, End };
    struct Node {
        const unsigned char* code = nullptr;
        Kind kind = Kind::Empty;
        int next = -1;
        int slot = -1;
        std::bitset<256> accepts;
        std::vector<Step> stepsOut;
        std::vector<Step> stepsIn;
        std::vector<int> waitsInto;
    };

    int NumberOf(const unsigned char* code);
    void Read(int node);
    void ReadEmptySteps(int node);

    const unsigned char* m_code;
    std::vector<int> m_numbers;  // node number by offset in the program, -1 when unread
    std::vector<Node> m_nodes;
};

}  // namespace stringfind
