// SHA-256 of a stream of bytes, given in lower-case hex: the hash that every stored content
// carries, so that a copy anywhere can be checked against what is stored.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "qzos/Export.h"
#include "qzos/Status.h"

struct evp_md_ctx_st;

namespace qzos {

class QZOS_API Sha256 {
public:
    // Starts an empty hash. Throws std::bad_alloc when the hash cannot be set up.
    Sha256();
    ~Sha256();
    Sha256(const Sha256&) = delete;
    Sha256& operator=(const Sha256&) = delete;

    // Adds `size` bytes.
    void Update(const void* data, std::size_t size);
    // The hash of everything added, as 64 hex digits. Ends this hash: call once.
    std::string HexDigest();

private:
    struct Free {
        void operator()(evp_md_ctx_st* context) const;
    };
    std::unique_ptr<evp_md_ctx_st, Free> m_context;
};

// The hash of the regular file at `path` (POSIX, UTF-8), read in chunks so that memory does
// not grow with the file; read through the file system in use. A failure, with the system's
// reason and errno, when it cannot be opened or read (`hex` is then left as it was).
QZOS_API Status Sha256OfFile(const std::string& path, std::string& hex);

}  // namespace qzos
