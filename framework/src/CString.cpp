/*
 * Implements a reference-counted, copy-on-write byte string in which each CString holds only
 * m_pchData, which points at text lying directly after a shared Data header with its count,
 * length, capacity and lock flag. Copies share the header and add to its count. Methods that write
 * in place first call makeUnique, which gives the string a private buffer big enough for the
 * change. release drops a reference and falls back to the static empty buffer. Larger edits build
 * a new CString from Left, Mid and += and move it into place, while in-place edits set the length
 * and rewrite the terminating zero.
 */
#include "fw/CString.h"

#include <errno.h>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <new>
#include <stdexcept>

#include "StringAllocation.h"
#include "StringSize.h"
#include "fw/ModuleChain.h"

// Shared buffer header. The text follows the header directly, so m_pchData - 1 header is the
// header. A count of -1 marks the one static empty buffer, which is never freed. The header
// is 16 bytes and malloc's blocks are 16-aligned, so the text starts on a 16-byte boundary.
struct alignas(CString::kChunkSize) CString::Data {
    // How many CStrings share this buffer; the copy constructor adds one and release subtracts
    // one, and both leave the empty buffer's -1 as it is.
    std::atomic<int> refs;
    // Bytes of text in use, the terminating zero not included; edits rewrite m_pchData[length] to
    // zero.
    int length;
    int capacity;  // bytes available for text, the terminating zero not included
    bool locked;   // LockBuffer: the buffer stays this string's own, copies take their own

    char* text() noexcept { return reinterpret_cast<char*>(this + 1); }
};

namespace {

// ASCII whitespace only, with no locale involved; TrimLeft and TrimRight use it.
bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

// `size` rounded up to whole chunks.
size_t wholeChunks(size_t size)
{
    return (size + CString::kChunkSize - 1) / CString::kChunkSize * CString::kChunkSize;
}

}  // namespace

// Allocates a buffer with room for `capacity` bytes of text and the terminating zero. The text
// is rounded up to whole chunks, so that the chunk holding the zero lies inside the block
// whatever length the text is later given within its capacity.
CString::Data* CString::newData(int length, int capacity)
{
    static_assert(sizeof(Data) == kChunkSize && alignof(std::max_align_t) >= kChunkSize,
                  "the text must start on a chunk boundary");
    // For capacity 20, the 21 bytes round up to 32, and with the 16-byte header malloc is asked
    // for 48.
    size_t size = sizeof(Data) + wholeChunks(static_cast<size_t>(capacity) + 1);
    void* raw = fw::allocationRefused() ? nullptr : std::malloc(size);
    if (raw == nullptr) throw std::bad_alloc();
    // Matched by the countBuffer(-1) in release when the last reference frees the block.
    fw::countBuffer(+1);
    // The header is built in place with one reference, the caller's.
    return new (raw) Data{1, length, capacity, false};
}

// The empty buffer all empty strings share.
CString::Data* CString::emptyData() noexcept
{
    // The zero chunk follows the header, so this buffer's text reads as an empty C string.
    static struct {
        Data header{-1, 0, 0, false};
        char zeros[kChunkSize] = {};
    } empty;
    return &empty.header;
}

CString::Data* CString::data() const noexcept
{
    return reinterpret_cast<Data*>(m_pchData) - 1;
}

void CString::attach(Data* d) noexcept
{
    m_pchData = d->text();
}

void CString::release() noexcept
{
    Data* d = data();
    // The static empty buffer has count -1 and is left alone; the string is already attached to
    // it.
    if (d->refs.load(std::memory_order_relaxed) < 0) return;
    // fetch_sub returns the count before the decrement, so 1 means this was the last reference.
    if (d->refs.fetch_sub(1, std::memory_order_acq_rel) == 1) {
        std::free(d);
        fw::countBuffer(-1);
    }
    // Leaves the string valid and empty, which is how Empty and the destructor share this code.
    attach(emptyData());
}

