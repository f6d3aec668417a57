#include "SpanScan.h"

#include <algorithm>
#include <cstdint>
#include <mutex>
#include <vector>

#include "Candidates.h"
#include "GbkChars.h"
#include "NodeGraph.h"
#include "ScanCache.h"
#include "StateTable.h"

namespace stringfind {

namespace {

// More sets than this and the scan gives the search back to the paths: the table's memory
// stays under 8 MiB, whatever the pattern.
constexpr int kMaxStates = 4096;

// Marks nodes as seen, forgetting all of them at once.
class SeenNodes {
public:
    explicit SeenNodes(int count) : m_stamps(count, 0) {}
    void Forget() { ++m_stamp; }
    // True the first time `node` is seen since the last Forget.
    bool See(int node)
    {
        if (m_stamps[node] == m_stamp) return false;
        m_stamps[node] = m_stamp;
        return true;
    }

private:
    std::vector<std::uint64_t> m_stamps;
    std::uint64_t m_stamp = 1;
};

// What the scans share: the text, its length, and the conditions of empty steps there.
struct ScanText {
    const unsigned char* text;
    int length;

    // Positions other than the text's two ends read alike, so what a set does there is kept.
    bool Inside(int position) const { return position > 0 && position < length; }
    bool Allows(StepWhen when, int position) const { return StepAllowed(when, position, length); }
};

// What both scans read: the program's graph, where matches may start, the text.
class SetScan {
protected:
    SetScan(const NodeGraph& graph, const SearchAids& aids, ScanText text)
        : m_graph(graph), m_candidates(aids, text.text, text.length), m_text(text), m_seen(graph.Count())
    {
    }

    const NodeGraph& m_graph;
    Candidates m_candidates;
    ScanText m_text;
    SeenNodes m_seen;
};

// Reads the text forward and finds where the preferred leftmost match ends. A set is the list
// of nodes where paths stand before their empty steps are followed, in the order of
// preference; a path from the start joins last at every position a match may start, until a
// match is found: the one-path search's own order, without its slots. Once a match is found
// no path joins any more, and the set says so with kMatched at its end.
class ForwardScan : SetScan {
public:
    ForwardScan(const NodeGraph& graph, const SearchAids& aids, ScanText text, StateTable& states)
        : SetScan(graph, aids, text), m_states(states)
    {
    }

    // On Match, `end` is where the match ends and `liveFrom` a position at or before its start
    // from which every byte up to `end` was read as a character of its own; `start` is where
    // it starts when the scan could tell, else -1.
    SpanAnswer Run(int& start, int& end, int& liveFrom);

private:
    static constexpr int kMatched = -1;

    // What one position does to a set: the set at the next position, times two, plus one when
    // a path reaches the end at this position.
    int Advance(int state, int position, unsigned char byte);
    int CachedAdvance(int state, int position, unsigned char byte);
    // Where the paths of `state` wait at `position`, a path from the start joining when one
    // may: waiting nodes and, last, an end; paths after the first end are dropped.
    void Waiting(int state, int position, std::vector<int>& waiting);
    bool Matched(int state) const;
    // Reads on from `position` with the paths of `state` until none is left or the text ends.
    SpanAnswer Scan(int state, int position, int& end, int& liveFrom);

