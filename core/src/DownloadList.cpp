#include "qzcore/DownloadList.h"

namespace qzcore {

namespace {

// Calls `visit(start, length)` for each piece of `list` in order: every whole entry with its
// ";", then the text after the last ";" if there is any (lacking its ";", that piece never
// equals an entry). GBK trail bytes never fall on ";", so a byte-wise scan is exact.
template <typename Visit>
void forEachEntry(const CString& list, Visit visit)
{
    int start = 0;
    for (int end = list.Find(';'); end >= 0; end = list.Find(';', start)) {
        visit(start, end + 1 - start);
        start = end + 1;
    }
    if (start < list.GetLength()) visit(start, list.GetLength() - start);
}

}  // namespace

std::vector<CString> EntryNames(const CString& list)
{
    std::vector<CString> names;
    forEachEntry(list, [&](int start, int length) {
        const bool whole = list.GetAt(start + length - 1) == ';';
        names.push_back(list.Mid(start, whole ? length - 1 : length));
    });
    return names;
}

bool HasEntry(const CString& list, const CString& name)
{
    const CString entry = name + ';';
    bool found = false;
    forEachEntry(list, [&](int start, int length) { found = found || list.Mid(start, length) == entry; });
    return found;
}

CString WithEntry(const CString& list, const CString& name)
{
    CString result = list;
    if (!result.IsEmpty() && result.GetAt(result.GetLength() - 1) != ';') result += ';';
    return result + name + ';';
}

CString WithoutEntry(const CString& list, const CString& name)
{
    const CString entry = name + ';';
    CString result;
    forEachEntry(list, [&](int start, int length) {
        CString piece = list.Mid(start, length);
        if (piece != entry) result += piece;
    });
    return result;
}

}  // namespace qzcore
