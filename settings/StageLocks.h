// The folders a full download builds and moves aside beside a user settings folder
// (".qz-new-<name>-<16 hex digits>", ".qz-old-<name>-<16 hex digits>") are locked while their
// download runs, so that a later download can tell the ones a killed run left behind from
// those of a download still running, and remove only the former.
#pragma once

#include <string>

namespace qzmodule {

// An exclusive lock on a folder (POSIX path), held until the object goes; the kernel lets it
// go when the process dies. It follows the folder through renames.
class FolderLock {
public:
    FolderLock() = default;
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    // Waits for the lock on `folder` when `wait`, else takes it only when it is free. False
    // when the folder cannot be opened or, without `wait`, another process holds the lock.
    bool Take(const std::string& folder, bool wait);

private:
    int m_fd = -1;
};

// The name of a folder built or moved aside beside the folder `name`: `what` is "new" or "old".
std::string StageName(const std::string& name, const char* what, const std::string& randomPart);

// Removes, with everything in them, the folders of `parent` that downloads of the folder
// `name` built or moved aside and that no running process holds.
void RemoveAbandonedStages(const std::string& parent, const std::string& name);

}  // namespace qzmodule
