#include "Commands.h"

#include <cstdio>
#include <string>

#include "TreePicture.h"
#include "fw/Gbk.h"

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

ProductStructure loadStructure(const Arguments& arguments)
{
    ChildOrder order = orderOf(arguments);
    return BuildStructure(ReadStructureFile(arguments.structure), order, arguments.structure);
}

std::string hexColour(COLORREF colour)
{
    char hex[8];
    std::snprintf(hex, sizeof hex, "#%02X%02X%02X", GetRValue(colour), GetGValue(colour), GetBValue(colour));
    return hex;
}

std::string utf8(const CString& gbk)
{
    return GbkToUtf8OrThrow(gbk);
}

}  // namespace

int RunRender(const Arguments& arguments)
{
    int depth = depthOf(arguments);
    ProductStructure structure = loadStructure(arguments);
    const std::string& out = arguments.values.at("--out");
    TreePicture picture(structure, depth);
    if (!picture.savePng(out)) {
        std::fprintf(stderr, "qztree: could not write the picture '%s'\n", out.c_str());
        return 1;
    }
    std::printf("rendered %zu items (%d rows shown) of '%s' to '%s'\n", structure.items.size(), picture.shownRows(),
                arguments.structure.c_str(), out.c_str());
    return 0;
}

int RunPrint(const Arguments& arguments)
{
    int depth = depthOf(arguments);
    ProductStructure structure = loadStructure(arguments);
    TreePicture picture(structure, depth);
    CTreeCtrlEx& tree = picture.tree();
    for (CTreeCursor row = tree.GetRootItem(); row; row = row.GetNextVisible()) {
        int level = 0;
        for (CTreeCursor up = row.GetParent(); up; up = up.GetParent()) ++level;
        std::string line(static_cast<std::size_t>(level) * 2, ' ');
        line += utf8(row.GetText());
        COLORREF colour = tree.GetItemColor(row);
        if (colour != 0xFFFFFFFF) line += " [" + hexColour(colour) + "]";
        if (tree.GetItemBold(row)) line += " [bold]";
        std::printf("%s\n", line.c_str());
    }
    return 0;
}
