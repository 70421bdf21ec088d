#include "vexalor/ui/CSizeControlBar.h"

#include "framework/gdi/CDC.h"
#include "framework/gdi/CGdiObject.h"
#include "framework/ui/CToolBarCtrl.h"
#include "framework/ui/WindowDC.h"

IMPLEMENT_DYNAMIC(CSizeControlBar, CControlBar)

CSizeControlBar::CSizeControlBar()
{
    m_cxLeftBorder = m_cxRightBorder = m_cyTopBorder = m_cyBottomBorder = 2;
    m_sizeLength = m_sizeFloating;
}

BOOL CSizeControlBar::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID)
{
    m_dwBarStyle = dwStyle;
    SetBackgroundColor(GetSysColor(COLOR_BTNFACE));
    DWORD windowStyle = (dwStyle & (WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_DISABLED)) | WS_CHILD;
    return CWnd::Create("SizeControlBar", nullptr, windowStyle, CRect(0, 0, 0, 0), pParentWnd, nID);
}

CSize CSizeControlBar::CalcFixedLayout(BOOL bStretch, BOOL bHorz)
{
    if (bStretch) return bHorz ? CSize(32767, m_sizeThickness.cy) : CSize(m_sizeThickness.cx, 32767);
    return bHorz ? CSize(m_sizeLength.cx, m_sizeThickness.cy) : CSize(m_sizeThickness.cx, m_sizeLength.cy);
}

void CSizeControlBar::CalcInsideRect(CRect& rect, BOOL bHorz) const
{
    rect.DeflateRect(1, 1);
    if (bHorz) {
        rect.left += m_cxLeftBorder;
        rect.top += m_cyTopBorder;
        rect.right -= m_cxRightBorder;
        rect.bottom -= m_cyBottomBorder;
    } else {
        rect.left += m_cyTopBorder;
        rect.top += m_cxLeftBorder;
        rect.right -= m_cyBottomBorder;
        rect.bottom -= m_cxRightBorder;
    }
    if (IsFloating()) {
        rect.top += 1;
        return;
    }
    if (bHorz) rect.left = m_cxGripper + m_sizeCloseButton.cx + 1;
    else rect.top = m_cxGripper + m_sizeCloseButton.cy + 1;
}

BOOL CSizeControlBar::InsideRect(CRect& inside) const
{
    GetClientRect(&inside);
    CalcInsideRect(inside, (m_dwBarStyle & CBRS_ORIENT_HORZ) != 0);
    return inside.Width() > 0 && inside.Height() > 0;
}

namespace {

// The first button's size and the number of buttons.
void ButtonMetrics(CToolBarCtrl& toolBar, int& w, int& h, int& n)
{
    CRect first;
    if (toolBar.GetButtonCount() > 0 && toolBar.GetItemRect(0, &first)) {
        w = first.Width();
        h = first.Height();
    } else {
        w = toolBar.GetButtonSize().cx;
        h = toolBar.GetButtonSize().cy;
    }
    n = toolBar.GetButtonCount();
}

} // namespace

void CSizeControlBar::LayoutToolAndList(CToolBarCtrl& toolBar, CWnd& list)
{
    CRect inside;
    if (!InsideRect(inside)) return;
    int w = 0, h = 0, n = 0;
    ButtonMetrics(toolBar, w, h, n);
    CRect bar(std::max<int>(inside.right - n * w - 1, inside.left + 1), inside.top + 1, inside.right - 1,
              std::min<int>(inside.top + h + 1, inside.bottom - 1));
    CRect rows = inside;
    rows.top += h + 2;
    if (toolBar.GetSafeHwnd()) toolBar.MoveWindow(&bar);
    if (list.GetSafeHwnd()) list.MoveWindow(&rows);
    // The strip shows sunken at once.
    CRect strip = inside;
    strip.bottom = std::min<int>(inside.top + h + 2, inside.bottom);
    {
        CClientDC dc(this);
        dc.Draw3dRect(&strip, GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNHIGHLIGHT));
    }
    strip.DeflateRect(1, 1);
    InvalidateRect(&strip, TRUE);
}

void CSizeControlBar::PaintToolStrip(CDC* pDC, CToolBarCtrl& toolBar)
{
    CRect inside;
    if (!InsideRect(inside)) return;
    int w = 0, h = 0, n = 0;
    ButtonMetrics(toolBar, w, h, n);
    CRect strip = inside;
    strip.bottom = std::min<int>(inside.top + h + 2, inside.bottom);
    pDC->Draw3dRect(&strip, GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNHIGHLIGHT));
}
