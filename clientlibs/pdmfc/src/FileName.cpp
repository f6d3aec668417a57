#include <sys/stat.h>

#include <cstring>
#include <string>
#include <string_view>

#include "QZPDMFC.h"
#include "fw/FileApi.h"

namespace {

bool isLeadByte(char ch)
{
    unsigned char c = static_cast<unsigned char>(ch);
    return c >= 0x81 && c <= 0xFE;
}

// Byte positions of the last separator and of the last dot of `path`, or npos. The path is
// walked character by character: the second byte of a GBK character may be a backslash,
// which separates nothing.
void findMarks(std::string_view path, std::size_t& lastSeparator, std::size_t& lastDot)
{
    lastSeparator = lastDot = std::string_view::npos;
    for (std::size_t i = 0; i < path.size(); ++i) {
        if (isLeadByte(path[i]) && i + 1 < path.size()) {
            ++i;
        } else if (path[i] == '\\' || path[i] == '/') {
            lastSeparator = i;
        } else if (path[i] == '.') {
            lastDot = i;
        }
    }
}

// Copies `text` into a field of `size` bytes, zero-terminated; a text too long is cut at a
// character boundary.
void copyField(char* field, std::size_t size, std::string_view text)
{
    std::size_t length = 0;
    while (length < text.size()) {
        std::size_t step = isLeadByte(text[length]) && length + 1 < text.size() ? 2 : 1;
        if (length + step > size - 1) break;
        length += step;
    }
    std::memcpy(field, text.data(), length);
    field[length] = '\0';
}

}  // namespace

// The drive field stays empty: POSIX paths have no drive.
CFileName::CFileName(CString path) : m_strPath(path), m_szDrive{}, m_szDir{}, m_szFileName{}, m_szExt{}
{
    std::string_view text(m_strPath.c_str(), m_strPath.GetLength());
    std::size_t separator, dot;
    findMarks(text, separator, dot);
    std::size_t nameStart = separator == std::string_view::npos ? 0 : separator + 1;
    if (dot == std::string_view::npos || dot < nameStart) dot = text.size();
    copyField(m_szDir, sizeof(m_szDir), text.substr(0, nameStart));
    copyField(m_szFileName, sizeof(m_szFileName), text.substr(nameStart, dot - nameStart));
    copyField(m_szExt, sizeof(m_szExt), text.substr(dot));
}

CFileName::~CFileName() = default;

bool CFileName::Exist()
{
    DWORD attributes = GetFileAttributesA(m_strPath);
    if (attributes == INVALID_FILE_ATTRIBUTES) return false;
    if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0) return true;
    // A link counts as what it leads to: one that leads nowhere names no file or folder.
    std::string path;
    struct stat target;
    return WinPathToPosix(m_strPath, path) && stat(path.c_str(), &target) == 0;
}
