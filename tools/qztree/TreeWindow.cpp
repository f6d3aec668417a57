/*
 * Shows a product structure in a top-level window whose client area is one CTreeCtrlEx, filled by
 * FillTree. The constructor makes both windows and shows them. run then pumps messages until
 * WM_DESTROY posts the quit. WindowProc keeps the tree sized to the client area, passes focus to
 * it, and retitles the window whenever the tree reports a new selection.
 */
#include "TreeWindow.h"

#include <stdexcept>

#include "StructureTree.h"
#include "fw/Gbk.h"

namespace qztree {

namespace {

constexpr DWORD kTreeStyle =
    WS_VISIBLE | WS_TABSTOP | TVS_HASLINES | TVS_HASBUTTONS | TVS_LINESATROOT | TVS_SHOWSELALWAYS;
constexpr int kTreeId = 1;
constexpr int kWidth = 640;
constexpr int kHeight = 480;

// The file's name in GBK for the title; its bytes as they are when they are not UTF-8.
std::string gbkName(const std::string& utf8)
{
    CString gbk;
    // Utf8ToGbk writes into gbk and reports success; on failure the UTF-8 bytes are used
    // unchanged.
    return Utf8ToGbk(utf8, gbk) ? std::string(gbk) : utf8;
}

}  // namespace

TreeWindow::TreeWindow(const ProductStructure& structure, int depth, const std::string& fileName)
    : m_fileName(gbkName(fileName))
{
    std::string title = "qztree - " + m_fileName;
    // m_fileName is already set here, because members are initialised before the body runs.
    if (!CreateEx(0, nullptr, title.c_str(), WS_OVERLAPPEDWINDOW, 0, 0, kWidth, kHeight, nullptr, nullptr) ||
        !m_tree.Create(kTreeStyle, CRect(0, 0, kWidth, kHeight), this, kTreeId))
        throw std::runtime_error("the window could not be made");
    FillTree(m_tree, structure, depth);
    ShowWindow(GetSafeHwnd(), SW_SHOW);
    ::SetFocus(m_tree.GetSafeHwnd());
}

int TreeWindow::run()
{
    MSG message;
    BOOL got;
    // GetMessage answers 0 for WM_QUIT and -1 on failure, so only positive answers are dispatched.
    while ((got = GetMessage(&message, nullptr, 0, 0)) > 0) {
        TranslateMessage(&message);
        DispatchMessage(&message);
    }
    if (got < 0) throw std::runtime_error("the display's connection was lost");
    // This is WM_QUIT's wParam, the 0 that WM_DESTROY passes to PostQuitMessage.
    return static_cast<int>(message.wParam);
}

void TreeWindow::showSelectionInTitle()
{
    HTREEITEM selected = m_tree.GetSelectedItem();
    std::string title =
        selected != nullptr ? std::string(m_tree.GetItemText(selected)) + " - qztree" : "qztree - " + m_fileName;
    SetWindowText(title.c_str());
}

LRESULT TreeWindow::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
        // WM_SIZE can come before m_tree is created, so the guard skips it until the tree exists.
        case WM_SIZE:
            // The tree fills the client area, which the person resizes.
            if (m_tree.GetSafeHwnd() != nullptr) m_tree.MoveWindow(CRect(0, 0, LOWORD(lParam), HIWORD(lParam)), TRUE);
            return 0;
        case WM_SETFOCUS:
            if (m_tree.GetSafeHwnd() != nullptr) ::SetFocus(m_tree.GetSafeHwnd());
            return 0;
        case WM_DESTROY:
            PostQuitMessage(0);
            // break rather than return, so the base class still handles the destruction.
            break;
    }
    LRESULT answer = CWnd::WindowProc(message, wParam, lParam);
    // The base handles the notification first; the tree's text is the GBK code and name that
    // FillTree inserted.
    if (message == WM_NOTIFY && reinterpret_cast<LPNMHDR>(lParam)->code == TVN_SELCHANGED) showSelectionInTitle();
    return answer;
}

}  // namespace qztree
