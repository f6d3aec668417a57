// CMap: the framework's hash map from small keys (handles, pointers, integers) to values.
//
// Its layout is fixed and observable through iteration order:
//  - a table of 17 buckets, allocated at the first insertion and never resized (released
//    again when the map becomes empty);
//  - a key's bucket is (key value >> 4) % 17, the key value read as an unsigned integer of
//    pointer width;
//  - within a bucket the entries form a chain, the newest first;
//  - entries are taken from blocks of 10 at a time, and removed entries are reused before a
//    new block is taken. All blocks are released when the map becomes empty.
// A walk with GetStartPosition/GetNextAssoc visits the buckets in order and each chain from
// its head. Keys are bare values: the map does not know whether what a handle names still
// exists. The map is not copyable and is used by one thread at a time.
//
// KEY and VALUE are stored; ARG_KEY and ARG_VALUE are the types the members take them as
// (e.g. CMap<HTREEITEM, HTREEITEM, CItemColorFont, CItemColorFont&>).
#pragma once

#include <cstdint>
#include <memory>
#include <new>
#include <type_traits>
#include <vector>

#include "fw/Position.h"
#include "fw/Win32Types.h"

// The hash of a key: its value read as an unsigned integer of pointer width, shifted right
// by 4. It keeps the full width, so that the bucket of a key above 2^36 is still taken from
// all of its bits.
template <class KEY>
inline std::uintptr_t HashKey(KEY key) noexcept
{
    std::uintptr_t value;
    if constexpr (std::is_pointer_v<KEY>)
        value = reinterpret_cast<std::uintptr_t>(key);
    else
        value = static_cast<std::uintptr_t>(key);
    return value >> 4;
}

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
class CMap {
public:
    // How many buckets the table has, made at the first insertion.
    static constexpr UINT kHashTableSize = 17;
    // How many entries are allocated at a time as the map grows.
    static constexpr int kBlockSize = 10;

    CMap() = default;
    CMap(const CMap&) = delete;
    CMap& operator=(const CMap&) = delete;
    ~CMap() { RemoveAll(); }

    // How many keys the map holds.
    ///@{
    int GetCount() const noexcept { return m_nCount; }
    int GetSize() const noexcept { return m_nCount; }
    ///@}
    // True when the map holds no key.
    bool IsEmpty() const noexcept { return m_nCount == 0; }
    // The number of buckets, kHashTableSize.
    UINT GetHashTableSize() const noexcept { return kHashTableSize; }

    // Copies the value of `key` into rValue; FALSE (rValue untouched) when the key is absent.
    BOOL Lookup(ARG_KEY key, VALUE& rValue) const
    {
        const CAssoc* assoc = find(key);
        if (assoc == nullptr) return FALSE;
        rValue = assoc->value;
        return TRUE;
    }

    // The value of `key`, added with a default-constructed value when the key is absent.
    VALUE& operator[](ARG_KEY key)
    {
        CAssoc* assoc = find(key);
        return assoc != nullptr ? assoc->value : insert(key)->value;
    }

    // Gives `key` the value `newValue`, adding the key when absent.
    void SetAt(ARG_KEY key, ARG_VALUE newValue) { (*this)[key] = newValue; }

    // Removes `key`; FALSE when it was absent.
    BOOL RemoveKey(ARG_KEY key)
    {
        if (!m_pHashTable) return FALSE;
        CAssoc** link = &m_pHashTable[bucketOf(key)];
        for (; *link != nullptr; link = &(*link)->pNext) {
            if ((*link)->key == key) {
                CAssoc* gone = *link;
                *link = gone->pNext;
                freeAssoc(gone);
                return TRUE;
            }
        }
        return FALSE;
    }

    // Removes every entry and releases the bucket table and the entry blocks.
    void RemoveAll() noexcept
    {
        if (m_pHashTable) {
            for (UINT b = 0; b < kHashTableSize; ++b)
                for (CAssoc* assoc = m_pHashTable[b]; assoc != nullptr;) {
                    CAssoc* next = assoc->pNext;
                    assoc->~CAssoc();
                    assoc = next;
                }
        }
        m_pHashTable.reset();
        m_blocks.clear();
        m_pFreeList = nullptr;
        m_nCount = 0;
    }

