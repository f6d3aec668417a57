/*
 * Computes SHA-256 digests with OpenSSL's EVP interface. Sha256 owns an EVP_MD_CTX through a
 * pointer whose deleter frees it, takes data by Update and produces the lowercase hex digest.
 * Sha256OfFile reads a file through Fs() in 1 MiB chunks into one hasher and reports failures as a
 * Status naming the path.
 */
#include "qzos/Sha256.h"

#include <fcntl.h>
#include <openssl/evp.h>

#include <cerrno>
#include <cstring>
#include <new>
#include <vector>

#include "qzos/UniqueFd.h"

namespace qzos {

namespace {

constexpr std::size_t kChunkSize = 1 << 20;

}  // namespace

void Sha256::Free::operator()(evp_md_ctx_st* context) const
{
    EVP_MD_CTX_free(context);
}

Sha256::Sha256() : m_context(EVP_MD_CTX_new())
{
    // A context that cannot be made or initialised throws bad_alloc, so a constructed object
    // always has a usable context.
    if (!m_context || EVP_DigestInit_ex(m_context.get(), EVP_sha256(), nullptr) != 1) throw std::bad_alloc();
}

Sha256::~Sha256() = default;

void Sha256::Update(const void* data, std::size_t size)
{
    EVP_DigestUpdate(m_context.get(), data, size);
}

std::string Sha256::HexDigest()
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_DigestFinal_ex(m_context.get(), digest, &length);
    static const char kHex[] = "0123456789abcdef";
    std::string hex;
    for (unsigned int i = 0; i < length; ++i) {
        // High nibble first: byte 0xa5 gives "a5", so SHA-256's 32 bytes yield 64 characters.
        hex += kHex[digest[i] >> 4];
        hex += kHex[digest[i] & 0xf];
    }
    return hex;
}

Status Sha256OfFile(const std::string& path, std::string& hex)
{
    // O_NONBLOCK keeps the open from waiting, for instance on a FIFO with no writer.
    UniqueFd fd(Fs().Open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (!fd.valid()) return Status::FromErrno("cannot open " + path, errno);
    Sha256 hash;
    std::vector<char> buffer(kChunkSize);
    for (;;) {
        ssize_t got = Fs().Read(fd.get(), buffer.data(), buffer.size());
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return Status::FromErrno("cannot read " + path, errno);
        if (got == 0) break;
        hash.Update(buffer.data(), static_cast<std::size_t>(got));
    }
    // `hex` is assigned only here, so a failed call leaves it as it was.
    hex = hash.HexDigest();
    return Status();
}

}  // namespace qzos
