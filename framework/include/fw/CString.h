// CString: the framework's reference-counted 8-bit string.
//
// Text is a run of bytes (GBK throughout this project) with a terminating zero kept after it.
// Copies share one buffer; the first change to either side gives that side a buffer of its
// own (copy on write), so a change never shows through another copy. Reference counts are
// atomic, so copies of one string may live on different threads; one CString object itself
// is used by one thread at a time.
//
// Positions and lengths are byte counts. Members that take a position clamp it into range
// rather than fail, as the framework's string does. A string holds at most INT_MAX bytes:
// building or growing one past that (from a longer C string, by appending, by formatting)
// throws std::length_error and leaves the string as it was. Running out of memory throws
// std::bad_alloc, the framework's memory exception, and leaves the string as it was too.
//
// Buffers are laid out for reading in whole 16-byte chunks (kChunkSize): the text starts on
// a 16-byte boundary, and the buffer always reaches the end of the chunk that holds the
// terminating zero, the shared empty buffer included (16 zero bytes). So a reader may load
// the text chunk by chunk, aligned, up to and including the chunk with the zero, without
// leaving the buffer; the bytes past the zero in that chunk are unspecified. This holds for
// every string however its buffer was made (construction, assignment, appending, editing,
// GetBuffer and ReleaseBuffer) and is kept by every change.
#pragma once

#include <cstdarg>
#include <cstddef>

#include "fw/Export.h"
#include "fw/Win32Types.h"

class QZFW_API CString {
public:
    // The size and alignment of the chunks a buffer is laid out in (see above).
    static constexpr int kChunkSize = 16;

    CString() noexcept;
    // Shares the buffer of `other`, or copies it when `other` is locked (LockBuffer), which
    // may throw std::bad_alloc.
    CString(const CString& other);
    // Takes `other`'s buffer; `other` is left empty.
    CString(CString&& other) noexcept;
    CString(const char* text);  // null gives the empty string
    // The first `length` bytes of `text`, zero bytes included; empty for a null text or a
    // length of 0 or less.
    CString(const char* text, int length);
    // `ch` `repeat` times; empty for a repeat of 0 or less.
    CString(char ch, int repeat = 1);
    ~CString();

    // As the copy constructor; when it throws, this string is unchanged.
    CString& operator=(const CString& other);
    // Takes `other`'s buffer; `other` is left empty.
    CString& operator=(CString&& other) noexcept;
    // The text (null: empty), which may lie inside this string itself; or the one byte `ch`.
    ///@{
    CString& operator=(const char* text);
    CString& operator=(char ch);
    ///@}

    // The length in bytes (a GBK character counts two), without the terminating zero.
    int GetLength() const noexcept;
    // True when the length is 0.
    bool IsEmpty() const noexcept;
    // Makes the string empty, giving up its buffer.
    void Empty() noexcept;
    // The byte at `index`; 0 outside the string.
    ///@{
    char GetAt(int index) const;
    char operator[](int index) const { return GetAt(index); }
    ///@}
    // Replaces the byte at `index`; does nothing outside the string.
    void SetAt(int index, char ch);
    // The text, zero-terminated, never null; valid until the string next changes or goes.
    ///@{
    operator LPCTSTR() const noexcept { return m_pchData; }
    const char* c_str() const noexcept { return m_pchData; }
    ///@}

    // Direct access for writers: GetBuffer returns a private buffer of at least minLength
    // bytes plus the terminating zero; ReleaseBuffer fixes the length (at the first zero
    // when newLength is -1).
    ///@{
    char* GetBuffer(int minLength);
    void ReleaseBuffer(int newLength = -1);
    ///@}
    // Keeps the buffer this string's own until UnlockBuffer: copies of a locked string take
    // buffers of their own instead of sharing it. Answers the buffer.
    ///@{
    char* LockBuffer();
    void UnlockBuffer() noexcept;
    ///@}