    // Start of a walk: null for an empty map.
    POSITION GetStartPosition() const noexcept { return m_nCount == 0 ? nullptr : beforeStart(); }

    // Gives the entry at rNextPosition and moves rNextPosition on (null after the last one).
    // The map must not change during a walk, except by SetAt on an existing key.
    void GetNextAssoc(POSITION& rNextPosition, KEY& rKey, VALUE& rValue) const
    {
        const CAssoc* assoc = rNextPosition == beforeStart() ? firstFrom(0) : toAssoc(rNextPosition);
        if (assoc == nullptr) {
            rNextPosition = nullptr;
            return;
        }
        const CAssoc* next = assoc->pNext != nullptr ? assoc->pNext : firstFrom(bucketOf(assoc->key) + 1);
        rNextPosition = next == nullptr ? nullptr : reinterpret_cast<POSITION>(const_cast<CAssoc*>(next));
        rKey = assoc->key;
        rValue = assoc->value;
    }

private:
    struct CAssoc {
        CAssoc* pNext;
        KEY key;
        VALUE value;
    };
    // An entry's storage: a live entry, or a link of the free list.
    union Slot {
        Slot() noexcept : nextFree(nullptr) {}
        ~Slot() {}
        Slot* nextFree;
        CAssoc assoc;
    };

    static UINT bucketOf(ARG_KEY key) noexcept { return static_cast<UINT>(HashKey<KEY>(key) % kHashTableSize); }
    static POSITION beforeStart() noexcept { return reinterpret_cast<POSITION>(static_cast<std::intptr_t>(-1)); }
    static const CAssoc* toAssoc(POSITION position) noexcept { return reinterpret_cast<const CAssoc*>(position); }

    CAssoc* find(ARG_KEY key) const
    {
        if (!m_pHashTable) return nullptr;
        for (CAssoc* assoc = m_pHashTable[bucketOf(key)]; assoc != nullptr; assoc = assoc->pNext)
            if (assoc->key == key) return assoc;
        return nullptr;
    }

    const CAssoc* firstFrom(UINT bucket) const noexcept
    {
        for (; bucket < kHashTableSize; ++bucket)
            if (m_pHashTable[bucket] != nullptr) return m_pHashTable[bucket];
        return nullptr;
    }

    // Adds `key` at the head of its bucket's chain with a default-constructed value.
    CAssoc* insert(ARG_KEY key)
    {
        if (!m_pHashTable) m_pHashTable = std::make_unique<CAssoc*[]>(kHashTableSize);
        if (m_pFreeList == nullptr) addBlock();
        Slot* slot = m_pFreeList;
        Slot* rest = slot->nextFree;
        try {
            new (&slot->assoc) CAssoc{nullptr, key, VALUE()};
        } catch (...) {
            slot->nextFree = rest;  // the slot stays free
            throw;
        }
        m_pFreeList = rest;
        CAssoc*& head = m_pHashTable[bucketOf(key)];
        slot->assoc.pNext = head;
        head = &slot->assoc;
        ++m_nCount;
        return head;
    }

    void addBlock()
    {
        auto block = std::make_unique<Slot[]>(kBlockSize);
        for (int i = kBlockSize - 1; i >= 0; --i) {
            block[i].nextFree = m_pFreeList;
            m_pFreeList = &block[i];
        }
        m_blocks.push_back(std::move(block));
    }

    // Destroys an entry already unlinked from its chain and returns its slot to the free
    // list; the last entry's removal releases all storage.
    void freeAssoc(CAssoc* assoc) noexcept
    {
        assoc->~CAssoc();
        auto* slot = reinterpret_cast<Slot*>(assoc);
        slot->nextFree = m_pFreeList;
        m_pFreeList = slot;
        if (--m_nCount == 0) RemoveAll();
    }

    std::unique_ptr<CAssoc*[]> m_pHashTable;
    std::vector<std::unique_ptr<Slot[]>> m_blocks;
    Slot* m_pFreeList = nullptr;
    int m_nCount = 0;
};
