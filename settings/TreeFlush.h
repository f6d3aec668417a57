// Making a folder that was just written durable at a cost bounded by its own files: each file
// and folder in it is flushed by itself, so nothing that other programs wrote to the same file
// system is waited for (flushing the whole file system would wait for all of it).
#pragma once

#include <string>

namespace qzmodule {

// Flushes every regular file below `folder` (a POSIX path), then every folder below it and
// `folder` itself, so that their content and their entries are on the disk. Links and other
// entries are left as they are. Several files are flushed at the same time, from helper
// threads that end before it returns, so that their waits for the disk overlap. Cheap when
// the files' writing to the disk was started as they were written: the first flush then
// commits the file system's journal for all of them, and the others only wait for their own
// bytes and the disk's cache. False (errno set) when a folder cannot be read or
// an entry cannot be opened or flushed: that includes a write to one of the files that the
// disk failed since it was written, reported by its flush.
bool FlushTree(const std::string& folder);

}  // namespace qzmodule
