#include "GroupScan.h"

#include <cstdint>
#include <vector>

#include "NodeGraph.h"

namespace stringfind {

namespace {

// Bits for the nodes tried at each position; a longer span is left to the search by paths.
constexpr std::int64_t kMaxTriedBits = std::int64_t{32} << 20;

class GroupWalk {
public:
    GroupWalk(const NodeGraph& graph, const unsigned char* text, int length, int start, int end)
        : m_graph(graph),
          m_text(text),
          m_length(length),
          m_start(start),
          m_end(end),
          m_span(end - start + 1),
          m_tried((static_cast<std::size_t>(graph.Count()) * m_span + 63) / 64, 0)
    {
    }

    bool Run(int slots[kSlotCount]);

private:
    // One thing left to do: try `node` at `position`, or (slot >= 0) put a slot's value back.
    struct Job {
        int node;
        int position;
        int slot;
    };

    // True the first time `node` is tried at `position`.
    bool FirstTry(int node, int position);
    // Follows one path from `node` at `position` until it fails (false) or reaches the end.
    bool Follow(int node, int position, int slots[kSlotCount]);

    const NodeGraph& m_graph;
    const unsigned char* m_text;
    int m_length;
    int m_start;
    int m_end;
    int m_span;
    std::vector<std::uint64_t> m_tried;
    std::vector<Job> m_jobs;
};

bool GroupWalk::FirstTry(int node, int position)
{
    const std::size_t bit = static_cast<std::size_t>(node) * m_span + (position - m_start);
    const std::uint64_t mask = std::uint64_t{1} << (bit % 64);
    if (m_tried[bit / 64] & mask) return false;
    m_tried[bit / 64] |= mask;
    return true;
}

bool GroupWalk::Follow(int node, int position, int slots[kSlotCount])
{
    for (;;) {
        // Tried before at this position: it failed then, and fails again now. Paths past the
        // known end cannot give the match either.
        if (position > m_end || !FirstTry(node, position)) return false;
        if (m_graph.IsEnd(node)) return position == m_end;
        if (m_graph.Waits(node)) {
            if (position == m_end || !m_graph.Accepts(node, m_text[position]) || m_graph.Next(node) < 0) return false;
            node = m_graph.Next(node);
            ++position;
            continue;
        }
        const int slot = m_graph.SlotSet(node);
        if (slot >= 0) {
            m_jobs.push_back({0, slots[slot], slot});  // the old value rides in `position`
            slots[slot] = position;
        }
        // The first step allowed is followed now; the others wait, the preferred on top.
        const std::vector<NodeGraph::Step>& steps = m_graph.StepsOut(node);
        int first = -1;
        for (auto step = steps.rbegin(); step != steps.rend(); ++step) {
            if (!StepAllowed(step->when, position, m_length)) continue;
            if (first >= 0) m_jobs.push_back({first, position, -1});
            first = step->node;
        }
        if (first < 0) return false;
        node = first;
    }
}

bool GroupWalk::Run(int slots[kSlotCount])
{
    std::fill_n(slots, kSlotCount, -1);
    m_jobs.push_back({NodeGraph::kStart, m_start, -1});
    while (!m_jobs.empty()) {
        const Job job = m_jobs.back();
        m_jobs.pop_back();
        if (job.slot >= 0) {
            slots[job.slot] = job.position;
            continue;
        }
        if (Follow(job.node, job.position, slots)) {
            slots[0] = m_start;
            slots[1] = m_end;
            return true;
        }
    }
    return false;
}

}  // namespace

bool FindGroups(const StringFindProgram& program, const unsigned char* text, int length, int start, int end,
                int slots[kSlotCount])
{
    const NodeGraph& graph = program.Graph();
    if (static_cast<std::int64_t>(graph.Count()) * (end - start + 1) > kMaxTriedBits) return false;
    return GroupWalk(graph, text, length, start, end).Run(slots);
}

}  // namespace stringfind