void CString::assign(const char* text, int length)
{
    if (length <= 0) {
        Empty();
        return;
    }
    // The new buffer is filled before the old one is released, so text may point into this
    // string's own buffer, and a failed allocation leaves the string unchanged.
    Data* d = newData(length, length);
    std::memcpy(d->text(), text, static_cast<size_t>(length));
    d->text()[length] = 0;
    release();
    attach(d);
}

// Gives this string a buffer of its own with room for at least minCapacity bytes.
void CString::makeUnique(int minCapacity)
{
    Data* d = data();
    // The static empty buffer counts -1, so an empty string always gets a fresh buffer here.
    if (d->refs.load(std::memory_order_acquire) == 1 && d->capacity >= minCapacity) return;
    // Never below the current text: makeUnique(0) on "abc" still allocates room for 3 bytes.
    int capacity = std::max(minCapacity, d->length);
    Data* fresh = newData(d->length, capacity);
    std::memcpy(fresh->text(), d->text(), static_cast<size_t>(d->length) + 1);
    // The lock goes with the text only when this string was the buffer's sole owner.
    fresh->locked = d->locked && d->refs.load(std::memory_order_acquire) == 1;
    release();
    attach(fresh);
}

bool CString::ownsText(const char* text) const noexcept
{
    // std::less_equal gives a total order even for pointers into unrelated blocks, which the
    // built-in <= does not promise.
    std::less_equal<const char*> notAfter;
    // The range runs to the capacity end, so a pointer to the terminating zero's slot also counts
    // as own text.
    return notAfter(m_pchData, text) && notAfter(text, m_pchData + data()->capacity);
}

CString::CString() noexcept
{
    attach(emptyData());
}

CString::CString(const CString& other) : m_pchData(other.m_pchData)
{
    Data* d = data();
    // A locked buffer is not shared; switching to the empty buffer first keeps assign's release
    // from dropping a reference this copy never took.
    if (d->locked) {
        attach(emptyData());
        assign(other.m_pchData, d->length);
        return;
    }
    // The empty buffer's -1 is not counted.
    if (d->refs.load(std::memory_order_relaxed) >= 0) d->refs.fetch_add(1, std::memory_order_relaxed);
}

CString::CString(CString&& other) noexcept : m_pchData(other.m_pchData)
{
    // other keeps a valid empty string, so its destructor releases nothing.
    other.attach(emptyData());
}

CString::CString(const char* text) : CString()
{
    // A null pointer gives an empty string.
    assign(text, text ? fw::stringLength(std::strlen(text)) : 0);
}

CString::CString(const char* text, int length) : CString()
{
    // Copies exactly length bytes, zero bytes included; a null text or a length of 0 or less
    // leaves the string empty.
    if (text != nullptr && length > 0) assign(text, length);
}

CString::CString(char ch, int repeat) : CString()
{
    if (repeat <= 0) return;
    // The fresh buffer's length is 0, copied from the empty text, so it is set by hand below.
    makeUnique(repeat);
    std::memset(m_pchData, ch, static_cast<size_t>(repeat));
    data()->length = repeat;
    m_pchData[repeat] = 0;
}

CString::~CString()
{
    release();
}

CString& CString::operator=(const CString& other)
{
    // Comparing text pointers skips self-assignment and assignment between strings already sharing
    // a buffer.
    if (m_pchData != other.m_pchData) {
        // Copying first means a copy that throws, from a locked source, leaves this string
        // unchanged.
        CString copy(other);
        *this = std::move(copy);
    }
    return *this;
}

CString& CString::operator=(CString&& other) noexcept
{
    if (this != &other) {
        // other's reference moves over without touching the count; other falls back to the empty
        // buffer.
        release();
        m_pchData = other.m_pchData;
        other.attach(emptyData());
    }
    return *this;
}

CString& CString::operator=(const char* text)
{
    // The text may lie inside this string's own buffer; copy before releasing it.
    CString copy(text);
    return *this = std::move(copy);
}