    StateTable& m_states;
    int m_none = 0;            // no path, no match yet
    int m_noneAfterMatch = 0;  // no path, a match found
    std::vector<int> m_waiting;
    std::vector<int> m_pending;
};

bool ForwardScan::Matched(int state) const
{
    const std::vector<int>& nodes = m_states.Nodes(state);
    return !nodes.empty() && nodes.back() == kMatched;
}

void ForwardScan::Waiting(int state, int position, std::vector<int>& waiting)
{
    std::vector<int> paths = m_states.Nodes(state);
    if (Matched(state))
        paths.pop_back();
    else if (m_candidates.At(position))
        paths.push_back(NodeGraph::kStart);
    waiting.clear();
    m_seen.Forget();
    for (int path : paths) {
        m_pending.push_back(path);
        while (!m_pending.empty()) {
            const int node = m_pending.back();
            m_pending.pop_back();
            if (!m_seen.See(node)) continue;
            if (m_graph.Waits(node) || m_graph.IsEnd(node)) {
                waiting.push_back(node);
                continue;
            }
            const std::vector<NodeGraph::Step>& steps = m_graph.StepsOut(node);
            for (auto step = steps.rbegin(); step != steps.rend(); ++step)
                if (m_text.Allows(step->when, position)) m_pending.push_back(step->node);
        }
    }
    const auto end = std::find_if(waiting.begin(), waiting.end(), [&](int node) { return m_graph.IsEnd(node); });
    if (end != waiting.end()) waiting.erase(end + 1, waiting.end());
}

int ForwardScan::Advance(int state, int position, unsigned char byte)
{
    Waiting(state, position, m_waiting);
    const bool ends = !m_waiting.empty() && m_graph.IsEnd(m_waiting.back());
    std::vector<int> paths;
    m_seen.Forget();
    for (int node : m_waiting) {
        if (!m_graph.Waits(node) || !m_graph.Accepts(node, byte)) continue;
        const int next = m_graph.Next(node);
        if (next >= 0 && m_seen.See(next)) paths.push_back(next);
    }
    if (ends || Matched(state)) paths.push_back(kMatched);
    return m_states.Intern(paths) * 2 + ends;
}

int ForwardScan::CachedAdvance(int state, int position, unsigned char byte)
{
    int to = m_states.Transition(state, byte);
    if (to == StateTable::kUnknown) {
        to = Advance(state, position, byte);
        m_states.SetTransition(state, byte, to);
        // Steps that stay without paths are left to the candidates' faster skipping.
        const int next = to >> 1;
        if (!(to & 1) && next != m_noneAfterMatch && !(state == m_none && next == m_none))
            m_states.SetPlain(state, byte, next);
    }
    return to;
}

SpanAnswer ForwardScan::Run(int& start, int& end, int& liveFrom)
{
    m_none = m_states.Intern({});
    m_noneAfterMatch = m_states.Intern({kMatched});
    // The first position where a match may start is tried alone first: a match from there is
    // the leftmost one, and no backward scan is needed to find its start. Only paths from there
    // are followed, as after a match.
    const int first = m_candidates.Next(0);
    const SpanAnswer alone = Scan(m_states.Intern({NodeGraph::kStart, kMatched}), first, end, liveFrom);
    start = alone == SpanAnswer::Match ? first : -1;
    if (alone != SpanAnswer::NoMatch) return alone;
    // No position before `first` may start a match, and the candidates are asked in order.
    return Scan(m_none, first, end, liveFrom);
}

SpanAnswer ForwardScan::Scan(int state, int position, int& end, int& liveFrom)
{
    const unsigned char* text = m_text.text;
    const int length = m_text.length;
    liveFrom = position;
    bool matched = false;
    for (;;) {
        if (m_states.Count() > kMaxStates) return SpanAnswer::GaveUp;
        if (state == m_none) liveFrom = position = m_candidates.Next(position);
        if (state == m_noneAfterMatch || position >= length) break;
        if (position > 0) {
            // Plain steps inside the text, in one tight loop: most of the text.
            const int* plain = m_states.PlainRows();
            const int noneRow = m_none * 256;
            int row = state * 256;
            while (position < length && plain[row + text[position]] != StateTable::kUnknown) {
                if (row == noneRow) liveFrom = position;
                row = plain[row + text[position]];
                ++position;
            }
            state = row / 256;
            if (position >= length) continue;
        }
        const unsigned char byte = text[position];
        if (IsLeadByte(byte)) {
            // Paths cannot read a character of two bytes here; with none waiting, it is passed.
            Waiting(state, position, m_waiting);
            if (std::any_of(m_waiting.begin(), m_waiting.end(), [&](int node) { return m_graph.Waits(node); }))
                return SpanAnswer::GaveUp;
            if (!m_waiting.empty()) end = position, matched = true;
            state = matched || Matched(state) ? m_noneAfterMatch : m_none;
            position += CharLength(text + position, text + length);
            continue;
        }
        const int to = m_text.Inside(position) ? CachedAdvance(state, position, byte) : Advance(state, position, byte);
        if (to & 1) end = position, matched = true;
        state = to >> 1;
        ++position;
    }
    if (position >= length && state != m_noneAfterMatch) {
        Waiting(state, length, m_waiting);
        if (!m_waiting.empty() && m_graph.IsEnd(m_waiting.back())) end = length, matched = true;
    }
    return matched ? SpanAnswer::Match : SpanAnswer::NoMatch;
}

// Reads the text backward from a match's end and finds the leftmost position from which a
// match reaches that end. A set holds the nodes from which the rest of the text, up to the
// end, can be matched; order does not matter here.
class BackwardScan : SetScan {
public:
    BackwardScan(const NodeGraph& graph, const SearchAids& aids, ScanText text, ScanCache& cache)
        : SetScan(graph, aids, text), m_states(cache.backward), m_holdsStart(cache.backwardHoldsStart)
    {
    }

