// The tree-view control at scale: parents of 100 children each are inserted at TVI_LAST,
// expanded, walked with TVGN_NEXTVISIBLE from the root to the end, then deleted at once
// with TVI_ROOT. Prints nanoseconds per operation for 10,000 and 100,000 items, so that a
// cost growing with the number of items or siblings shows as a growing figure.
#include <chrono>
#include <cstdio>
#include <vector>

#include "fw/CommCtrl.h"

namespace {

constexpr int kChildren = 100;

using Clock = std::chrono::steady_clock;

double nanosecondsPer(Clock::time_point start, long operations)
{
    return std::chrono::duration<double, std::nano>(Clock::now() - start).count() / operations;
}

HTREEITEM insertLast(HWND tree, HTREEITEM parent)
{
    TVINSERTSTRUCTA insert{};
    insert.hParent = parent;
    insert.hInsertAfter = TVI_LAST;
    insert.item.mask = TVIF_TEXT;
    insert.item.pszText = const_cast<LPSTR>("item");
    return reinterpret_cast<HTREEITEM>(SendMessageA(tree, TVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&insert)));
}

void run(HWND parentWindow, int parents)
{
    HWND tree = CreateWindowExA(0, WC_TREEVIEWA, "", WS_CHILD | TVS_HASBUTTONS | TVS_LINESATROOT, 0, 0, 300, 600,
                                parentWindow, reinterpret_cast<HMENU>(1), nullptr, nullptr);
    long items = static_cast<long>(parents) * (kChildren + 1);
    std::vector<HTREEITEM> tops;
    Clock::time_point start = Clock::now();
    for (int p = 0; p < parents; ++p) {
        HTREEITEM top = insertLast(tree, TVI_ROOT);
        tops.push_back(top);
        for (int c = 0; c < kChildren; ++c) insertLast(tree, top);
    }
    double insert = nanosecondsPer(start, items);

    start = Clock::now();
    for (HTREEITEM top : tops) SendMessageA(tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(top));
    double expand = nanosecondsPer(start, parents);

    start = Clock::now();
    long walked = 0;
    auto item = static_cast<LPARAM>(SendMessageA(tree, TVM_GETNEXTITEM, TVGN_ROOT, 0));
    while (item != 0) {
        ++walked;
        item = SendMessageA(tree, TVM_GETNEXTITEM, TVGN_NEXTVISIBLE, item);
    }
    double walk = nanosecondsPer(start, walked);

    start = Clock::now();
    SendMessageA(tree, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(TVI_ROOT));
    double erase = nanosecondsPer(start, items);

    std::printf(
        "%7ld items: insert %6.0f ns/item, expand %7.0f ns/parent, walk %5.0f ns/step (%ld steps), "
        "delete %5.0f ns/item\n",
        items, insert, expand, walk, walked, erase);
    DestroyWindow(tree);
}

}  // namespace

int main()
{
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_TREEVIEW_CLASSES};
    InitCommonControlsEx(&controls);
    WNDCLASSA parentClass{};
    parentClass.lpfnWndProc = DefWindowProcA;
    parentClass.lpszClassName = "TreeViewBenchParent";
    RegisterClassA(&parentClass);
    HWND parent = CreateWindowExA(0, parentClass.lpszClassName, "", WS_OVERLAPPEDWINDOW, 0, 0, 400, 700, nullptr,
                                  nullptr, nullptr, nullptr);
    for (int parents : {100, 1000}) run(parent, parents);
    DestroyWindow(parent);
    return 0;
}
