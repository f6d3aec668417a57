#include "settings/TreeFlush.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <system_error>
#include <thread>
#include <vector>

#include "qzos/FileSystem.h"
#include "settings/FolderEntries.h"

namespace qzmodule {

namespace {

// How many files are flushed at the same time. A flush waits for the disk to empty its cache,
// once per file when they come one after another; flushes that wait together share one.
constexpr std::size_t kConcurrentFlushes = 8;
// How many files of a folder are gathered before they are flushed: what is held stays this
// small however many files the folder holds.
constexpr std::size_t kBatch = 64;

// Flushes the file or folder `path` (opened with `kind`: 0 or O_DIRECTORY) to the disk. False
// (errno set) when it cannot be opened or flushed. Closing a descriptor opened for reading
// loses nothing, so what the close answers does not count.
bool flushEntry(const std::string& path, int kind)
{
    const int fd = qzos::Fs().Open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | kind);
    if (fd < 0) return false;
    const bool flushed = qzos::Fs().Sync(fd) == 0;
    const int error = errno;
    qzos::Fs().Close(fd);
    errno = error;
    return flushed;
}

// Flushes the files `paths`, several at the same time, and empties the list. False (errno set
// to the first failure's) when any of them cannot be flushed. Where no helper thread can be
// started, this thread flushes them all.
bool flushFiles(std::vector<std::string>& paths)
{
    std::atomic<std::size_t> next{0};
    std::atomic<int> failure{0};
    auto flushSome = [&] {
        for (std::size_t i = next++; i < paths.size(); i = next++) {
            int none = 0;
            if (!flushEntry(paths[i], 0)) failure.compare_exchange_strong(none, errno != 0 ? errno : EIO);
        }
    };
    std::vector<std::thread> helpers;
    try {
        while (helpers.size() + 1 < std::min(kConcurrentFlushes, paths.size())) helpers.emplace_back(flushSome);
    } catch (const std::system_error&) {
        // Fewer helpers: the flushes take longer, nothing else changes.
    }
    flushSome();
    for (std::thread& helper : helpers) helper.join();
    paths.clear();
    errno = failure;
    return failure == 0;
}

// Takes the entry `name` of `folder` in hand: a folder is flushed with everything in it, a
// regular file is added to `files` (which are flushed once there are enough of them);
// anything else is left alone. False (errno set) when it cannot be.
bool takeChild(const std::string& folder, const char* name, std::vector<std::string>& files)
{
    const std::string path = folder + "/" + name;
    struct stat info;
    if (qzos::Fs().LinkStat(path.c_str(), &info) != 0) return false;
    if (S_ISDIR(info.st_mode)) return FlushTree(path);
    if (S_ISREG(info.st_mode)) files.push_back(path);
    return files.size() < kBatch || flushFiles(files);
}

}  // namespace

bool FlushTree(const std::string& folder)
{
    std::vector<std::string> files;
    const bool taken = ForEachEntry(folder, [&](const char* name) { return takeChild(folder, name, files); });
    // The folder comes after what is in it: its entries then name files that are on the disk.
    return taken && flushFiles(files) && flushEntry(folder, O_DIRECTORY);
}

}  // namespace qzmodule
