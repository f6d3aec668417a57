#include "ListCommand.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "Invocation.h"
#include "QZDBConnection.h"
#include "QZUserManage.h"
#include "Session.h"
#include "Text.h"

namespace {

const char* const kDatabase = "PDM";

// One stored row, in UTF-8.
struct StoredFile {
    std::string id;
    std::string filePathName;
    long long size;  // -1 when it could not be read
    std::vector<std::string> computers;
    std::string remark;
};

// `value` for a statement: between apostrophes, each of its own apostrophes doubled.
CString Quoted(CString value)
{
    value.Replace("'", "''");
    return "'" + value + "'";
}

CString RowQuery(const char* select, const CString& id)
{
    return CString("SELECT ") + select + " FROM UserSettings WHERE ID=" + Quoted(id);
}

std::vector<std::string> SplitComputers(const std::string& list)
{
    std::vector<std::string> names;
    for (size_t start = 0; start < list.size();) {
        size_t end = std::min(list.find(';', start), list.size());
        if (end > start) names.push_back(list.substr(start, end - start));
        start = end + 1;
    }
    return names;
}

StoredFile ReadRow(CQZDBConnect& connection, const CString& id)
{
    StoredFile row;
    row.id = ToUtf8(id);
    row.filePathName = ToUtf8(connection.GetSelectItemData(RowQuery("FilePathName", id), kDatabase));
    row.size = connection.GetColumnSize(RowQuery("*", id), "DocContent", kDatabase);
    row.computers = SplitComputers(ToUtf8(connection.GetSelectItemData(RowQuery("UpdateComputer", id), kDatabase)));
    row.remark = ToUtf8(connection.GetSelectItemData(RowQuery("Remark", id), kDatabase));
    return row;
}

std::string JsonString(const std::string& text)
{
    std::string json = "\"";
    for (char ch : text) {
        if (ch == '"' || ch == '\\') {
            json += '\\';
            json += ch;
        } else if (static_cast<unsigned char>(ch) < 0x20) {
            char escape[7];
            std::snprintf(escape, sizeof escape, "\\u%04x", ch);
            json += escape;
        } else {
            json += ch;
        }
    }
    return json + "\"";
}

void PrintJson(const std::vector<StoredFile>& rows)
{
    std::printf("[");
    for (size_t i = 0; i < rows.size(); ++i) {
        const StoredFile& row = rows[i];
        std::string computers;
        for (const std::string& name : row.computers) computers += (computers.empty() ? "" : ", ") + JsonString(name);
        std::printf("%s\n  {\"id\": %s, \"file_path_name\": %s, \"size\": %s, \"computers\": [%s], \"remark\": %s}",
                    i ? "," : "", JsonString(row.id).c_str(), JsonString(row.filePathName).c_str(),
                    row.size < 0 ? "null" : std::to_string(row.size).c_str(), computers.c_str(),
                    JsonString(row.remark).c_str());
    }
    std::printf("%s]\n", rows.empty() ? "" : "\n");
}

std::string Joined(const std::vector<std::string>& names)
{
    std::string text;
    for (const std::string& name : names) text += (text.empty() ? "" : ", ") + name;
    return text.empty() ? "-" : text;
}

std::string Padded(const std::string& text, int width, bool right)
{
    const std::string fill(std::max(0, width - DisplayWidth(text)), ' ');
    return right ? fill + text : text + fill;
}

void PrintTable(const std::vector<StoredFile>& rows)
{
    std::vector<std::vector<std::string>> cells{{"ID", "FILE PATH NAME", "SIZE", "COMPUTERS", "REMARK"}};
    for (const StoredFile& row : rows)
        cells.push_back({Escaped(row.id), Escaped(row.filePathName), row.size < 0 ? "?" : std::to_string(row.size),
                         Escaped(Joined(row.computers)), Escaped(row.remark)});
    std::vector<int> widths(cells[0].size(), 0);
    for (const auto& line : cells)
        for (size_t column = 0; column < line.size(); ++column)
            widths[column] = std::max(widths[column], DisplayWidth(line[column]));
    for (const auto& line : cells) {
        std::string text;
        for (size_t column = 0; column < line.size(); ++column) {
            const bool last = column + 1 == line.size();
            text += last ? line[column] : Padded(line[column], widths[column], column == 2) + "  ";
        }
        text.erase(text.find_last_not_of(' ') + 1);
        std::printf("%s\n", text.c_str());
    }
}

}  // namespace

int RunList(const Invocation& invocation, Session& session)
{
    CString logName = session.LogName();
    if (logName.IsEmpty()) {
        const CUser* user = QZGetCurUser();
        if (!user) {
            std::fprintf(stderr, "qzsettings: nobody is logged on: give --user NAME or --log-name NAME\n");
            return 1;
        }
        logName = user->GetLogName();
    }
    CQZDBConnect& connection = *CQZDBConnect::GetCurDBConnect();
    CStringArray ids;
    const CString query = "SELECT ID FROM UserSettings WHERE UserLogName=" + Quoted(logName) + " ORDER BY ID";
    if (connection.GetRecordInfo(query, ids, kDatabase) < 0) {
        std::fprintf(stderr, "qzsettings: could not read the stored settings of %s\n", ToUtf8(logName).c_str());
        return 1;
    }
    std::vector<StoredFile> rows;
    for (int i = 0; i < ids.GetSize(); ++i) rows.push_back(ReadRow(connection, ids[i]));
    if (invocation.Has("--json"))
        PrintJson(rows);
    else if (rows.empty())
        std::printf("no stored settings for %s\n", ToUtf8(logName).c_str());
    else
        PrintTable(rows);
    return 0;
}
