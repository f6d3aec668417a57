// The application path: the host's word first, else QZ_APP_PATH, else the program's folder.
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <vector>

#include "QZPDMFC.h"
#include "fw/Gbk.h"

namespace {

struct Override {
    std::mutex mutex;
    CString path;  // empty: no override
};

Override& appPathOverride()
{
    static Override state;
    return state;
}

// True when the last character of GBK `path` is a backslash. The text is walked character
// by character, since the second byte of a GBK character may be a backslash too.
bool endsWithBackslash(const CString& path)
{
    bool last = false;
    for (int i = 0; i < path.GetLength(); ++i) {
        unsigned char c = static_cast<unsigned char>(path[i]);
        last = c == '\\';
        if (c >= 0x81 && c <= 0xFE) ++i;
    }
    return last;
}

// Windows style: every separator a backslash, and one at the end. A slash is never part
// of a GBK character, so replacing it byte by byte is safe.
CString normalized(CString path)
{
    path.Replace('/', '\\');
    if (!endsWithBackslash(path)) path += '\\';
    return path;
}

// The folder of the running program as GBK; the current folder when it cannot be had.
CString programFolder()
{
    std::vector<char> buffer(4096);
    ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size());
    if (length <= 0 || static_cast<std::size_t>(length) >= buffer.size()) return ".\\";
    std::string exe(buffer.data(), static_cast<std::size_t>(length));
    CString folder;
    if (!Utf8ToGbk(exe.substr(0, exe.rfind('/') + 1), folder)) return ".\\";
    return folder;
}

void warnOnce(const char* what)
{
    static std::atomic<bool> warned{false};
    if (!warned.exchange(true)) std::fprintf(stderr, "QZPDMFC: %s; using the program's folder\n", what);
}

}  // namespace

CString QZGetAppPath()
{
    Override& state = appPathOverride();
    {
        std::lock_guard<std::mutex> lock(state.mutex);
        if (!state.path.IsEmpty()) return state.path;
    }
    const char* fromEnvironment = std::getenv("QZ_APP_PATH");
    CString path;
    if (fromEnvironment && *fromEnvironment) {
        if (Utf8ToGbk(fromEnvironment, path)) return normalized(path);
        warnOnce("QZ_APP_PATH is not valid UTF-8 text that GBK can hold");
    }
    return normalized(programFolder());
}

void QZSetAppPath(const CString& path)
{
    Override& state = appPathOverride();
    std::lock_guard<std::mutex> lock(state.mutex);
    state.path = path.IsEmpty() ? CString() : normalized(path);
}
