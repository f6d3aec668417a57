/*
 * Lists the stored settings of the effective log name. It gives up when no log name is known or
 * the rows cannot be read. It then prints the rows either as a JSON array with one object per row
 * or as a column-aligned table. Table cells are escaped before their widths are measured, so a
 * control character in a stored name cannot break the alignment.
 */
#include "ListCommand.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "Invocation.h"
#include "JsonOutput.h"
#include "QZDBConnection.h"
#include "Session.h"
#include "StoredRows.h"
#include "Text.h"

namespace qzsettings {

namespace {

// The first digits of a hash, enough to tell versions apart in a table.
std::string ShortHash(const std::optional<std::string>& hash)
{
    // Twelve characters, or "-" for a row with no hash.
    return hash ? hash->substr(0, 12) : "-";
}

// The content's size; "-" for a row whose upload never finished, "?" when it cannot be read.
std::string SizeOf(const StoredFile& row)
{
    if (!row.stored) return "-";
    return row.size < 0 ? "?" : std::to_string(row.size);
}

// A size below zero, meaning unreadable, becomes JSON null rather than a number, and so does a
// missing hash; unlike the table, names go in unescaped, since the JSON dump escapes control
// characters itself.
void PrintJson(const std::vector<StoredFile>& rows)
{
    std::vector<nlohmann::ordered_json> items;
    for (const StoredFile& row : rows) {
        nlohmann::ordered_json item;
        item["id"] = row.id;
        item["file_path_name"] = row.filePathName;
        item["size"] = row.size < 0 ? nlohmann::ordered_json() : nlohmann::ordered_json(row.size);
        item["computers"] = row.computers;
        item["remark"] = row.remark;
        item["hash"] = row.hash ? nlohmann::ordered_json(*row.hash) : nlohmann::ordered_json();
        item["upload_finished"] = row.stored;
        items.push_back(item);
    }
    PrintJsonArray(items);
}

std::string Joined(const std::vector<std::string>& names)
{
    std::string text;
    for (const std::string& name : names) text += (text.empty() ? "" : ", ") + name;
    return text.empty() ? "-" : text;
}

std::string Padded(const std::string& text, int width, bool right)
{
    // Widths count display columns, not bytes, so wide characters line up; text already wider than
    // `width` gets no fill.
    const std::string fill(std::max(0, width - DisplayWidth(text)), ' ');
    return right ? fill + text : text + fill;
}

void PrintTable(const std::vector<StoredFile>& rows)
{
    std::vector<std::vector<std::string>> cells{{"ID", "FILE PATH NAME", "SIZE", "HASH", "COMPUTERS", "REMARK"}};
    for (const StoredFile& row : rows)
        cells.push_back({Escaped(row.id), Escaped(row.filePathName), SizeOf(row),
                         row.stored ? ShortHash(row.hash) : "unfinished", Escaped(Joined(row.computers)),
                         Escaped(row.remark)});
    // Each column is as wide as its widest cell, header included.
    std::vector<int> widths(cells[0].size(), 0);
    for (const auto& line : cells)
        for (size_t column = 0; column < line.size(); ++column)
            widths[column] = std::max(widths[column], DisplayWidth(line[column]));
    for (const auto& line : cells) {
        std::string text;
        for (size_t column = 0; column < line.size(); ++column) {
            // The last column is left unpadded, and column 2 (SIZE) is right-aligned so the
            // numbers line up.
            const bool last = column + 1 == line.size();
            text += last ? line[column] : Padded(line[column], widths[column], column == 2) + "  ";
        }
        // Drops the padding left behind when the last cell, the remark, is empty.
        text.erase(text.find_last_not_of(' ') + 1);
        std::printf("%s\n", text.c_str());
    }
}

}  // namespace

int RunList(const Invocation& invocation, Session& session)
{
    const CString logName = EffectiveLogName(session);
    if (logName.IsEmpty()) {
        std::fprintf(stderr, "qzsettings: nobody is logged on: give --user NAME or --log-name NAME\n");
        return 1;
    }
    std::vector<StoredFile> rows;
    if (!ReadStoredFiles(*CQZDBConnect::GetCurDBConnect(), logName, rows)) {
        std::fprintf(stderr, "qzsettings: could not read the stored settings of %s: %s\n", ToUtf8(logName).c_str(),
                     CQZDBConnect::LastError().c_str());
        return 1;
    }
    if (invocation.settings.json)
        PrintJson(rows);
    else if (rows.empty())
        std::printf("no stored settings for %s\n", ToUtf8(logName).c_str());
    else
        PrintTable(rows);
    return 0;
}

}  // namespace qzsettings