    // Appends the text or the byte; the text may lie inside this string itself.
    ///@{
    CString& operator+=(const CString& other);
    CString& operator+=(const char* text);
    CString& operator+=(char ch);
    ///@}
    // A new string of `a` followed by `b`.
    ///@{
    QZFW_API friend CString operator+(const CString& a, const CString& b);
    QZFW_API friend CString operator+(const CString& a, const char* b);
    QZFW_API friend CString operator+(const char* a, const CString& b);
    QZFW_API friend CString operator+(const CString& a, char b);
    ///@}

    // Byte-wise comparison (like strcmp) and its ASCII case-insensitive form.
    ///@{
    int Compare(const char* text) const noexcept;
    int CompareNoCase(const char* text) const noexcept;
    ///@}

    // Parts of the string, by byte positions: from `first` to the end, `count` bytes from
    // `first`, the first `count` bytes, the last `count` bytes. Positions and counts outside
    // the string are brought inside it, so these never fail for a bad argument.
    ///@{
    CString Mid(int first) const;
    CString Mid(int first, int count) const;
    CString Left(int count) const;
    CString Right(int count) const;
    ///@}

    // Search. The result is a byte position, or -1 when not found.
    // The byte or text from `start` on; -1 for a start outside the string or a null text.
    // Byte-wise: a GBK character's second byte can match an ASCII byte.
    ///@{
    int Find(char ch, int start = 0) const noexcept;
    int Find(const char* sub, int start = 0) const noexcept;
    ///@}
    // The last position of the byte.
    int ReverseFind(char ch) const noexcept;

    // Editing. Each returns the number of replaced/removed items or the new length.
    // Replace every occurrence, byte-wise; the count replaced.
    ///@{
    int Replace(char oldCh, char newCh);
    int Replace(const char* oldText, const char* newText);
    ///@}
    // Removes every occurrence of the byte; the count removed.
    int Remove(char ch);
    // Inserts before byte `index` (brought inside the string); the new length.
    ///@{
    int Insert(int index, char ch);
    int Insert(int index, const char* text);
    ///@}
    // Removes `count` bytes from `index` on, as many as there are; the new length.
    int Delete(int index, int count = 1);

    // White space is blank, tab, carriage return, line feed, vertical tab and form feed.
    // Remove the white space at the start, at the end, or at both.
    ///@{
    void TrimLeft();
    void TrimRight();
    void Trim();
    ///@}
    // Change the ASCII letters a-z to A-Z or back, byte by byte; other bytes stay.
    ///@{
    void MakeUpper();
    void MakeLower();
    ///@}

    // printf-style formatting; "%s" takes a const char* (pass a CString through LPCTSTR).
    // Throws, leaving the string unchanged, when the text cannot be made: std::length_error
    // for a result above INT_MAX bytes, std::invalid_argument for an argument that does not
    // convert (a wide string the locale cannot write).
    ///@{
    void Format(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void FormatV(const char* format, va_list args);
    ///@}

    // Loads string resource `id` from the modules linked into the framework's module chain,
    // newest first. Returns false, leaving the string unchanged, when no module has it.
    bool LoadString(UINT id);

private:
    struct Data;
    static Data* newData(int length, int capacity);
    static Data* emptyData() noexcept;
    Data* data() const noexcept;
    void attach(Data* d) noexcept;
    void release() noexcept;
    void assign(const char* text, int length);
    void makeUnique(int minCapacity);
    bool ownsText(const char* text) const noexcept;  // text lies in this string's buffer

    char* m_pchData;  // points just after a shared header; never null
};

// Comparisons as Compare makes them: byte-wise, up to the first zero byte.
///@{
QZFW_API bool operator==(const CString& a, const CString& b) noexcept;
QZFW_API bool operator==(const CString& a, const char* b) noexcept;
QZFW_API bool operator==(const char* a, const CString& b) noexcept;
QZFW_API bool operator!=(const CString& a, const CString& b) noexcept;
QZFW_API bool operator!=(const CString& a, const char* b) noexcept;
QZFW_API bool operator!=(const char* a, const CString& b) noexcept;
QZFW_API bool operator<(const CString& a, const CString& b) noexcept;
///@}
