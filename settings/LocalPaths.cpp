/*
 * Builds and checks the local paths of stored settings. Names arrive as GBK CStrings and are
 * converted to UTF-8 for the checks, so each backslash byte is a real separator. Every local path
 * is the application path followed by a name.
 */
#include "settings/LocalPaths.h"

#include <climits>
#include <string>
#include <string_view>

#include "QZPDMFC.h"
#include "fw/FileApi.h"
#include "fw/Gbk.h"
#include "qzcore/FilePathName.h"
#include "qzcore/LinksOnTheWay.h"

namespace qzmodule {

namespace {

// The text in UTF-8, where a "\" is always a separator and never the second byte of a GBK
// character. False when it is not valid GBK.
bool toUtf8(const CString& text, std::string& utf8)
{
    return GbkToUtf8(std::string_view(text.c_str(), static_cast<std::size_t>(text.GetLength())), utf8);
}

bool isSeparator(char ch)
{
    return ch == '\\' || ch == '/';
}

}  // namespace

CString SettingsRoot()
{
    return QZGetAppPath() + "Settings\\";
}

CString StoredName(const CString& filePathName)
{
    CString name = filePathName;
    name.Replace('/', '\\');
    return name;
}

bool IsStorableName(const CString& filePathName)
{
    std::string name;
    std::string localCopy;
    // The length test uses the UTF-8 form, which the POSIX calls take. The strict "<" leaves room
    // for the terminating null that PATH_MAX counts.
    return toUtf8(filePathName, name) && qzcore::WhyNotStorable(name).empty() && StaysInAppFolder(filePathName) &&
           toUtf8(LocalCopy(filePathName), localCopy) && localCopy.size() < PATH_MAX;
}

bool InUserFolder(const CString& filePathName, const CString& logName, CString& rest)
{
    std::string name;
    std::string log;
    if (!toUtf8(filePathName, name) || !toUtf8(logName, log)) return false;
    name = qzcore::WithBackslashes(name);
    const std::string prefix = "Settings\\" + log + "\\";
    // The "<=" requires at least one byte after the prefix. So "Settings\alice\" on its own, the
    // folder itself, is not inside it.
    if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) return false;
    return Utf8ToGbk(name.substr(prefix.size()), rest);
}

CString UserSettingsFolder(const CString& logName)
{
    return QZGetAppPath() + "Settings\\" + logName;
}

CString LocalCopy(const CString& filePathName)
{
    return QZGetAppPath() + filePathName;
}

bool StaysInAppFolder(const CString& filePathName)
{
    std::string path;
    if (!toUtf8(filePathName, path)) return false;
    int depth = 0;
    std::size_t start = 0;
    // The "<=" also visits the part after the last separator, or the whole text when it has none.
    // Trace "a\..\..\b": "a" gives depth 1, the first ".." gives 0, and the second ".." gives -1,
    // so the result is false.
    while (start <= path.size()) {
        std::size_t end = start;
        while (end < path.size() && !isSeparator(path[end])) ++end;
        std::string_view part(path.data() + start, end - start);
        if (part == "..") {
            if (--depth < 0) return false;
        } else if (!part.empty() && part != ".") {
            ++depth;
        }
        start = end + 1;
    }
    return true;
}

bool IsSingleFolderName(const CString& logName)
{
    std::string name;
    if (!toUtf8(logName, name)) return false;
    return !name.empty() && name != "." && name != ".." && name.find_first_of("\\/") == std::string::npos;
}

std::string LinkOnTheWay(const CString& localPath, bool withLast)
{
    std::string root;
    std::string path;
    // A path that cannot be converted answers the empty text, the same as finding no link.
    if (!WinPathToPosix(QZGetAppPath(), root) || !WinPathToPosix(localPath, path)) return {};
    return qzcore::FirstLinkBelow(root, path, withLast);
}

}  // namespace qzmodule
