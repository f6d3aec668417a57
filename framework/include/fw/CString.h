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
    CString(CString&& other) noexcept;
    CString(const char* text);  // null gives the empty string
    CString(const char* text, int length);
    CString(char ch, int repeat = 1);
    ~CString();

    // As the copy constructor; when it throws, this string is unchanged.
    CString& operator=(const CString& other);
    CString& operator=(CString&& other) noexcept;
    CString& operator=(const char* text);
    CString& operator=(char ch);

    int GetLength() const noexcept;
    bool IsEmpty() const noexcept;
    void Empty() noexcept;
    char GetAt(int index) const;
    char operator[](int index) const { return GetAt(index); }
    void SetAt(int index, char ch);
    operator LPCTSTR() const noexcept { return m_pchData; }
    const char* c_str() const noexcept { return m_pchData; }

    // Direct access for writers: GetBuffer returns a private buffer of at least minLength
    // bytes plus the terminating zero; ReleaseBuffer fixes the length (at the first zero
    // when newLength is -1).
    char* GetBuffer(int minLength);
    void ReleaseBuffer(int newLength = -1);
    // Keeps the buffer this string's own until UnlockBuffer: copies of a locked string take
    // buffers of their own instead of sharing it. Answers the buffer.
    char* LockBuffer();
    void UnlockBuffer() noexcept;

    CString& operator+=(const CString& other);
    CString& operator+=(const char* text);
    CString& operator+=(char ch);
    QZFW_API friend CString operator+(const CString& a, const CString& b);
    QZFW_API friend CString operator+(const CString& a, const char* b);
    QZFW_API friend CString operator+(const char* a, const CString& b);
    QZFW_API friend CString operator+(const CString& a, char b);

    // Byte-wise comparison (like strcmp) and its ASCII case-insensitive form.
    int Compare(const char* text) const noexcept;
    int CompareNoCase(const char* text) const noexcept;

    CString Mid(int first) const;
    CString Mid(int first, int count) const;
    CString Left(int count) const;
    CString Right(int count) const;

    // Search. The result is a byte position, or -1 when not found.
    int Find(char ch, int start = 0) const noexcept;
    int Find(const char* sub, int start = 0) const noexcept;
    int ReverseFind(char ch) const noexcept;

    // Editing. Each returns the number of replaced/removed items or the new length.
    int Replace(char oldCh, char newCh);
    int Replace(const char* oldText, const char* newText);
    int Remove(char ch);
    int Insert(int index, char ch);
    int Insert(int index, const char* text);
    int Delete(int index, int count = 1);

    // White space is blank, tab, carriage return, line feed, vertical tab and form feed.
    void TrimLeft();
    void TrimRight();
    void Trim();
    void MakeUpper();
    void MakeLower();

    // printf-style formatting; "%s" takes a const char* (pass a CString through LPCTSTR).
    // Throws, leaving the string unchanged, when the text cannot be made: std::length_error
    // for a result above INT_MAX bytes, std::invalid_argument for an argument that does not
    // convert (a wide string the locale cannot write).
    void Format(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void FormatV(const char* format, va_list args);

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

QZFW_API bool operator==(const CString& a, const CString& b) noexcept;
QZFW_API bool operator==(const CString& a, const char* b) noexcept;
QZFW_API bool operator==(const char* a, const CString& b) noexcept;
QZFW_API bool operator!=(const CString& a, const CString& b) noexcept;
QZFW_API bool operator!=(const CString& a, const char* b) noexcept;
QZFW_API bool operator!=(const char* a, const CString& b) noexcept;
QZFW_API bool operator<(const CString& a, const CString& b) noexcept;
