/*
 * Finds the leftmost preferred match and its group offsets, trying cheaper routes first: a
 * required-run check, then FindMatchSpan, then FindGroups over a known span, and only when those
 * give up the path-by-path PikeSearch. PikeSearch keeps two ThreadLists, the paths waiting at the
 * current character and those waiting at the next. Follow fills a list with every empty step from
 * a node, setting slots in m_work and putting them back afterwards. Run moves each path over one
 * character in preference order, seeding a path from the start at each candidate position until a
 * match is found.
 */
#include "Matcher.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "Candidates.h"
#include "GbkChars.h"
#include "GroupScan.h"
#include "SpanScan.h"

namespace stringfind {

namespace {

// The paths alive at one text position, in the order the backtracking rule prefers them:
// for each, the node it waits at and its slots.
class ThreadList {
public:
    // One stamp per program offset lets Clear forget every seen node in constant time: a node
    // counts as seen when its stamp equals m_nStamp.
    ThreadList(int programSize, int slotCount) : m_stamps(programSize, 0), m_nSlotCount(slotCount) {}

    // Forgets every path (the nodes seen included).
    void Clear()
    {
        m_nodes.clear();
        m_slots.clear();
        ++m_nStamp;
    }
    // True the first time `node` is seen since the last Clear.
    bool See(int node)
    {
        if (m_stamps[node] == m_nStamp) return false;
        m_stamps[node] = m_nStamp;
        return true;
    }
    // Copies m_nSlotCount slots into the flat m_slots, so the caller may change its array
    // afterwards; Slots(i) points at the i-th copy.
    void Add(int node, const int* slots)
    {
        m_nodes.push_back(node);
        m_slots.insert(m_slots.end(), slots, slots + m_nSlotCount);
    }
    int Size() const { return static_cast<int>(m_nodes.size()); }
    int Node(int i) const { return m_nodes[i]; }
    const int* Slots(int i) const { return m_slots.data() + i * m_nSlotCount; }

private:
    std::vector<std::uint64_t> m_stamps;
    std::uint64_t m_nStamp = 1;
    int m_nSlotCount;
    std::vector<int> m_nodes;
    std::vector<int> m_slots;
};

class PikeSearch {
public:
    PikeSearch(const StringFindProgram& program, const unsigned char* text, int length)
        : m_code(program.Code()),
          m_text(text),
          m_length(length),
          m_candidates(program.aids, text, length),
          m_nSlotCount(program.slotCount),
          m_current(program.Size(), program.slotCount),
          m_next(program.Size(), program.slotCount)
    {
    }

    // Searches from every candidate position, or only from `onlyStart` when it is not -1.
    bool Run(int slots[kSlotCount], int onlyStart);

private:
    // One step item: a node to follow, or (slot >= 0) a slot value to put back.
    struct Pending {
        // Either a node offset to follow (slot -1) or an undo record that puts value back into
        // m_work[slot].
        int node;
        int slot;
        int value;
    };

    // Follows every path from `node` that consumes nothing at `position`, with the slots in
    // m_work, and adds the nodes where they wait (or the end) to `list`.
    void Follow(ThreadList& list, int node, int position);
    void FollowOne(ThreadList& list, int node, int position);
    // Whether the node at `node` accepts the character at `position` of `length` bytes.
    bool Accepts(int node, int position, int length) const;
    int Offset(const unsigned char* node) const { return static_cast<int>(node - m_code); }

