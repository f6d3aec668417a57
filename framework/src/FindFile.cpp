// FindFirstFileA, FindNextFileA and FindClose over opendir/readdir.
//
// A search reads its folder lazily, one entry per call, so a large folder costs no more
// memory than a small one. Names are matched on characters, not bytes ('?' is one Chinese
// character as well as one letter), ignoring the case of ASCII letters as Windows does. "."
// and ".." come first when the pattern matches them; the OS's own entries for them are
// skipped. An entry whose name cannot be written in GBK cannot be named by any caller of
// these calls and is left out of the search.
#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <string_view>

#include "PosixPath.h"
#include "fw/FileApi.h"
#include "fw/Gbk.h"
#include "qzos/FileSystem.h"

namespace {

// Length of the UTF-8 character at `at` (1 for a stray byte), cut at the end of `text`.
size_t charLength(std::string_view text, size_t at)
{
    auto lead = static_cast<unsigned char>(text[at]);
    size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    return std::min(length, text.size() - at);
}

// True when the pattern character at `p` matches the name character at `n`: '?' matches any
// character, ASCII letters match either case, anything else must be the same character.
bool charMatches(std::string_view name, size_t n, std::string_view pattern, size_t p)
{
    if (pattern[p] == '?') return true;
    size_t length = charLength(name, n);
    if (charLength(pattern, p) != length) return false;
    for (size_t i = 0; i < length; ++i) {
        auto a = static_cast<unsigned char>(name[n + i]);
        auto b = static_cast<unsigned char>(pattern[p + i]);
        if (a != b && !(a < 0x80 && b < 0x80 && std::tolower(a) == std::tolower(b))) return false;
    }
    return true;
}

// Wildcard match of a UTF-8 name: '*' any run of characters, '?' exactly one character. On a
// mismatch the last '*' takes one more character and the match resumes after it, so the
// cost stays proportional to the name's length times the pattern's.
bool wildcardMatch(std::string_view name, std::string_view pattern)
{
    size_t n = 0;
    size_t p = 0;
    size_t afterStar = std::string_view::npos;
    size_t starName = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            afterStar = ++p;
            starName = n;
        } else if (p < pattern.size() && charMatches(name, n, pattern, p)) {
            p += pattern[p] == '?' ? 1 : charLength(pattern, p);
            n += charLength(name, n);
        } else if (afterStar != std::string_view::npos) {
            starName += charLength(name, starName);
            n = starName;
            p = afterStar;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    return p == pattern.size();
}

// As on Windows, a pattern ending in ".*" also matches names without that extension, so
// "*.*" matches every name.
bool nameMatches(std::string_view name, std::string_view pattern)
{
    if (wildcardMatch(name, pattern)) return true;
    return pattern.size() >= 2 && pattern.ends_with(".*") && wildcardMatch(name, pattern.substr(0, pattern.size() - 2));
}

// Fills `found` for the entry `name` of `folder`. False when the entry is gone or its name
// cannot be written in GBK.
bool describe(const std::string& folder, const std::string& name, WIN32_FIND_DATAA* found)
{
    std::string path = folder == "/" ? "/" + name : folder + "/" + name;
    struct stat info;
    CString gbk;
    if (qzos::Fs().LinkStat(path.c_str(), &info) != 0 || !Utf8ToGbk(name, gbk)) return false;
    if (gbk.GetLength() >= MAX_PATH) return false;
    std::memset(found, 0, sizeof(*found));
    found->dwFileAttributes = fw::attributesFromStat(path, info);
    if (!S_ISDIR(info.st_mode)) {
        auto size = static_cast<std::uint64_t>(info.st_size);
        found->nFileSizeHigh = static_cast<DWORD>(size >> 32);
        found->nFileSizeLow = static_cast<DWORD>(size);
    }
    std::memcpy(found->cFileName, gbk.c_str(), static_cast<size_t>(gbk.GetLength()) + 1);
    return true;
}

// One open search. `dotsDone` counts the "." and ".." entries already considered.
struct Search {
    std::string folder;
    std::string pattern;
    DIR* dir = nullptr;  // null for a search of one named entry, which has no next entry
    int dotsDone = 0;