    // The start of the match that ends at `end`, looked for no further back than `lowest`;
    // -1 when the sets grew too many.
    int Run(int end, int lowest);

private:
    int Close(std::vector<int> nodes, int position);
    int Step(int state, int position);
    bool HoldsStart(int state);

    StateTable& m_states;
    std::vector<signed char>& m_holdsStart;
    int m_nothing = 0;  // the empty set: no match reaches the end from here
};

bool BackwardScan::HoldsStart(int state)
{
    if (m_holdsStart.size() <= static_cast<std::size_t>(state)) m_holdsStart.resize(state + 1, -1);
    if (m_holdsStart[state] < 0) {
        const std::vector<int>& nodes = m_states.Nodes(state);
        m_holdsStart[state] = std::binary_search(nodes.begin(), nodes.end(), NodeGraph::kStart);
    }
    return m_holdsStart[state] != 0;
}

int BackwardScan::Close(std::vector<int> nodes, int position)
{
    m_seen.Forget();
    for (int node : nodes) m_seen.See(node);
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        for (const NodeGraph::Step& step : m_graph.StepsIn(nodes[i]))
            if (m_text.Allows(step.when, position) && m_seen.See(step.node)) nodes.push_back(step.node);
    }
    std::sort(nodes.begin(), nodes.end());
    return m_states.Intern(nodes);
}

int BackwardScan::Step(int state, int position)
{
    const unsigned char byte = m_text.text[position];
    const bool inside = m_text.Inside(position);
    if (inside && m_states.Transition(state, byte) != StateTable::kUnknown) return m_states.Transition(state, byte);
    std::vector<int> before;
    for (int node : m_states.Nodes(state))
        for (int waiting : m_graph.WaitsInto(node))
            if (m_graph.Accepts(waiting, byte)) before.push_back(waiting);
    const int to = Close(std::move(before), position);
    if (inside) {
        m_states.SetTransition(state, byte, to);
        if (to != m_nothing && !HoldsStart(to)) m_states.SetPlain(state, byte, to);
    }
    return to;
}

int BackwardScan::Run(int end, int lowest)
{
    std::vector<int> ends;
    for (int node = 0; node < m_graph.Count(); ++node)
        if (m_graph.IsEnd(node)) ends.push_back(node);
    m_nothing = m_states.Intern({});
    int state = Close(ends, end);
    int position = end;
    int start = HoldsStart(state) && m_candidates.At(position) ? position : -1;
    while (state != m_nothing && position > lowest) {
        if (m_states.Count() > kMaxStates) return -1;
        state = Step(state, --position);
        if (HoldsStart(state) && m_candidates.At(position)) start = position;
        // Plain steps inside the text, in one tight loop: most of the text.
        const int* plain = m_states.PlainRows();
        int row = state * 256;
        while (position > lowest && position > 1 && plain[row + m_text.text[position - 1]] != StateTable::kUnknown) {
            row = plain[row + m_text.text[position - 1]];
            --position;
        }
        state = row / 256;
    }
    return start;
}

}  // namespace

SpanAnswer FindMatchSpan(const StringFindProgram& program, const unsigned char* text, int length, int& start, int& end)
{
    // Searches in other threads at the same moment learn on a cache of their own.
    std::unique_lock<std::mutex> lock(program.ScanCacheLock(), std::try_to_lock);
    ScanCache own;
    ScanCache& cache = lock.owns_lock() ? program.Cache() : own;
    if (cache.forward.Count() > kMaxStates || cache.backward.Count() > kMaxStates) cache = ScanCache{};
    const NodeGraph& graph = program.Graph();
    const ScanText scanText{text, length};
    int liveFrom = 0;
    const SpanAnswer answer = ForwardScan(graph, program.aids, scanText, cache.forward).Run(start, end, liveFrom);
    if (answer != SpanAnswer::Match || start >= 0) return answer;
    start = BackwardScan(graph, program.aids, scanText, cache).Run(end, liveFrom);
    return start < 0 ? SpanAnswer::GaveUp : SpanAnswer::Match;
}

}  // namespace stringfind