    const unsigned char* m_code;
    const unsigned char* m_text;
    int m_length;
    Candidates m_candidates;
    int m_nSlotCount;
    ThreadList m_current;
    ThreadList m_next;
    std::vector<Pending> m_pending;
    int m_work[kSlotCount];
};

// Works depth first on an explicit stack. A node already seen in `list` at this position is
// skipped, because an earlier, preferred path reached it first.
void PikeSearch::Follow(ThreadList& list, int node, int position)
{
    m_pending.push_back({node, -1, 0});
    while (!m_pending.empty()) {
        const Pending item = m_pending.back();
        m_pending.pop_back();
        // An undo record pops only after everything pushed above it, the whole rest of that path,
        // so the old slot value returns before sibling alternatives are tried.
        if (item.slot >= 0) {
            m_work[item.slot] = item.value;
        } else if (list.See(item.node)) {
            FollowOne(list, item.node, position);
        }
    }
}

void PikeSearch::FollowOne(ThreadList& list, int offset, int position)
{
    const unsigned char* node = m_code + offset;
    const unsigned char* next = NextOf(node);
    const unsigned char op = OpOf(node);
    // The undo record goes below the continuation the caller pushes next, so the continuation runs
    // with the new value.
    const auto setSlot = [&](int slot) {
        m_pending.push_back({0, slot, m_work[slot]});
        m_work[slot] = position;
    };
    switch (op) {
        case NOTHING:
        case BACK:
            m_pending.push_back({Offset(next), -1, 0});
            return;
        case BRANCH: {
            if (!next || OpOf(next) != BRANCH) {
                m_pending.push_back({Offset(OperandOf(node)), -1, 0});
                return;
            }
            // Later alternatives go below earlier ones, so the first is followed first.
            const std::size_t base = m_pending.size();
            for (const unsigned char* branch = node; branch && OpOf(branch) == BRANCH; branch = NextOf(branch))
                m_pending.push_back({Offset(OperandOf(branch)), -1, 0});
            std::reverse(m_pending.begin() + static_cast<std::ptrdiff_t>(base), m_pending.end());
            return;
        }
        case BOL:
            // When the anchor fails nothing is pushed, and this path ends here.
            if (position == 0) m_pending.push_back({Offset(next), -1, 0});
            return;
        case EOL:
            if (position == m_length) m_pending.push_back({Offset(next), -1, 0});
            return;
        case END:
            // Slot 1 gets the position where END is reached; the END node stays in the list so Run
            // meets it in preference order.
            setSlot(1);
            list.Add(offset, m_work);
            return;
        default:
            break;
    }
    // Group n's open sets slot 2n and its close slot 2n+1; for example, group 3 sets slots 6 and
    // 7.
    if (op > OPEN && op <= OPEN + 9) {
        setSlot(2 * (op - OPEN));
        m_pending.push_back({Offset(next), -1, 0});
    } else if (op > CLOSE && op <= CLOSE + 9) {
        setSlot(2 * (op - CLOSE) + 1);
        m_pending.push_back({Offset(next), -1, 0});
    } else {
        list.Add(offset, m_work);
    }
}

bool PikeSearch::Accepts(int offset, int position, int length) const
{
    const unsigned char* node = m_code + offset;
    const unsigned char* ch = m_text + position;
    switch (OpOf(node)) {
        case ANY:
            return true;
        case EXACTLY: {
            const unsigned char* wanted = OperandOf(node);
            // The operand holds one character of one or two bytes ended by a zero byte: for one
            // byte wanted[1] must be 0, for two both bytes must agree and wanted[2] must be 0.
            return wanted[0] == ch[0] && (length == 1 ? wanted[1] == 0 : wanted[1] == ch[1] && wanted[2] == 0);
        }
        case ANYOF:
            return SetHolds(OperandOf(node), CharCode(ch, length));
        case ANYBUT:
            return !SetHolds(OperandOf(node), CharCode(ch, length));
        default:
            return false;
    }
}

bool PikeSearch::Run(int slots[kSlotCount], int onlyStart)
{
    bool matched = false;
    int position = onlyStart < 0 ? m_candidates.Next(0) : onlyStart;
    for (;;) {
        // A new path from the start joins last, so older starts stay preferred, and See in
        // m_current skips nodes those paths already hold. After a match no path joins.
        if (!matched && (onlyStart < 0 ? m_candidates.At(position) : position == onlyStart)) {
            std::fill(std::begin(m_work), std::end(m_work), -1);
            m_work[0] = position;
            Follow(m_current, 0, position);
        }
        if (m_current.Size() == 0) {
            // With no path alive the search stops once a match is known, at the text's end, or
            // when one start only was allowed; otherwise it skips to the next candidate, Clear
            // dropping what the failed seed marked.
            if (matched || position >= m_length || onlyStart >= 0) break;
            m_current.Clear();
            position = m_candidates.Next(position + CharLength(m_text + position, m_text + m_length));
            continue;
        }
        // At the text's end length is 0: END nodes are still checked, then the loop ends.
        const int length = position < m_length ? CharLength(m_text + position, m_text + m_length) : 0;
        for (int i = 0; i < m_current.Size(); ++i) {
            const int node = m_current.Node(i);
            // Reaching END records this path's slots and drops every less preferred path after it;
            // paths before it go on and may overwrite the slots with a match they prefer.
            if (OpOf(m_code + node) == END) {
                std::copy_n(m_current.Slots(i), m_nSlotCount, slots);
                matched = true;
                break;
            }
            if (length == 0 || !Accepts(node, position, length)) continue;
            std::copy_n(m_current.Slots(i), m_nSlotCount, m_work);
            Follow(m_next, Offset(NextOf(m_code + node)), position + length);
        }
        std::swap(m_current, m_next);
        m_next.Clear();
        if (length == 0) break;
        position += length;
    }
    return matched;
}

}  // namespace

bool Search(const StringFindProgram& program, const unsigned char* text, int length, int slots[kSlotCount])
{
    const std::string& required = program.aids.required;
    // A required run absent from the text rules out any match before any scan.
    if (!required.empty() && !memmem(text, length, required.data(), required.size())) return false;
    std::fill_n(slots, kSlotCount, -1);
    int start = -1;
    int end = -1;
    switch (FindMatchSpan(program, text, length, start, end)) {
        case SpanAnswer::NoMatch:
            return false;
        case SpanAnswer::Match:
            // With only the whole-match slots there are no groups to find, so the span is the
            // answer.
            if (program.slotCount == 2) {
                slots[0] = start;
                slots[1] = end;
                return true;
            }
            if (FindGroups(program, text, length, start, end, slots)) return true;
            std::fill_n(slots, kSlotCount, -1);
            // FindGroups gave up on a long span; the path search then runs from the known start
            // only.
            return PikeSearch(program, text, length).Run(slots, start);
        case SpanAnswer::GaveUp:
            break;
    }
    // The span scan gave up, so every candidate position is searched by paths.
    return PikeSearch(program, text, length).Run(slots, -1);
}

}  // namespace stringfind