CString& CString::operator=(char ch)
{
    return *this = CString(ch, 1);
}

int CString::GetLength() const noexcept
{
    return data()->length;
}

bool CString::IsEmpty() const noexcept
{
    return data()->length == 0;
}

void CString::Empty() noexcept
{
    release();
}

char CString::GetAt(int index) const
{
    // Indexes out of range read as zero instead of throwing.
    if (index < 0 || index >= GetLength()) return 0;
    return m_pchData[index];
}

void CString::SetAt(int index, char ch)
{
    // Writes out of range are ignored; makeUnique keeps the change from showing in strings that
    // share the buffer.
    if (index < 0 || index >= GetLength()) return;
    makeUnique(GetLength());
    m_pchData[index] = ch;
}

char* CString::GetBuffer(int minLength)
{
    // A negative request counts as 0; the length stays as it was until ReleaseBuffer sets it.
    makeUnique(std::max(minLength, 0));
    return m_pchData;
}

char* CString::LockBuffer()
{
    makeUnique(GetLength());
    // While the flag is set, copies take their own text instead of sharing this buffer.
    data()->locked = true;
    return m_pchData;
}

void CString::UnlockBuffer() noexcept
{
    // The shared empty buffer's flag stays clear, so copies of empty strings keep sharing it.
    if (data() != emptyData()) data()->locked = false;
}

void CString::ReleaseBuffer(int newLength)
{
    makeUnique(GetLength());
    Data* d = data();
    // A negative length means the text is zero-terminated: with capacity 32 and "hello" written,
    // the length becomes 5.
    if (newLength < 0) newLength = static_cast<int>(strnlen(m_pchData, static_cast<size_t>(d->capacity)));
    // Clamping to the capacity keeps the zero written below inside the block.
    newLength = std::min(newLength, d->capacity);
    d->length = newLength;
    m_pchData[newLength] = 0;
    // A length of zero frees the buffer and returns to the shared empty one.
    if (newLength == 0) Empty();
}

CString& CString::operator+=(const char* text)
{
    int add = text ? fw::stringLength(std::strlen(text)) : 0;
    if (add == 0) return *this;
    // Text from our own buffer must outlive a regrowth; otherwise the buffer may grow in place.
    CString keep;
    if (ownsText(text)) keep = *this;
    int old = GetLength();
    makeUnique(fw::appendCapacity(data()->capacity, old, add));
    std::memmove(m_pchData + old, text, static_cast<size_t>(add));
    data()->length = old + add;
    m_pchData[old + add] = 0;
    return *this;
}

CString& CString::operator+=(const CString& other)
{
    if (other.IsEmpty()) return *this;
    // In s += s, keep holds the old text, shared or copied, so the bytes read below stay valid
    // after makeUnique replaces s's buffer.
    CString keep(other);
    int old = GetLength();
    int add = keep.GetLength();
    makeUnique(fw::appendCapacity(data()->capacity, old, add));
    std::memcpy(m_pchData + old, keep.m_pchData, static_cast<size_t>(add));
    data()->length = old + add;
    m_pchData[old + add] = 0;
    return *this;
}

CString& CString::operator+=(char ch)
{
    return *this += CString(ch, 1);
}

CString operator+(const CString& a, const CString& b)
{
    // r first shares a's buffer; the append gives it its own. The other operator+ overloads work
    // the same way.
    CString r(a);
    r += b;
    return r;
}

CString operator+(const CString& a, const char* b)
{
    CString r(a);
    r += b;
    return r;
}

CString operator+(const char* a, const CString& b)
{
    CString r(a);
    r += b;
    return r;
}

CString operator+(const CString& a, char b)
{
    CString r(a);
    r += b;
    return r;
}

int CString::Compare(const char* text) const noexcept
{
    // A null text compares as ""; strcmp stops at the first zero byte, so text after an embedded
    // zero is not compared.
    return std::strcmp(m_pchData, text ? text : "");
}

