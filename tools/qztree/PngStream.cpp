#include "PngStream.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <new>

#include "PictureError.h"

namespace qztree {

namespace {

constexpr std::size_t kChunkBytes = 1 << 16;
constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

void putBigEndian(unsigned char* to, std::uint32_t value)
{
    to[0] = static_cast<unsigned char>(value >> 24);
    to[1] = static_cast<unsigned char>(value >> 16);
    to[2] = static_cast<unsigned char>(value >> 8);
    to[3] = static_cast<unsigned char>(value);
}

}  // namespace

PngStream::PngStream(int fd, int width, int height, std::string name)
    : m_fd(fd),
      m_width(width),
      m_name(std::move(name)),
      m_row(1 + static_cast<std::size_t>(width) * 3),
      m_out(kChunkBytes)
{
    // The fastest compression: tree pictures are mostly blank, and a tall one is written in a
    // third of the time for a file about a sixth larger.
    if (deflateInit(&m_zip, Z_BEST_SPEED) != Z_OK) throw std::bad_alloc();
    m_zip.next_out = m_out.data();
    m_zip.avail_out = static_cast<uInt>(m_out.size());
    // A constructor that throws gets no destructor: the compressor is let go here then.
    try {
        writeHeader(width, height);
    } catch (...) {
        deflateEnd(&m_zip);
        throw;
    }
}

void PngStream::writeHeader(int width, int height)
{
    writeAll(kSignature, sizeof kSignature);
    unsigned char header[13];
    putBigEndian(header, static_cast<std::uint32_t>(width));
    putBigEndian(header + 4, static_cast<std::uint32_t>(height));
    header[8] = 8;   // bits per sample
    header[9] = 2;   // colour type: RGB
    header[10] = 0;  // deflate
    header[11] = 0;  // filtering by a type byte per row
    header[12] = 0;  // no interlacing
    writeChunk("IHDR", header, sizeof header);
}

PngStream::~PngStream()
{
    deflateEnd(&m_zip);
}

void PngStream::addRow(const std::uint32_t* pixels)
{
    m_row[0] = 0;  // the row is stored unfiltered
    for (int x = 0; x < m_width; ++x) {
        unsigned char* rgb = &m_row[1 + static_cast<std::size_t>(x) * 3];
        rgb[0] = static_cast<unsigned char>(pixels[x] >> 16);
        rgb[1] = static_cast<unsigned char>(pixels[x] >> 8);
        rgb[2] = static_cast<unsigned char>(pixels[x]);
    }
    m_zip.next_in = m_row.data();
    m_zip.avail_in = static_cast<uInt>(m_row.size());
    compress(Z_NO_FLUSH);
}

void PngStream::finish()
{
    compress(Z_FINISH);
    std::size_t pending = m_out.size() - m_zip.avail_out;
    if (pending > 0) writeChunk("IDAT", m_out.data(), pending);
    writeChunk("IEND", nullptr, 0);
}

// Feeds the waiting input to the compressor, writing an IDAT chunk whenever the output
// buffer fills; with Z_FINISH, until the compressed stream is complete.
void PngStream::compress(int flush)
{
    for (;;) {
        int status = deflate(&m_zip, flush);
        if (m_zip.avail_out == 0) {
            writeChunk("IDAT", m_out.data(), m_out.size());
            m_zip.next_out = m_out.data();
            m_zip.avail_out = static_cast<uInt>(m_out.size());
            continue;
        }
        if (flush == Z_FINISH ? status == Z_STREAM_END : m_zip.avail_in == 0) return;
    }
}

void PngStream::writeChunk(const char* type, const unsigned char* data, std::size_t size)
{
    unsigned char head[8];
    putBigEndian(head, static_cast<std::uint32_t>(size));
    std::memcpy(head + 4, type, 4);
    uLong crc = crc32(0, head + 4, 4);
    if (size > 0) crc = crc32(crc, data, static_cast<uInt>(size));
    unsigned char tail[4];
    putBigEndian(tail, static_cast<std::uint32_t>(crc));
    writeAll(head, sizeof head);
    if (size > 0) writeAll(data, size);
    writeAll(tail, sizeof tail);
}

void PngStream::writeAll(const unsigned char* data, std::size_t size)
{
    while (size > 0) {
        ssize_t written = write(m_fd, data, size);
        if (written < 0 && errno == EINTR) continue;
        if (written < 0) throw PictureError("could not write the picture '" + m_name + "': " + std::strerror(errno));
        data += written;
        size -= static_cast<std::size_t>(written);
    }
}

}  // namespace qztree