    Search(std::string folderPath, std::string namePattern)
        : folder(std::move(folderPath)), pattern(std::move(namePattern))
    {
    }
    Search(const Search&) = delete;
    Search& operator=(const Search&) = delete;
    ~Search()
    {
        if (dir != nullptr) qzos::Fs().CloseFolder(dir);
    }

    // Fills `found` with the next matching entry; false when there is none.
    bool next(WIN32_FIND_DATAA* found)
    {
        static const char* const dots[] = {".", ".."};
        while (dotsDone < 2) {
            std::string name = dots[dotsDone++];
            if (nameMatches(name, pattern) && describe(folder, name, found)) return true;
        }
        while (dir != nullptr) {
            dirent* entry = qzos::Fs().ReadFolder(dir);
            if (entry == nullptr) break;
            std::string name = entry->d_name;
            if (name == "." || name == "..") continue;
            if (nameMatches(name, pattern) && describe(folder, name, found)) return true;
        }
        return false;
    }
};

// The open searches. A handle that is not in this set (closed twice, or never opened) is
// refused instead of being used.
std::mutex searchesLock;
std::set<Search*> searches;

// Registers an open search and returns its handle; the set owns it until FindClose.
HANDLE remember(std::unique_ptr<Search> search)
{
    std::lock_guard lock(searchesLock);
    searches.insert(search.get());
    return search.release();
}

Search* lookup(HANDLE handle)
{
    std::lock_guard lock(searchesLock);
    auto it = searches.find(static_cast<Search*>(handle));
    return it == searches.end() ? nullptr : *it;
}

// Splits a POSIX path into its folder ("." when there is none) and its last part.
void splitLast(const std::string& posix, std::string& folder, std::string& last)
{
    size_t slash = posix.rfind('/');
    folder = slash == std::string::npos ? "." : (slash == 0 ? "/" : posix.substr(0, slash));
    last = slash == std::string::npos ? posix : posix.substr(slash + 1);
}

bool hasWildcard(std::string_view part)
{
    return part.find_first_of("*?") != std::string_view::npos;
}

// A pattern without wildcards names one entry: the search yields that entry alone.
HANDLE findOne(const std::string& folder, const std::string& name, WIN32_FIND_DATAA* found)
{
    if (name.empty() || !describe(folder, name, found)) return INVALID_HANDLE_VALUE;
    auto search = std::make_unique<Search>(folder, name);
    search->dotsDone = 2;
    return remember(std::move(search));
}

}  // namespace

HANDLE FindFirstFileA(LPCSTR pattern, WIN32_FIND_DATAA* found)
{
    std::string posix;
    if (found == nullptr || !WinPathToPosix(pattern, posix) || posix.empty()) return INVALID_HANDLE_VALUE;
    std::string folder;
    std::string last;
    splitLast(posix, folder, last);
    if (!hasWildcard(last)) return findOne(folder, last, found);
    auto search = std::make_unique<Search>(folder, last);
    search->dir = qzos::Fs().OpenFolder(folder.c_str());
    if (search->dir == nullptr || !search->next(found)) return INVALID_HANDLE_VALUE;
    return remember(std::move(search));
}

BOOL FindNextFileA(HANDLE handle, WIN32_FIND_DATAA* found)
{
    Search* search = lookup(handle);
    if (search == nullptr || found == nullptr) return FALSE;
    return search->next(found) ? TRUE : FALSE;
}

BOOL FindClose(HANDLE handle)
{
    Search* search = nullptr;
    {
        std::lock_guard lock(searchesLock);
        auto it = searches.find(static_cast<Search*>(handle));
        if (it == searches.end()) return FALSE;
        search = *it;
        searches.erase(it);
    }
    delete search;
    return TRUE;
}