int CString::CompareNoCase(const char* text) const noexcept
{
    return strcasecmp(m_pchData, text ? text : "");
}

CString CString::Mid(int first) const
{
    first = std::clamp(first, 0, GetLength());
    return Mid(first, GetLength() - first);
}

CString CString::Mid(int first, int count) const
{
    first = std::clamp(first, 0, GetLength());
    // For "hello", Mid(3, 10) clamps count to 2 and returns "lo"; Mid(-4, 2) starts at 0 and
    // returns "he".
    count = std::clamp(count, 0, GetLength() - first);
    // The whole string comes back as a copy sharing this buffer, with no allocation.
    if (first == 0 && count == GetLength()) return *this;
    return CString(m_pchData + first, count);
}

CString CString::Left(int count) const
{
    return Mid(0, count);
}

CString CString::Right(int count) const
{
    count = std::clamp(count, 0, GetLength());
    // Right(2) on "hello" becomes Mid(3, 2), which is "lo".
    return Mid(GetLength() - count, count);
}

int CString::Find(char ch, int start) const noexcept
{
    if (start < 0 || start >= GetLength()) return -1;
    // memchr is bounded by the length, so it also finds zero bytes inside the text.
    const void* hit =
        std::memchr(m_pchData + start, static_cast<unsigned char>(ch), static_cast<size_t>(GetLength() - start));
    return hit ? static_cast<int>(static_cast<const char*>(hit) - m_pchData) : -1;
}

int CString::Find(const char* sub, int start) const noexcept
{
    // start may equal the length, where an empty sub is found; strstr stops at the first zero
    // byte.
    if (sub == nullptr || start < 0 || start > GetLength()) return -1;
    const char* hit = std::strstr(m_pchData + start, sub);
    return hit ? static_cast<int>(hit - m_pchData) : -1;
}

int CString::ReverseFind(char ch) const noexcept
{
    for (int i = GetLength() - 1; i >= 0; --i)
        if (m_pchData[i] == ch) return i;
    return -1;
}

int CString::Replace(char oldCh, char newCh)
{
    int count = 0;
    // At most the first SetAt allocates; later ones find the buffer already this string's own.
    for (int i = Find(oldCh); i >= 0; i = Find(oldCh, i + 1)) {
        SetAt(i, newCh);
        ++count;
    }
    return count;
}

int CString::Replace(const char* oldText, const char* newText)
{
    size_t oldSize = oldText ? std::strlen(oldText) : 0;
    // A text longer than this string cannot occur in it.
    if (oldSize == 0 || oldSize > static_cast<size_t>(GetLength())) return 0;
    int oldLen = static_cast<int>(oldSize);
    CString result;
    int count = 0;
    int from = 0;
    // Matches do not overlap, because each search starts after the last match: "aaa" with "aa" is
    // replaced once.
    for (int hit = Find(oldText); hit >= 0; hit = Find(oldText, hit + oldLen)) {
        result += Mid(from, hit - from);
        // A null newText appends nothing, so matches are removed.
        result += newText;
        from = hit + oldLen;
        ++count;
    }
    // With no match the string keeps its buffer.
    if (count == 0) return 0;
    result += Mid(from);
    *this = std::move(result);
    return count;
}

int CString::Remove(char ch)
{
    if (Find(ch) < 0) return 0;
    makeUnique(GetLength());
    char* out = m_pchData;
    // Kept bytes are copied down over removed ones: "a-b-c" without '-' becomes "abc" and 2 is
    // returned.
    for (const char* in = m_pchData; in < m_pchData + GetLength(); ++in)
        if (*in != ch) *out++ = *in;
    int removed = GetLength() - static_cast<int>(out - m_pchData);
    data()->length -= removed;
    m_pchData[data()->length] = 0;
    return removed;
}

