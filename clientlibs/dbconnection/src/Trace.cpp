#include "qzdb/Trace.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "fw/Gbk.h"

namespace {

// Line breaks inside a statement (a remark may hold one) would split its line; they are
// written as the two characters "\n" and "\r" so that every call stays one line.
void appendOneLine(std::string& line, const std::string& text)
{
    for (char ch : text) {
        if (ch == '\n') {
            line += "\\n";
        } else if (ch == '\r') {
            line += "\\r";
        } else {
            line += ch;
        }
    }
}

// Writes the whole line with one write call on a descriptor opened with O_APPEND, so lines
// of several processes never interleave within a line.
bool appendLine(const char* path, const std::string& line)
{
    int fd = open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    ssize_t written;
    do {
        written = write(fd, line.data(), line.size());
    } while (written < 0 && errno == EINTR);
    bool ok = written == static_cast<ssize_t>(line.size());
    return close(fd) == 0 && ok;
}

// A trace that cannot be written must not stop the program; it is reported once.
void reportFailureOnce(const char* path)
{
    static std::atomic<bool> reported{false};
    if (reported.exchange(true)) return;
    std::fprintf(stderr, "QZDBConnection: cannot write the statement trace %s: %s\n", path, std::strerror(errno));
}

}  // namespace

void QZTrace(const char* operation, const CString& statement)
{
    const char* path = std::getenv("QZ_TRACE_SQL");
    if (path == nullptr || *path == '\0') return;
    std::string text;
    if (!GbkToUtf8(std::string_view(statement.c_str(), statement.GetLength()), text))
        text.assign(statement.c_str(), statement.GetLength());
    std::string line = operation;
    line += '\t';
    appendOneLine(line, text);
    line += '\n';
    if (!appendLine(path, line)) reportFailureOnce(path);
}
