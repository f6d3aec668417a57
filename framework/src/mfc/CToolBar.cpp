// The framework's tool bar: its window, buttons, sizes, labels and borders.
#include "fw/CToolBar.h"

namespace {

// Pixels of border around the row of buttons.
constexpr int kBorder = 2;

// A brush is created and deleted for each fill.
void FillColour(HDC dc, const RECT& rect, COLORREF colour)
{
    HBRUSH brush = CreateSolidBrush(colour);
    FillRect(dc, &rect, brush);
    DeleteObject(brush);
}

}  // namespace

BEGIN_MESSAGE_MAP(CToolBar, CWnd)
ON_WM_NCPAINT()
END_MESSAGE_MAP()

CToolBar::CToolBar() : m_sizeButton(23, 22), m_sizeImage(16, 15), m_pStringMap(nullptr), m_hbmBorders(nullptr) {}

CToolBar::~CToolBar()
{
    // The label map and the border bitmap are both made lazily, so either may still be null.
    delete m_pStringMap;
    if (m_hbmBorders != nullptr) DeleteObject(m_hbmBorders);
}

BOOL CToolBar::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID)
{
    if (pParentWnd == nullptr || !::IsWindow(pParentWnd->GetSafeHwnd())) return FALSE;
    RECT client{};
    pParentWnd->GetClientRect(&client);
    // The bar spans the parent's client width, and its height is the button height plus a border
    // above and below: 22 + 2*2 = 26 pixels by default.
    const RECT rect{0, 0, client.right, m_sizeButton.cy + 2 * kBorder};
    return CWnd::Create(nullptr, nullptr, dwStyle, rect, pParentWnd, nID);
}

BOOL CToolBar::SetButtons(const UINT* lpIDArray, int nIDCount)
{
    if (nIDCount < 0 || (lpIDArray == nullptr && nIDCount > 0)) return FALSE;
    m_buttons.assign(lpIDArray, lpIDArray + nIDCount);
    // Labels are keyed by button index, so a new set of buttons drops all of them.
    if (m_pStringMap != nullptr) m_pStringMap->RemoveAll();
    return TRUE;
}

int CToolBar::GetCount() const
{
    return static_cast<int>(m_buttons.size());
}

UINT CToolBar::GetItemID(int nIndex) const
{
    // An index outside the buttons gives ID 0.
    return nIndex >= 0 && nIndex < GetCount() ? m_buttons[nIndex] : 0;
}

void CToolBar::SetSizes(SIZE sizeButton, SIZE sizeImage)
{
    m_sizeButton = sizeButton;
    m_sizeImage = sizeImage;
}

BOOL CToolBar::SetButtonText(int nIndex, LPCTSTR lpszText)
{
    if (nIndex < 0 || nIndex >= GetCount()) return FALSE;
    if (m_pStringMap == nullptr) m_pStringMap = new CMap<int, int, CString, LPCTSTR>;
    // A null text is stored as an empty label.
    m_pStringMap->SetAt(nIndex, lpszText != nullptr ? lpszText : "");
    return TRUE;
}

CString CToolBar::GetButtonText(int nIndex) const
{
    CString text;
    // A button with no label gives an empty string.
    if (m_pStringMap != nullptr) m_pStringMap->Lookup(nIndex, text);
    return text;
}

void CToolBar::OnNcPaint()
{
    DrawBorders(FALSE);
}

void CToolBar::DrawBorders(BOOL bFlat)
{
    RECT window{};
    if (!::GetWindowRect(m_hWnd, &window)) return;
    const int width = window.right - window.left;
    const int height = window.bottom - window.top;
    if (width <= 0 || height <= 0) return;
    if (m_hbmBorders != nullptr) DeleteObject(m_hbmBorders);
    // The bitmap is rebuilt at the window's size on every call and stays in m_hbmBorders after its
    // context is deleted.
    m_hbmBorders = CreateBitmap(width, height, 1, 32, nullptr);
    HDC dc = CreateCompatibleDC(nullptr);
    SelectObject(dc, m_hbmBorders);
    FillColour(dc, RECT{0, 0, width, height}, QZ_TOOLBAR_FACE);
    if (!bFlat) {
        // A one-pixel highlight goes on the top and left edges, then shadow on the bottom and
        // right. Because shadow is drawn second, the top-right and bottom-left corners end up
        // shadow.
        FillColour(dc, RECT{0, 0, width, 1}, QZ_TOOLBAR_HIGHLIGHT);
        FillColour(dc, RECT{0, 0, 1, height}, QZ_TOOLBAR_HIGHLIGHT);
        FillColour(dc, RECT{0, height - 1, width, height}, QZ_TOOLBAR_SHADOW);
        FillColour(dc, RECT{width - 1, 0, width, height}, QZ_TOOLBAR_SHADOW);
    }
    DeleteDC(dc);
}
