/*
 * Walks the node format by following next offsets and testing set membership. It also holds the
 * compiled bytes, a node graph built on first use and a scan cache, all freed with the last
 * reference.
 */
#include "StringFindProgram.h"

#include "NodeGraph.h"
#include "ScanCache.h"

namespace stringfind {

const unsigned char* NextOf(const unsigned char* node)
{
    // Bytes 0x01 0x02 give offset 258; BACK steps back by it, every other opcode forward.
    const int offset = node[1] * 256 + node[2];
    if (offset == 0) return nullptr;
    return OpOf(node) == BACK ? node - offset : node + offset;
}

bool SetHolds(const unsigned char* set, unsigned code)
{
    // Bit code%8 of byte code/8, so code 65 is bit 1 of byte 8.
    if (code < 256) return (set[code / 8] >> (code % 8)) & 1;
    const unsigned char* ranges = set + kSetBitmapSize;
    const int count = ranges[0] * 256 + ranges[1];
    for (int i = 0; i < count; ++i) {
        const unsigned char* range = ranges + 2 + 4 * i;
        // Both ends of a range are included.
        if (code >= range[0] * 256u + range[1] && code <= range[2] * 256u + range[3]) return true;
    }
    return false;
}

StringFindProgram::StringFindProgram(int size)
    : m_nSize(size), m_bytes(new char[size]), m_scanCache(std::make_unique<ScanCache>())
{
}

StringFindProgram::~StringFindProgram() = default;

const NodeGraph& StringFindProgram::Graph() const
{
    // Concurrent first callers build the graph only once.
    std::call_once(m_graphRead, [this] { m_graph = std::make_unique<NodeGraph>(*this); });
    return *m_graph;
}

void StringFindProgram::AddRef() noexcept
{
    m_nRefs.fetch_add(1, std::memory_order_relaxed);
}

void StringFindProgram::Release() noexcept
{
    // acq_rel makes other holders' writes visible before the delete.
    if (m_nRefs.fetch_sub(1, std::memory_order_acq_rel) == 1) delete this;
}

}  // namespace stringfind
