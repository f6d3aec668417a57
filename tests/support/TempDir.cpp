/*
 * Creates a unique folder under TMPDIR or /tmp, and deletes it with everything inside when the
 * object is destroyed.
 */
#include "support/TempDir.h"

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <vector>

namespace fs = std::filesystem;

TempDir::TempDir()
{
    const char* base = std::getenv("TMPDIR");
    // An empty TMPDIR counts as unset. mkdtemp rewrites the XXXXXX in place, so it needs a
    // writable, NUL-terminated copy.
    std::string templ = std::string(base && *base ? base : "/tmp") + "/qz-test.XXXXXX";
    std::vector<char> buffer(templ.begin(), templ.end());
    buffer.push_back('\0');
    if (mkdtemp(buffer.data()) == nullptr) throw std::runtime_error("cannot create a temporary folder");
    m_path = buffer.data();
}

TempDir::~TempDir()
{
    // Tests make entries read-only; give every folder its write bit back so removal works.
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(m_path, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        // Symlinks are skipped because chmod would follow them. The root is not among the iterated
        // entries, so it gets its own chmod.
        if (!it->is_symlink(ec)) chmod(it->path().c_str(), 0700);
    }
    chmod(m_path.c_str(), 0700);
    fs::remove_all(m_path, ec);
}
