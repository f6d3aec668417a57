// A user settings folder built anew beside the old one and put in its place only when
// complete, so that a full download that fails half-way leaves the old folder exactly as it
// was, and one that succeeds leaves exactly the stored files.
#pragma once

#include <string>

#include "fw/CString.h"
#include "settings/StageLocks.h"

namespace qzmodule {

class StagedFolder {
public:
    // Names a new folder beside the folder `name` of `parent` (GBK; `parent` ends with a
    // backslash); nothing is created yet.
    StagedFolder(const CString& parent, const CString& name);
    // Removes the new folder, with everything in it, unless it was put in place; and what is
    // left of the replaced folder.
    ~StagedFolder();
    StagedFolder(const StagedFolder&) = delete;
    StagedFolder& operator=(const StagedFolder&) = delete;

    // Creates the new, empty folder (and the settings root when missing), after removing the
    // folders that downloads killed before they were done left beside the folder. False when
    // it cannot.
    bool Create();
    // The new folder's path (GBK), to write the files that belong in the folder.
    const CString& Path() const { return m_stage; }
    // Flushes the new folder with every file and folder in it to the disk (their writers need
    // not have), then puts it in place of the old one, which moves aside (see Replaced): in
    // one step where the file system can exchange two names, so that the folder is never
    // missing; and flushes that change too. Only the new folder's own files and folders are
    // flushed, each by itself (TreeFlush.h). False, with the old folder as it was, when the new
    // one cannot be read or flushed (the disk failed a write to one of its files) or moved in.
    bool Commit();
    // After Commit: where the old folder now is (GBK), for the caller to delete; empty when
    // there was none. Whatever the caller leaves of it goes with this object.
    const CString& Replaced() const { return m_replaced; }
    // Before Commit, once the stored files are written: gives the read-only files of the old
    // folder a name in the new one, each at its old place unless a stored file took it, so
    // that they outlive the old folder (deleting a folder leaves read-only files alone, and so
    // does a download). Takes the old folder's lock for Commit. False, with nothing of the old
    // folder changed, when any part of it cannot be read or a file cannot be given its place:
    // a download that went on would lose them.
    bool CarryReadOnlyFiles();

private:
    // The rename (or exchange) of Commit, without the flushing.
    bool putInPlace();

    CString m_parent;
    CString m_name;
    CString m_folder;
    CString m_stage;
    CString m_replaced;
    std::string m_posixFolder;
    std::string m_posixStage;
    std::string m_posixReplaced;
    bool m_created = false;
    FolderLock m_stageLock;     // on the new folder, wherever it goes
    FolderLock m_replacedLock;  // on the old folder, once it is being replaced
    bool m_replacedLocked = false;
};

}  // namespace qzmodule
