// The compiled program of a CStringFind, shared by copies with a reference count, and the
// node format that the compiler writes and the matcher reads.
//
// A node is a 3-byte header (opcode, then the big-endian offset of the next node: forward,
// or backward for BACK; 0 for none) followed by its operand:
//   EXACTLY  the character's bytes and a zero byte
//   ANYOF / ANYBUT  a 32-byte bitmap of single bytes, a big-endian 16-bit count N, then N
//            ranges of double-byte codes, each two big-endian 16-bit codes (first, last)
//   others   none
#pragma once

#include <array>
#include <atomic>
#include <memory>
#include <mutex>
#include <string>

namespace stringfind {

class NodeGraph;
struct ScanCache;

enum Opcode : unsigned char {
    END = 0,      // the match is complete
    BOL = 1,      // start of the text
    EOL = 2,      // end of the text
    ANY = 3,      // any one character
    ANYOF = 4,    // one character of the set
    ANYBUT = 5,   // one character outside the set
    BRANCH = 6,   // try the operand, then the next BRANCH of the chain
    BACK = 7,     // back to an earlier node
    EXACTLY = 8,  // this one character
    NOTHING = 9,  // matches the empty text
    OPEN = 20,    // OPEN + n: group n starts here
    CLOSE = 30,   // CLOSE + n: group n ends here
};

constexpr int kHeaderSize = 3;
constexpr int kSetBitmapSize = 32;
constexpr int kMaxProgramSize = 0xFFFF;  // offsets are 16 bits

inline unsigned char OpOf(const unsigned char* node)
{
    return node[0];
}
inline const unsigned char* OperandOf(const unsigned char* node)
{
    return node + kHeaderSize;
}
// The node after `node`, null at the end of a chain.
const unsigned char* NextOf(const unsigned char* node);
// True when the set operand at `set` holds the character with `code`.
bool SetHolds(const unsigned char* set, unsigned code);

// What the search learns from a program before it runs it.
struct SearchAids {
    std::array<bool, 256> firstBytes{};  // bytes that can begin a match
    bool matchesEmpty = false;           // a match may be empty (every position is a candidate)
    bool anchored = false;               // every match starts at the start of the text
    std::string prefix;                  // bytes every match begins with
    std::string required;                // bytes every match holds somewhere
};

class StringFindProgram {
public:
    explicit StringFindProgram(int size);
    StringFindProgram(const StringFindProgram&) = delete;
    StringFindProgram& operator=(const StringFindProgram&) = delete;

    void AddRef() noexcept;
    // Gives back a reference; the program is freed with the last one.
    void Release() noexcept;

    char* Bytes() noexcept { return m_bytes.get(); }
    const unsigned char* Code() const noexcept { return reinterpret_cast<const unsigned char*>(m_bytes.get()); }
    int Size() const noexcept { return m_nSize; }
    // The program as a graph of nodes, read on first use (from any thread) and kept.
    const NodeGraph& Graph() const;
    // What the scans keep between searches; use it only while holding ScanCacheLock().
    ScanCache& Cache() const { return *m_scanCache; }
    std::mutex& ScanCacheLock() const { return m_scanCacheLock; }

    SearchAids aids;
    int emitted = 0;    // bytes the emitting pass wrote
    int slotCount = 2;  // match slots in use: two for the whole match and two per group

private:
    ~StringFindProgram();

    std::atomic<int> m_nRefs{1};
    int m_nSize;
    std::unique_ptr<char[]> m_bytes;
    mutable std::once_flag m_graphRead;
    mutable std::unique_ptr<NodeGraph> m_graph;
    mutable std::mutex m_scanCacheLock;
    std::unique_ptr<ScanCache> m_scanCache;
};

}  // namespace stringfind
