// CMap: its fixed hash layout shows through the order of a walk and through which storage an
// entry takes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "fw/CMap.h"
#include "fw/CString.h"

namespace {

struct Item {};
using Handle = Item*;
using HandleMap = CMap<Handle, Handle, int, int>;

Handle handle(std::uintptr_t value)
{
    return reinterpret_cast<Handle>(value);
}

// A handle whose bucket is `bucket`, the `n`th such (n >= 0).
Handle inBucket(unsigned bucket, unsigned n)
{
    return handle((bucket + 17u * n) << 4);
}

std::vector<std::pair<Handle, int>> walk(const HandleMap& map)
{
    std::vector<std::pair<Handle, int>> entries;
    POSITION pos = map.GetStartPosition();
    while (pos != nullptr) {
        Handle key = nullptr;
        int value = 0;
        map.GetNextAssoc(pos, key, value);
        entries.emplace_back(key, value);
    }
    return entries;
}

// The storage address of every entry but the first, in walk order: a position handed out
// by GetNextAssoc is the address of the entry it will yield next.
std::vector<std::uintptr_t> places(const HandleMap& map)
{
    std::vector<std::uintptr_t> result;
    POSITION pos = map.GetStartPosition();
    while (pos != nullptr) {
        Handle key = nullptr;
        int value = 0;
        map.GetNextAssoc(pos, key, value);
        if (pos != nullptr) result.push_back(reinterpret_cast<std::uintptr_t>(pos));
    }
    return result;
}

TEST(CMap, BucketIsKeyShiftedRightByFourModuloSeventeen)
{
    EXPECT_EQ(HandleMap().GetHashTableSize(), 17u);
    // Keys above 2^36 take their bucket from every bit, not from the low 32 after the shift.
    const std::pair<std::uintptr_t, UINT> cases[] = {
        {0x0, 0},          {0xF, 0},           {0x10, 1}, {0x110, 0}, {0x100, 16}, {0x12345670, 0x1234567 % 17},
        {0x1000000000, 1}, {0x602000000123, 9}};
    for (const auto& [key, bucket] : cases) EXPECT_EQ(HashKey(handle(key)) % 17, bucket) << std::hex << key;
    EXPECT_EQ(HashKey<int>(0x250), 0x25u);
}

TEST(CMap, WideKeysLandInTheirBucketsNewestFirst)
{
    HandleMap map;
    const Handle wide = handle(0x1000000000);     // bucket 1
    const Handle wider = handle(0x602000000123);  // bucket 9
    map.SetAt(inBucket(9, 0), 90);
    map.SetAt(wide, 1);
    map.SetAt(inBucket(1, 0), 10);
    map.SetAt(wider, 9);
    const std::vector<std::pair<Handle, int>> expected = {
        {inBucket(1, 0), 10},
        {wide, 1},
        {wider, 9},
        {inBucket(9, 0), 90},
    };
    EXPECT_EQ(walk(map), expected);
    int value = 0;
    ASSERT_TRUE(map.Lookup(wider, value));
    EXPECT_EQ(value, 9);
    EXPECT_TRUE(map.RemoveKey(wide));
    EXPECT_FALSE(map.Lookup(wide, value));
}

TEST(CMap, WalkGoesThroughBucketsInOrderAndEachChainNewestFirst)
{
    HandleMap map;
    // Inserted out of bucket order; bucket 3 gets three entries, bucket 0 two.
    map.SetAt(inBucket(3, 0), 30);
    map.SetAt(inBucket(0, 0), 0);
    map.SetAt(inBucket(16, 0), 160);
    map.SetAt(inBucket(3, 1), 31);
    map.SetAt(inBucket(0, 1), 1);
    map.SetAt(inBucket(3, 2), 32);
    const std::vector<std::pair<Handle, int>> expected = {
        {inBucket(0, 1), 1},  {inBucket(0, 0), 0},  {inBucket(3, 2), 32},
        {inBucket(3, 1), 31}, {inBucket(3, 0), 30}, {inBucket(16, 0), 160},
    };
    EXPECT_EQ(walk(map), expected);
    EXPECT_EQ(map.GetCount(), 6);
}

TEST(CMap, LookupSetAtAndSubscript)
{
    HandleMap map;
    int value = -1;
    EXPECT_TRUE(map.IsEmpty());
    EXPECT_EQ(map.GetStartPosition(), nullptr);
    EXPECT_FALSE(map.Lookup(handle(0x40), value));
    EXPECT_EQ(value, -1);
    map.SetAt(handle(0x40), 4);
    map[handle(0x50)] += 5;       // a new key starts from a default value
    map.SetAt(handle(0x40), 44);  // replaces, adds nothing
    EXPECT_EQ(map.GetCount(), 2);
    ASSERT_TRUE(map.Lookup(handle(0x40), value));
    EXPECT_EQ(value, 44);
    EXPECT_EQ(map[handle(0x50)], 5);
    // Keys in one bucket are told apart by their whole value.
    map.SetAt(inBucket(4, 1), 41);
    ASSERT_TRUE(map.Lookup(inBucket(4, 0), value));
    EXPECT_EQ(value, 44);
}

TEST(CMap, RemoveKeyUnlinksFromAnyPlaceInTheChain)
{
    HandleMap map;
    for (unsigned n = 0; n < 4; ++n) map.SetAt(inBucket(5, n), static_cast<int>(n));
    EXPECT_TRUE(map.RemoveKey(inBucket(5, 2)));  // inside the chain
    EXPECT_TRUE(map.RemoveKey(inBucket(5, 3)));  // its head
    EXPECT_TRUE(map.RemoveKey(inBucket(5, 0)));  // its tail
    EXPECT_FALSE(map.RemoveKey(inBucket(5, 0)));
    EXPECT_FALSE(map.RemoveKey(inBucket(6, 0)));
    const std::vector<std::pair<Handle, int>> expected = {{inBucket(5, 1), 1}};
    EXPECT_EQ(walk(map), expected);
}

TEST(CMap, EntriesComeFromBlocksOfTenAndRemovedOnesAreReused)
{
    HandleMap map;
    // The nth insertion lands in bucket n, so the walk visits the entries in insertion order.
    for (unsigned n = 0; n < 10; ++n) map.SetAt(inBucket(n, 0), static_cast<int>(n));
    std::vector<std::uintptr_t> block = places(map);  // entries 1 to 9
    ASSERT_EQ(block.size(), 9u);
    std::uintptr_t stride = block[1] - block[0];
    ASSERT_GT(block[1], block[0]);
    for (size_t i = 1; i < block.size(); ++i) EXPECT_EQ(block[i] - block[i - 1], stride) << "one block, in order";

    // A removed entry's storage is the next one taken.
    ASSERT_TRUE(map.RemoveKey(inBucket(4, 0)));
    map.SetAt(inBucket(16, 0), 160);
    EXPECT_EQ(places(map).back(), block[3]) << "bucket 16 is walked last";

    // The block is full again: the next entry comes from a new block.
    map.SetAt(inBucket(16, 1), 161);
    std::vector<std::uintptr_t> now = places(map);
    std::uintptr_t fresh = now[now.size() - 2];  // head of bucket 16
    EXPECT_TRUE(fresh < block[0] - stride || fresh > block.back()) << "outside the first block";
    EXPECT_EQ(map.GetCount(), 11);
}

TEST(CMap, EmptiedMapStartsAfresh)
{
    HandleMap map;
    map.SetAt(handle(0x10), 1);
    map.SetAt(handle(0x20), 2);
    map.RemoveKey(handle(0x10));
    map.RemoveKey(handle(0x20));
    EXPECT_TRUE(map.IsEmpty());
    EXPECT_EQ(map.GetStartPosition(), nullptr);
    map.SetAt(handle(0x30), 3);
    map.RemoveAll();
    EXPECT_EQ(map.GetCount(), 0);
    int value;
    EXPECT_FALSE(map.Lookup(handle(0x30), value));
    map.SetAt(handle(0x30), 4);
    EXPECT_EQ(map[handle(0x30)], 4);
}

TEST(CMap, ValuesWithOwnershipAreReleased)
{
    // CString values own buffers; removal, replacement and RemoveAll must release them
    // (the sanitizer build reports a leak or a double free otherwise).
    CMap<int, int, CString, const CString&> map;
    for (int i = 0; i < 25; ++i) map.SetAt(i << 4, CString('x', i + 1));
    map.SetAt(3 << 4, CString("replaced"));
    CString value;
    ASSERT_TRUE(map.Lookup(3 << 4, value));
    EXPECT_STREQ(value, "replaced");
    for (int i = 0; i < 25; i += 2) map.RemoveKey(i << 4);
    EXPECT_EQ(map.GetCount(), 12);
    ASSERT_TRUE(map.Lookup(5 << 4, value));
    EXPECT_EQ(value.GetLength(), 6);
}

}  // namespace
