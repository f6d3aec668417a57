// The file a picture is written to. A regular file, new or old, is written beside its place
// under a temporary name and renamed over it only once complete, so a render that fails or
// stops leaves no half-written picture and the old file as it was. Anything else that
// exists there (a device, a pipe) is written in place.
#pragma once

#include <string>

namespace qztree {

class PictureOutput {
public:
    // Opens the output for the picture at `path`. Throws PictureError, with the system's
    // reason where there is one, when `path` names the structure file `structure` itself
    // (the same file by device and inode, through any link), names a folder, or lies in a
    // folder that does not exist or cannot be written.
    PictureOutput(const std::string& path, const std::string& structure);
    // Closes the file, and removes the temporary file unless the picture was committed.
    ~PictureOutput();
    PictureOutput(const PictureOutput&) = delete;
    PictureOutput& operator=(const PictureOutput&) = delete;

    int fd() const { return m_fd; }
    // Makes the written file the picture: flushed to disk and renamed into place. Throws
    // PictureError with the system's reason.
    void commit();

private:
    [[noreturn]] void fail(int error) const;

    std::string m_path;       // as the user gave it, for messages
    std::string m_target;     // where the picture goes, links followed
    std::string m_temporary;  // empty when writing in place
    int m_fd = -1;
};

}  // namespace qztree
