/*
 * These functions split names into parts at either separator and judge them; no state is shared
 * between calls. WhyNotStorable checks the whole name first, then each part in order, then the
 * Settings rule, and answers the first reason it meets. IsFolderOfEachOther first converts both
 * names with WithBackslashes, then compares them by prefix. A name with no separator is a single
 * part.
 */
#include "qzcore/FilePathName.h"

#include <vector>

namespace qzcore {

namespace {

bool isSeparator(char ch)
{
    return ch == '\\' || ch == '/';
}

std::vector<std::string_view> partsOf(std::string_view name)
{
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    // Running i up to name.size() also emits the part after the last separator, so "a\b" gives "a"
    // and "b", and "\a" gives an empty part before "a".
    for (std::size_t i = 0; i <= name.size(); ++i) {
        if (i == name.size() || isSeparator(name[i])) {
            parts.push_back(name.substr(start, i - start));
            start = i + 1;
        }
    }
    return parts;
}

}  // namespace

std::string WithBackslashes(std::string_view name)
{
    std::string result(name);
    for (char& ch : result)
        if (ch == '/') ch = '\\';
    return result;
}

std::string WhyNotStorable(std::string_view name)
{
    if (name.empty()) return "the file path name is empty";
    if (isSeparator(name.back())) return "the file path name ends in a separator and so names a folder";
    std::vector<std::string_view> parts = partsOf(name);
    for (std::string_view part : parts) {
        if (part.empty()) return "the file path name has an empty part (two separators in a row, or one at the start)";
        if (part == "." || part == "..") return "the file path name has a '.' or '..' part";
        if (part.size() > kMaxPartBytes)
            return "a part of the file path name is longer than " + std::to_string(kMaxPartBytes) + " bytes";
    }
    // parts is never empty here, because a non-empty name yields at least one part. "Settings" and
    // "Settings\bob" are refused, while "Settings\bob\editor.ini" passes.
    if (parts[0] == "Settings" && parts.size() <= 2)
        return "the file path name names the Settings folder or a user settings folder itself";
    return "";
}

bool IsFolderOfEachOther(std::string_view first, std::string_view second)
{
    std::string a = WithBackslashes(first);
    std::string b = WithBackslashes(second);
    // Names of equal length cannot be folder and content, so identical names are no such pair.
    if (a.size() == b.size()) return false;
    const std::string& shorter = a.size() < b.size() ? a : b;
    const std::string& longer = a.size() < b.size() ? b : a;
    // The byte after the shared prefix must be a separator, so "a" with "a\b" matches but "a" with
    // "ab" does not.
    return longer.compare(0, shorter.size(), shorter) == 0 && longer[shorter.size()] == '\\';
}

}  // namespace qzcore
