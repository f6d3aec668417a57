/*
 * Defines the table of qztree's three commands, render, view and print, each with its synopsis,
 * options, one-line summary, help paragraphs, examples and run function. The table is built once
 * and the same vector is returned on every call, so the parser and the help read the same data.
 * render alone takes --out, which is required, and --select; all three take --order and --depth.
 * The help text for those two options is repeated in each entry, so a change to either has to be
 * made in every command that lists it.
 */
#include "Command.h"
#include "Commands.h"

namespace qztree {

const std::vector<Command>& Commands()
{
    // A function-local static is built on first use, thread-safely since C++11, so the table does
    // not depend on the order in which other files' statics are initialised.
    static const std::vector<Command> commands{
        {"render",
         "render STRUCTURE.csv --out PICTURE.png [--order codenum|code|itemno] [--depth N] [--select CODE]",
         {{"--out", "PICTURE.png", true, "the PNG file to write"},
          {"--order", "ORDER", false, "children by codenum (default), code or itemno"},
          {"--depth", "N", false, "expand N levels (1: top items only); every level by default"},
          {"--select", "CODE", false, "show the item with this code selected (its parents expanded)"}},
         "paint a product structure as a tree into a PNG picture",
         "Reads the product structure, builds it in the extended tree control with each item's\n"
         "children in the chosen order, expands it to the chosen depth, gives items their colour\n"
         "and bold (top items a larger font), and writes the control's picture as a PNG file.\n"
         "Each row shows the item's code and name.\n"
         "\n"
         "STRUCTURE.csv is UTF-8 with the header line upcode,itemno,code,name,colour,bold and\n"
         "one line per item: the code of the item one level up (empty for a top item), the item\n"
         "number, the code, the name, a colour #RRGGBB or empty, bold 1, 0 or empty. Fields\n"
         "holding commas, quotes or line breaks are quoted as in RFC 4180. The file may hold at\n"
         "most 16 MiB, a line at most 4096 bytes. A picture wider than 32767 pixels (a very deep\n"
         "structure or a very long name) is refused before it is painted.\n"
         "\n"
         "orders: codenum reads codes as dash-separated numbers (12-3 before 12-10), code\n"
         "compares them as text, itemno sorts by item number.",
         "qztree render examples/gearbox.csv --out gearbox.png\n"
         "qztree render examples/gearbox.csv --out top.png --depth 2 --order itemno",
         RunRender},
        {"view",
         "view STRUCTURE.csv [--order codenum|code|itemno] [--depth N]",
         {{"--order", "ORDER", false, "children by codenum (default), code or itemno"},
          {"--depth", "N", false, "expand N levels (1: top items only); every level by default"}},
         "open a product structure in a window on the display",
         "Reads the product structure as render does and opens it in a window, drawn as render\n"
         "paints it. The window can be resized and scrolled (wheel). Keys: Up, Down, Home, End,\n"
         "Page Up, Page Down move; Right expands, then goes to the first child; Left collapses,\n"
         "then goes to the parent; numpad + - * expand, collapse, expand everything below;\n"
         "typing the first letters of a code finds its item. Mouse: a click selects, a click on\n"
         "the box expands or collapses, a double click on a parent does too. The title shows the\n"
         "selected item's code and name. Closing the window ends the command (exit status 0).\n"
         "\n"
         "Needs a display (DISPLAY); without one it says so and exits with status 2.",
         "qztree view examples/gearbox.csv\n"
         "qztree view examples/gearbox.csv --depth 1 --order itemno",
         RunView},
        {"print",
         "print STRUCTURE.csv [--order codenum|code|itemno] [--depth N]",
         {{"--order", "ORDER", false, "children by codenum (default), code or itemno"},
          {"--depth", "N", false, "show N levels; every level by default"}},
         "print a product structure as an indented tree",
         "Reads the product structure as render does and prints the rows render would paint,\n"
         "two spaces deeper for each level, with each item's colour and bold.",
         "qztree print examples/gearbox.csv --order code",
         RunPrint},
    };
    // The vector lives until the program ends, so callers may keep references or pointers to its
    // commands.
    return commands;
}

}  // namespace qztree