int CString::Insert(int index, const char* text)
{
    // A null text inserts nothing; the new length is returned.
    index = std::clamp(index, 0, GetLength());
    *this = Left(index) + text + Mid(index);
    return GetLength();
}

int CString::Insert(int index, char ch)
{
    return Insert(index, CString(ch, 1).c_str());
}

int CString::Delete(int index, int count)
{
    index = std::max(index, 0);
    if (count > 0 && index < GetLength()) {
        // A negative index counts as 0 and count is clamped: "hello".Delete(1, 10) leaves "h" and
        // returns 1.
        count = std::min(count, GetLength() - index);
        *this = Left(index) + Mid(index + count);
    }
    return GetLength();
}

void CString::TrimLeft()
{
    int i = 0;
    while (i < GetLength() && isSpace(m_pchData[i])) ++i;
    if (i > 0) *this = Mid(i);
}

void CString::TrimRight()
{
    int n = GetLength();
    while (n > 0 && isSpace(m_pchData[n - 1])) --n;
    if (n < GetLength()) *this = Left(n);
}

void CString::Trim()
{
    // Trimming the right first leaves TrimLeft's Mid a shorter text to copy.
    TrimRight();
    TrimLeft();
}

void CString::MakeUpper()
{
    // Only ASCII letters change; other bytes pass through.
    makeUnique(GetLength());
    for (int i = 0; i < GetLength(); ++i)
        if (m_pchData[i] >= 'a' && m_pchData[i] <= 'z') m_pchData[i] = static_cast<char>(m_pchData[i] - 'a' + 'A');
}

void CString::MakeLower()
{
    makeUnique(GetLength());
    for (int i = 0; i < GetLength(); ++i)
        if (m_pchData[i] >= 'A' && m_pchData[i] <= 'Z') m_pchData[i] = static_cast<char>(m_pchData[i] - 'A' + 'a');
}

void CString::Format(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    FormatV(format, args);
    va_end(args);
}

void CString::FormatV(const char* format, va_list args)
{
    va_list probe;
    // vsnprintf consumes the list it is given, so the size probe uses a copy and args stays intact
    // for the real write.
    va_copy(probe, args);
    // errno is cleared so that the EOVERFLOW test below sees only this call's error.
    errno = 0;
    int length = std::vsnprintf(nullptr, 0, format, probe);
    va_end(probe);
    if (length < 0 && errno == EOVERFLOW) throw std::length_error("CString::Format: text longer than INT_MAX bytes");
    if (length < 0) throw std::invalid_argument("CString::Format: an argument does not convert");
    if (length == 0) {
        Empty();
        return;
    }
    CString result;
    // A capacity of at least length leaves room for the zero that vsnprintf writes at index
    // length.
    char* buffer = result.GetBuffer(length);
    std::vsnprintf(buffer, static_cast<size_t>(length) + 1, format, args);
    // The result is built apart and moved in, so an argument pointing into this string's text
    // stays readable while formatting.
    result.ReleaseBuffer(length);
    *this = std::move(result);
}

bool CString::LoadString(UINT id)
{
    // Whether the text was loaded is AfxLoadStringResource's result, passed through.
    return AfxLoadStringResource(id, *this);
}

bool operator==(const CString& a, const CString& b) noexcept
{
    return a.Compare(b) == 0;
}
bool operator==(const CString& a, const char* b) noexcept
{
    return a.Compare(b) == 0;
}
bool operator==(const char* a, const CString& b) noexcept
{
    return b.Compare(a) == 0;
}
bool operator!=(const CString& a, const CString& b) noexcept
{
    return !(a == b);
}
bool operator!=(const CString& a, const char* b) noexcept
{
    return !(a == b);
}
bool operator!=(const char* a, const CString& b) noexcept
{
    return !(b == a);
}
bool operator<(const CString& a, const CString& b) noexcept
{
    // Orders by strcmp, so strings can key sorted containers.
    return a.Compare(b) < 0;
}
