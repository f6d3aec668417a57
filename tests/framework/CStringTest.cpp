// CString: copies share a buffer, and a change to one copy never shows in another.
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <climits>
#include <cstdint>
#include <cstring>
#include <functional>
#include <new>
#include <stdexcept>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "StringSize.h"
#include "fw/AllocationFailure.h"
#include "fw/CString.h"
#include "fw/CStringArray.h"

namespace {

// Each edit is applied to a copy of "shared text"; the original must keep its value.
struct Edit {
    const char* name;
    std::function<void(CString&)> apply;
    const char* expected;
};

class CStringCopyOnWrite : public ::testing::TestWithParam<Edit> {};

TEST_P(CStringCopyOnWrite, ChangingACopyLeavesTheOriginal)
{
    CString original("shared text");
    CString copy(original);
    // The buffers are shared at this point, so the edit must detach the copy before writing, or
    // the original would show the change.
    ASSERT_EQ(copy.c_str(), original.c_str()) << "a copy shares the buffer";
    GetParam().apply(copy);
    EXPECT_STREQ(copy, GetParam().expected);
    EXPECT_STREQ(original, "shared text");
}

TEST_P(CStringCopyOnWrite, ChangingTheOriginalLeavesTheCopy)
{
    CString original("shared text");
    CString copy;
    // Assignment rather than construction checks the sharing that operator= sets up.
    copy = original;
    GetParam().apply(original);
    EXPECT_STREQ(original, GetParam().expected);
    EXPECT_STREQ(copy, "shared text");
}

INSTANTIATE_TEST_SUITE_P(Edits, CStringCopyOnWrite,
                         ::testing::Values(Edit{"SetAt", [](CString& s) { s.SetAt(0, 'S'); }, "Shared text"},
                                           Edit{"Append", [](CString& s) { s += "!"; }, "shared text!"},
                                           Edit{"AppendChar", [](CString& s) { s += '?'; }, "shared text?"},
                                           Edit{"Replace", [](CString& s) { s.Replace("text", "word"); },
                                                "shared word"},
                                           Edit{"ReplaceChar", [](CString& s) { s.Replace('e', 'E'); }, "sharEd tExt"},
                                           Edit{"Remove", [](CString& s) { s.Remove('e'); }, "shard txt"},
                                           Edit{"Insert", [](CString& s) { s.Insert(0, ">"); }, ">shared text"},
                                           Edit{"Delete", [](CString& s) { s.Delete(0, 7); }, "text"},
                                           Edit{"MakeUpper", [](CString& s) { s.MakeUpper(); }, "SHARED TEXT"},
                                           Edit{"TrimLeft", [](CString& s) { s.TrimLeft(); }, "shared text"},
                                           Edit{"Empty", [](CString& s) { s.Empty(); }, ""},
                                           Edit{"Format", [](CString& s) { s.Format("%d-%s", 7, "x"); }, "7-x"},
                                           Edit{"GetBuffer",
                                                [](CString& s) {
                                                    // The buffer handed out is writable, so GetBuffer
                                                    // must detach it; ReleaseBuffer without a length
                                                    // takes the length from the terminating zero.
                                                    char* buffer = s.GetBuffer(20);
                                                    std::strcpy(buffer, "rewritten");
                                                    s.ReleaseBuffer();
                                                },
                                                "rewritten"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CString, SelfAssignmentKeepsTheText)
{
    CString s("keep me");
    CString& alias = s;
    s = alias;
    EXPECT_STREQ(s, "keep me");
    // The source points into the target's own buffer, so it has to be read before that buffer is
    // released or replaced.
    s = s.c_str();  // from its own buffer
    EXPECT_STREQ(s, "keep me");
    s = s.c_str() + 5;  // from the middle of its own buffer
    EXPECT_STREQ(s, "me");
}

TEST(CString, AppendingAStringToItself)
{
    CString s("ab");
    CString copy(s);
    s += s;
    EXPECT_STREQ(s, "abab");
    // s is now "abab", so the tail c_str()+1 is "bab" and the result is "ababbab".
    s += s.c_str() + 1;  // a tail of its own buffer
    EXPECT_STREQ(s, "ababbab");
    EXPECT_STREQ(copy, "ab");
}

TEST(CString, RepeatedAppendsKeepEveryByte)
{
    CString s;
    std::string expected;
    for (int i = 0; i < 1000; ++i) {
        char piece[16];
        std::snprintf(piece, sizeof piece, "%d,", i);
        s += piece;
        expected += piece;
    }
    // Comparing exactly GetLength bytes shows any byte lost or doubled while the buffer was
    // regrown during the thousand appends.
    EXPECT_EQ(std::string(s.c_str(), static_cast<size_t>(s.GetLength())), expected);
}

TEST(CString, FormatTakesItsOwnTextAsArgument)
{
    CString s("abc");
    CString copy(s);
    // Both arguments point at the buffer s shares with copy, so the result must be built before
    // that buffer changes.
    s.Format("[%s|%s]", s.c_str(), copy.c_str());
    EXPECT_STREQ(s, "[abc|abc]");
    EXPECT_STREQ(copy, "abc");
    s.Format("%s", "");
    EXPECT_TRUE(s.IsEmpty());
}

TEST(CString, FormatThatFailsThrowsAndKeepsTheText)
{
    CString s("kept");
    // A lone surrogate: no locale can write it as bytes.
    EXPECT_THROW(s.Format("x%ls", L"\xD800"), std::invalid_argument);
    // A failed conversion throws std::invalid_argument and leaves the earlier text in place.
    EXPECT_STREQ(s, "kept");
}

// Every buffer starts on a chunk boundary and reaches the end of the chunk that holds its
// terminating zero, however it was made, so that a reader may load it in whole aligned
// chunks. Reading up to that end is what the address sanitizer build checks.
TEST(CString, BufferReachesTheEndOfTheChunkHoldingItsZero)
{
    struct Made {
        const char* how;
        std::function<CString()> make;
    };
    const Made made[] = {
        {"empty", [] { return CString(); }},
        {"emptied",
         [] {
             CString s("12-3");
             s.Empty();
             return s;
         }},
        {"constructed", [] { return CString("12-345-6789"); }},
        {"fifteen bytes", [] { return CString('7', 15); }},
        {"sixteen bytes", [] { return CString('7', 16); }},
        {"thirty-two bytes", [] { return CString('7', 32); }},
        {"from part of a text", [] { return CString("12-3-45", 5); }},
        {"assigned",
         [] {
             CString s;
             s = "1234567890123456789";
             return s;
         }},
        {"appended byte by byte",
         [] {
             CString s("12");
             for (int i = 0; i < 20; ++i) s += '-';
             return s;
         }},
        {"buffer released shorter",
         [] {
             CString s;
             std::memset(s.GetBuffer(40), '9', 40);
             s.ReleaseBuffer(3);
             return s;
         }},
        {"buffer released at its zero",
         [] {
             CString s("1");
             std::strcpy(s.GetBuffer(31), "12-3");
             s.ReleaseBuffer();
             return s;
         }},
        {"copy changed",
         [] {
             CString original("12-3-4");
             CString s = original;
             s.SetAt(0, '7');
             return s;
         }},
        {"formatted",
         [] {
             CString s;
             s.Format("%d-%d", 12, 345);
             return s;
         }},
        {"cut from the middle", [] { return CString("0123456789abcdefghij").Mid(3, 14); }},
    };
    for (const Made& m : made) {
        const CString s = m.make();
        const char* text = s;
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(text) % CString::kChunkSize, 0u) << m.how;
        ASSERT_EQ(text[s.GetLength()], 0) << m.how;
        // The end of the chunk that holds the zero: for a chunk size of C, a length of C-1 ends
        // after one chunk while a length of C needs two.
        const char* chunkEnd = text + (s.GetLength() / CString::kChunkSize + 1) * CString::kChunkSize;
        int zeros = 0;
        // The volatile reads load every byte up to chunkEnd, so the sanitizer build sees each
        // access to the last chunk.
        for (const volatile char* p = text; p < chunkEnd; ++p) zeros += *p == 0;
        EXPECT_GE(zeros, 1) << m.how;
    }
}

TEST(CString, FormatOfLongText)
{
    std::string big(10000, 'x');
    CString s;
    s.Format("<%s>", big.c_str());
    // 10000 bytes plus the two brackets, the closing one at index 10001.
    EXPECT_EQ(s.GetLength(), 10002);
    EXPECT_EQ(s[10001], '>');
}

TEST(CString, GetBufferOnAnEmptyStringAndReleaseWithLength)
{
    CString s;
    CString other(s);
    // The empty string shares its state with `other`, so GetBuffer must give s a private buffer of
    // at least 5 bytes.
    char* buffer = s.GetBuffer(5);
    std::memcpy(buffer, "hello", 5);
    // Five bytes were written without a zero; ReleaseBuffer(3) sets the length to 3 and terminates
    // it, giving "hel".
    s.ReleaseBuffer(3);
    EXPECT_STREQ(s, "hel");
    EXPECT_TRUE(other.IsEmpty());
}

TEST(CString, MidLeftRightClampEveryPosition)
{
    CString s("abcdef");
    struct Case {
        CString got;
        const char* expected;
    };
    // Mid clamps a negative start to 0 and a start past the end to an empty result, stops a count
    // that runs past the end at the end, and returns an empty result for a negative count; Mid(2,
    // INT_MAX) shows that start plus count beyond INT_MAX still stops at the end.
    const Case cases[] = {
        {s.Mid(INT_MIN), "abcdef"},
        {s.Mid(INT_MAX), ""},
        {s.Mid(-3), "abcdef"},
        {s.Mid(4), "ef"},
        {s.Mid(INT_MIN, INT_MAX), "abcdef"},
        {s.Mid(2, INT_MAX), "cdef"},
        {s.Mid(INT_MAX, INT_MAX), ""},
        {s.Mid(1, INT_MIN), ""},
        {s.Left(INT_MAX), "abcdef"},
        {s.Left(INT_MIN), ""},
        {s.Right(INT_MAX), "abcdef"},
        {s.Right(INT_MIN), ""},
    };
    for (size_t i = 0; i < std::size(cases); ++i) EXPECT_STREQ(cases[i].got, cases[i].expected) << "case " << i;
}

// Growth by appending: just what is needed while the buffer has room, else half as much
// again, never above INT_MAX, and a length error past it.
TEST(CString, AppendCapacityStaysWithinInt)
{
    // {10, 10, 1}: the buffer is full, so the capacity grows by half the old length to 15; {10,
    // 10, 20}: 30 is needed, above 15, so 30; 1431655766 plus half is 2147483649, above INT_MAX,
    // so it is held at INT_MAX.
    const std::tuple<int, int, int, int> cases[] = {
        // capacity, old length, added, capacity to ask for
        {20, 10, 5, 15},
        {10, 10, 1, 15},
        {10, 10, 20, 30},
        {0, 1431655766, 1, INT_MAX},  // half as much again would be above INT_MAX
        {0, INT_MAX - 1, 1, INT_MAX},
        {INT_MAX, INT_MAX - 1, 1, INT_MAX},
    };
    for (const auto& [capacity, old, add, expected] : cases)
        EXPECT_EQ(fw::appendCapacity(capacity, old, add), expected) << old << " + " << add;
    // A total of INT_MAX + 1 cannot be held in an int, so no capacity is returned.
    EXPECT_THROW(fw::appendCapacity(0, INT_MAX, 1), std::length_error);
    EXPECT_THROW(fw::appendCapacity(INT_MAX, INT_MAX - 5, 6), std::length_error);
    EXPECT_THROW(fw::appendCapacity(0, INT_MAX, INT_MAX), std::length_error);
    // One past INT_MAX is already too long, before any addition.
    EXPECT_THROW(fw::stringLength(std::size_t{INT_MAX} + 1), std::length_error);
}

// A zero-terminated text of `length` bytes of 'a' that costs a few megabytes of memory however
// long it is: one block of 'a's, mapped again and again in a row, and a last block holding
// the rest and the zero.
class LongText {
public:
    // The size is rounded up to whole blocks with room for the zero: 2^31 + 5 bytes in 1 MiB
    // blocks gives 2049 blocks.
    explicit LongText(std::size_t length) : m_size((length / kBlock + 1) * kBlock)
    {
        int block = memfd_create("LongText", 0);
        bool mapped = block >= 0 && map(block, length);
        // The mappings keep the memory file alive, so its descriptor can be closed whether or not
        // mapping worked.
        if (block >= 0) close(block);
        if (!mapped) throw std::runtime_error("cannot map a long text");
    }
    ~LongText() { munmap(m_text, m_size); }
    LongText(const LongText&) = delete;
    LongText& operator=(const LongText&) = delete;

    const char* c_str() const { return m_text; }

private:
    static constexpr std::size_t kBlock = std::size_t{1} << 20;

    // Reserves the whole area, then maps `block` (the file of 'a's) over it up to the last
    // whole block, and private memory for the rest.
    bool map(int block, std::size_t length)
    {
        // The inaccessible reservation holds the whole address range, so each later fixed mapping
        // lands inside it, next to the previous one.
        void* area = mmap(nullptr, m_size, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
        if (area == MAP_FAILED || ftruncate(block, kBlock) != 0) return false;
        m_text = static_cast<char*>(area);
        // The first block is a shared, writable mapping of the file, so the 'a's written here show
        // through every later read-only mapping of the same file.
        if (mmap(m_text, kBlock, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_FIXED, block, 0) == MAP_FAILED) return false;
        std::memset(m_text, 'a', kBlock);
        // tail is where the last partial block starts: for 2^31 + 5 it is 2^31, and the loop maps
        // blocks 1 to 2047.
        std::size_t tail = length / kBlock * kBlock;
        for (std::size_t at = kBlock; at < tail; at += kBlock)
            if (mmap(m_text + at, kBlock, PROT_READ, MAP_SHARED | MAP_FIXED, block, 0) == MAP_FAILED) return false;
        int flags = MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED;
        // The last block is private memory, so the remaining 'a's and the zero are written there
        // without changing the shared file; in the test that is 5 bytes, then the zero.
        if (mmap(m_text + tail, kBlock, PROT_READ | PROT_WRITE, flags, -1, 0) == MAP_FAILED) return false;
        std::memset(m_text + tail, 'a', length - tail);
        m_text[length] = 0;
        return true;
    }

    std::size_t m_size;
    char* m_text = nullptr;
};

TEST(CString, TextLongerThanIntMaxIsRefused)
{
    // 2^31 + 5 bytes: a length cast to an int would be negative.
    LongText text((std::size_t{1} << 31) + 5);
    // Constructing from this text, and below assigning, appending and inserting it, must each
    // throw std::length_error.
    EXPECT_THROW(CString{text.c_str()}, std::length_error);
    CString s("kept");
    EXPECT_THROW(s = text.c_str(), std::length_error);
    EXPECT_THROW(s += text.c_str(), std::length_error);
    EXPECT_THROW(s.Insert(1, text.c_str()), std::length_error);
    // A pattern longer than the string cannot occur in it, so Replace reports no matches instead
    // of throwing.
    EXPECT_EQ(s.Replace(text.c_str(), "x"), 0) << "a text longer than the string is not in it";
    // None of the refused calls changed s.
    EXPECT_STREQ(s, "kept");
}

TEST(CString, AppendingPastIntMaxIsRefused)
{
    // GetBuffer reserves the room without touching it, so this costs little real memory.
    CString s;
    s.GetBuffer(INT_MAX);
    s.ReleaseBuffer(INT_MAX);
    ASSERT_EQ(s.GetLength(), INT_MAX);
    // Each append or insert of one more byte would need INT_MAX + 1, so all four throw and the
    // length stays at INT_MAX.
    EXPECT_THROW(s += "x", std::length_error);
    EXPECT_THROW(s += 'x', std::length_error);
    EXPECT_THROW(s += CString("x"), std::length_error);
    EXPECT_THROW(s.Insert(0, 'x'), std::length_error);
    EXPECT_EQ(s.GetLength(), INT_MAX);
}

TEST(CStringArray, GrowingPastIntMaxElementsIsRefused)
{
    CStringArray array;
    array.Add("first");
    // Index INT_MAX would need INT_MAX + 1 elements, one more than an int size can count.
    EXPECT_THROW(array.SetAtGrow(INT_MAX, "x"), std::length_error);
    EXPECT_THROW(array.InsertAt(INT_MAX, "x"), std::length_error);
    EXPECT_THROW(array.InsertAt(1, "x", INT_MAX), std::length_error);
    EXPECT_THROW(array.SetAtGrow(-1, "x"), std::out_of_range);
    // After the refusals the array can still grow: index 2 fills index 1 with an empty string and
    // gives three elements.
    array.SetAtGrow(2, "third");
    EXPECT_EQ(array.GetSize(), 3);
    EXPECT_STREQ(array[2], "third");
}

TEST(CString, CopiesOnManyThreadsShareOneBufferSafely)
{
    CString source("text shared by every thread");
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        // Each thread copies `source` once, then copies and assigns it 20000 times, so the count
        // of the shared buffer is changed from eight threads at once; every hundredth pass appends
        // and detaches.
        threads.emplace_back([source] {
            for (int i = 0; i < 20000; ++i) {
                CString copy(source);
                CString assigned;
                assigned = copy;
                if (i % 100 == 0) assigned += "!";  // a private buffer now and then
            }
        });
    }
    for (auto& thread : threads) thread.join();
    EXPECT_STREQ(source, "text shared by every thread");
}

}  // namespace

TEST(CStringLockTest, CopiesOfALockedStringTakeTheirOwnBuffer)
{
    CString locked("abc");
    // While locked, the buffer is not handed out to copies, and the pointer may be written
    // through.
    char* buffer = locked.LockBuffer();
    CString copy(locked);
    CString assigned;
    assigned = locked;
    // The copy and the assigned string got their own buffers, so this write shows only in
    // `locked`.
    buffer[0] = 'X';  // writes straight into the locked buffer
    EXPECT_STREQ(locked, "Xbc");
    EXPECT_STREQ(copy, "abc");
    EXPECT_STREQ(assigned, "abc");
    locked.UnlockBuffer();
    CString shared(locked);
    // After UnlockBuffer a copy shares the buffer again, as the equal pointers show.
    EXPECT_EQ(static_cast<LPCTSTR>(shared), static_cast<LPCTSTR>(locked));
}

TEST(CStringLockTest, ARefusedAllocationThrowsAndLeavesTheTargetAsItWas)
{
    CString locked("source");
    locked.LockBuffer();
    CString target("before");
    // The count of live string buffers before the failures, checked again at the end.
    long live = QzLiveStringBuffers();
    QzFailStringAllocationAfter(0);
    // A copy of a locked string must allocate its own buffer, so with allocation failing both
    // assignment and construction throw std::bad_alloc.
    EXPECT_THROW(target = locked, std::bad_alloc);
    QzFailStringAllocationAfter(0);
    EXPECT_THROW(CString{locked}, std::bad_alloc);
    EXPECT_STREQ(target, "before");
    // The failed copies left no buffer allocated and released none that was still in use.
    EXPECT_EQ(QzLiveStringBuffers(), live);
}
