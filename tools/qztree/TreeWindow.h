// A product structure in a window on the display: the extended tree control filling a
// top-level window, which a person resizes, scrolls, expands, collapses and moves through
// with the keyboard and the mouse. The title shows the selected item's code and name.
#pragma once

#include <string>

#include "ProductStructure.h"
#include "QZUserSettings/TreeCtrlEx.h"
#include "fw/CWnd.h"

namespace qztree {

class TreeWindow : public CWnd {
public:
    // Opens the window with the structure expanded `depth` levels deep (0: every level).
    // Throws std::runtime_error when the windows cannot be made.
    TreeWindow(const ProductStructure& structure, int depth, const std::string& fileName);
    TreeWindow(const TreeWindow&) = delete;
    TreeWindow& operator=(const TreeWindow&) = delete;

    // Runs the message loop until the window is closed; the exit status (0).
    int run();

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void showSelectionInTitle();

    CTreeCtrlEx m_tree;
    std::string m_fileName;  // GBK, for the title while nothing is selected
};

}  // namespace qztree
