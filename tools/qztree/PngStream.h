// Writing a PNG picture row by row, so that a tall picture never has to be held whole: the
// rows are compressed as they come and written out in chunks of at most 64 KiB.
#pragma once

#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

namespace qztree {

class PngStream {
public:
    // Starts a picture of `width` × `height` pixels (8-bit RGB, no interlacing) on the open
    // descriptor `fd`, which stays the caller's. `name` stands for the file in messages.
    // Throws PictureError when the header cannot be written, with the system's reason.
    PngStream(int fd, int width, int height, std::string name);
    ~PngStream();
    PngStream(const PngStream&) = delete;
    PngStream& operator=(const PngStream&) = delete;

    // Adds the next row: `width` pixels as 0x00RRGGBB. Throws PictureError when the file
    // cannot be written, with the system's reason.
    void addRow(const std::uint32_t* pixels);
    // Ends the picture after its last row, throwing as addRow does.
    void finish();

private:
    void writeHeader(int width, int height);
    void compress(int flush);
    void writeChunk(const char* type, const unsigned char* data, std::size_t size);
    void writeAll(const unsigned char* data, std::size_t size);

    int m_fd;
    int m_width;
    std::string m_name;
    z_stream m_zip{};
    std::vector<unsigned char> m_row;  // the filter byte, then the row's RGB bytes
    std::vector<unsigned char> m_out;  // compressed bytes waiting for their chunk
};

}  // namespace qztree
