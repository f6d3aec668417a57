#include "Commands.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "PictureBands.h"
#include "PictureError.h"
#include "PictureOutput.h"
#include "TreeWindow.h"
#include "qzcore/TerminalText.h"

namespace qztree {

namespace {

ChildOrder orderOf(const Arguments& arguments)
{
    auto found = arguments.values.find("--order");
    if (found == arguments.values.end() || found->second == "codenum") return ChildOrder::CodeNum;
    if (found->second == "code") return ChildOrder::Code;
    if (found->second == "itemno") return ChildOrder::ItemNo;
    throw UsageError("--order takes codenum, code or itemno, not '" + found->second + "'");
}

int depthOf(const Arguments& arguments)
{
    auto found = arguments.values.find("--depth");
    if (found == arguments.values.end()) return 0;
    const std::string& text = found->second;
    bool digits = !text.empty() && text.size() < 6 && text.find_first_not_of("0123456789") == std::string::npos;
    if (!digits || std::stoi(text) < 1) throw UsageError("--depth takes a whole number from 1, not '" + text + "'");
    return std::stoi(text);
}

const std::string& outOf(const Arguments& arguments)
{
    const std::string& out = arguments.values.at("--out");
    if (out.empty()) throw UsageError("--out needs the name of the PNG file to write");
    return out;
}

ProductStructure loadStructure(const Arguments& arguments, ChildOrder order)
{
    return BuildStructure(ReadStructureFile(arguments.structure), order, arguments.structure);
}

std::string hexColour(COLORREF colour)
{
    char hex[8];
    std::snprintf(hex, sizeof hex, "#%02X%02X%02X", GetRValue(colour), GetGValue(colour), GetBValue(colour));
    return hex;
}

// One row as print shows it: indented by its level, its text with control characters
// escaped, then its colour and bold.
std::string printedRow(const StructureLine& line, int level)
{
    std::string row(static_cast<std::size_t>(level) * 2, ' ');
    row += qzcore::EscapeControls(line.code + "  " + line.name);
    if (line.colour) row += " [" + hexColour(*line.colour) + "]";
    if (line.bold) row += " [bold]";
    return row;
}

}  // namespace

int RunRender(const Arguments& arguments)
{
    int depth = depthOf(arguments);
    ChildOrder order = orderOf(arguments);
    const std::string& out = outOf(arguments);
    // The output is settled first, so that a picture that cannot be written is told at once.
    PictureOutput output(out, arguments.structure);
    ProductStructure structure = loadStructure(arguments, order);
    TreePicture picture(structure, depth);
    auto select = arguments.values.find("--select");
    if (select != arguments.values.end()) picture.select(structure, select->second, arguments.structure);
    CheckPictureSize(picture);
    PngStream png(output.fd(), picture.width(), static_cast<int>(picture.height()), out);
    WritePicture(picture, png);
    output.commit();
    std::printf("rendered %zu items (%d rows shown) of '%s' to '%s'\n", structure.items.size(), picture.shownRows(),
                qzcore::EscapeControls(arguments.structure).c_str(), qzcore::EscapeControls(out).c_str());
    return 0;
}

int RunView(const Arguments& arguments)
{
    int depth = depthOf(arguments);
    ChildOrder order = orderOf(arguments);
    // Told before the structure is read, so that a missing display is not hidden behind it.
    if (!QzOnDisplay())
        throw UsageError(
            "view needs a display: DISPLAY is not set or names none that can be opened; "
            "'qztree render STRUCTURE.csv --out PICTURE.png' paints the tree into a picture instead");
    ProductStructure structure = loadStructure(arguments, order);
    TreeWindow window(structure, depth, arguments.structure);
    return window.run();
}

// The rows come from the structure in the order the control shows them (the tests hold the
// two together), so printing needs no control and stays linear in the rows.
int RunPrint(const Arguments& arguments)
{
    int depth = depthOf(arguments);
    ChildOrder order = orderOf(arguments);
    ProductStructure structure = loadStructure(arguments, order);
    VisitInOrder(structure, depth, [&](int index, int level) {
        std::printf("%s\n", printedRow(structure.items[static_cast<std::size_t>(index)].line, level).c_str());
    });
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        std::fprintf(stderr, "qztree: could not write the rows: %s\n", std::strerror(errno));
        return 1;
    }
    return 0;
}

}  // namespace qztree
