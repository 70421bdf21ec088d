/*
 * Implements a resizable dockable bar with a gripper and small buttons, plus layout for a toolbar
 * strip above a list. While docked, CalcInsideRect keeps a strip free for gripper and buttons, at
 * the left of a horizontal bar and at the top of a vertical one. Painting, hit tests and
 * invalidation all take button positions from GetButtonRect. A press is tracked in
 * m_nCapturedButton from the mouse going down until its release, or until ReleaseButton ends it
 * when the mouse is lost.
 */
#include "vexalor/ui/CSizeControlBar.h"

#include "framework/gdi/CDC.h"
#include "framework/gdi/CBitmap.h"
#include "framework/gdi/CGdiObject.h"
#include "framework/ui/CToolBarCtrl.h"
#include "framework/ui/CFrameWnd.h"
#include "framework/ui/CWinApp.h"
#include "framework/ui/WindowDC.h"
#include "vexalor/resources/resource.h"
#include "vexalor/ui/CEGlobals.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CSizeControlBar, CEControlBar)

CSizeControlBar::CSizeControlBar()
{
    m_cxLeftBorder = m_cxRightBorder = m_cyTopBorder = m_cyBottomBorder = 2;
    m_sizeLength = m_sizeFloating;
}

BOOL CSizeControlBar::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID)
{
    // The full style is stored before the window exists, since OnCreate already runs inside
    // CWnd::Create. The window itself receives just the ordinary window bits.
    m_dwBarStyle = dwStyle;
    SetBackgroundColor(GetSysColor(COLOR_BTNFACE));
    DWORD windowStyle = (dwStyle & (WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_DISABLED)) | WS_CHILD;
    return CWnd::Create("SizeControlBar", nullptr, windowStyle, CRect(0, 0, 0, 0), pParentWnd, nID);
}

int CSizeControlBar::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CEControlBar::OnCreate(lpCreateStruct) == -1) return -1;
    // Neither result is tested: without its glyph the close button still works.
    m_imageList.Create(m_sizeCloseImage.cx, m_sizeCloseImage.cy, ILC_MASK | ILC_COLOR4, 5, 0);
    CBitmap bitmap;
    if (bitmap.LoadBitmap(IDB_BARBUTTONS)) m_imageList.Add(&bitmap, RGB(255, 255, 255));
    return 0;
}

// Unstretched, the length runs along the dock side and the thickness across it. With a length of
// 200x150 and a thickness of 180x100, a horizontal bar is 200x100 and a vertical one 180x150.
CSize CSizeControlBar::CalcFixedLayout(BOOL bStretch, BOOL bHorz)
{
    CSize size = CEControlBar::CalcFixedLayout(bStretch, bHorz);
    if (bStretch) return size;
    return bHorz ? CSize(m_sizeLength.cx, m_sizeThickness.cy) : CSize(m_sizeThickness.cx, m_sizeLength.cy);
}

// The order of the tests decides when several flags are set. With LM_LENGTHY, nLength is a height
// and is stored at once; a width is stored only with LM_COMMIT. So a floating 200x150 asked for
// 300 without flags answers 300x150 and keeps its stored size.
CSize CSizeControlBar::CalcDynamicLayout(int nLength, DWORD dwMode)
{
    if (dwMode & LM_MRUWIDTH) return m_sizeFloating;
    if (dwMode & (LM_HORZDOCK | LM_VERTDOCK)) return CalcFixedLayout((dwMode & LM_STRETCH) != 0, (dwMode & LM_HORZ) != 0);
    if (dwMode & LM_LENGTHY) {
        m_sizeFloating.cy = m_sizeLength.cy = nLength;
        return CSize(m_sizeFloating.cx, nLength);
    }
    if (dwMode & LM_COMMIT) {
        m_sizeFloating.cx = m_sizeLength.cx = nLength;
        return CSize(nLength, m_sizeFloating.cy);
    }
    return CSize(nLength, m_sizeFloating.cy);
}

void CSizeControlBar::CalcInsideRect(CRect& rect, BOOL bHorz) const
{
    CEControlBar::CalcInsideRect(rect, bHorz);
    if (IsFloating()) return;
    // This replaces the base class's edge instead of adding to it. With a gripper offset of 5 and
    // a button 12 wide, the content starts at 18.
    if (bHorz) rect.left = m_cxGripper + m_sizeCloseButton.cx + 1;
    else rect.top = m_cxGripper + m_sizeCloseButton.cy + 1;
}

// ---- the gripper and the buttons ------------------------------------------------------------------

CRect CSizeControlBar::GetButtonRect(int i) const
{
    if (i < 0 || i >= kButtons || m_buttons[i] == kHidden) return CRect(0, 0, 0, 0);
    CRect inside;
    GetClientRect(&inside);
    // The base class's version is called on purpose: this class's own would cut off the strip in
    // which the buttons lie.
    CEControlBar::CalcInsideRect(inside, IsHorz());
    int hiddenBefore = 0;
    for (int k = 0; k < i; ++k)
        if (m_buttons[k] == kHidden) ++hiddenBefore;
    CRect r;
    if (IsHorz()) {
        r.left = m_cxGripper;
        r.right = r.left + m_sizeCloseButton.cx;
        r.top = inside.top + i * m_sizeCloseButton.cy;
        r.bottom = r.top + m_sizeCloseButton.cy;
        r.OffsetRect(0, -hiddenBefore * m_sizeCloseButton.cy);
    } else {
        // Buttons run leftwards from the right edge, and hidden ones leave no gap. With the edge
        // at 100 and a width of 12, button 1 starts at 76; if button 0 is hidden it moves to 88.
        r.left = inside.right - (i + 1) * m_sizeCloseButton.cx;
        r.right = r.left + m_sizeCloseButton.cx;
        r.top = m_cxGripper;
        r.bottom = r.top + m_sizeCloseButton.cy;
        r.OffsetRect(hiddenBefore * m_sizeCloseButton.cx, 0);
    }
    return r;
}

int CSizeControlBar::ButtonHitTest(CPoint point) const
{
    // Only where the bar itself is under the point (not a child window over it).
    CRect client;
    GetClientRect(&client);
    if (!client.PtInRect(point)) return -1;
    // A hidden button has an empty rectangle, which contains no point, so it cannot be hit.
    for (int i = 0; i < kButtons; ++i)
        if (GetButtonRect(i).PtInRect(point)) return i;
    return -1;
}

void CSizeControlBar::DrawGripper(CDC* pDC)
{
    const CEGlobals& g = EGlobals();
    CRect inside;
    GetClientRect(&inside);
    CEControlBar::CalcInsideRect(inside, IsHorz());
    int n = 0;
    for (int s : m_buttons)
        if (s != kHidden) ++n;
    CRect strip;
    if (IsHorz()) {
        // Two lines of 3 pixels, the second 4 further on, take 7 in all, hence the 7 in the
        // centring. A button 12 wide gives an offset of 2.
        strip.left = m_cxGripper + (m_sizeCloseButton.cx - 7) / 2;
        strip.right = strip.left + 3;
        strip.top = inside.top + (n > 0 ? n * m_sizeCloseButton.cy + 2 : 0);
        strip.top = std::min<int>(strip.top, inside.bottom);
        strip.bottom = inside.bottom;
        pDC->Draw3dRect(&strip, g.clrBtnHighlight, g.clrBtnShadow);
        strip.OffsetRect(4, 0);
        pDC->Draw3dRect(&strip, g.clrBtnHighlight, g.clrBtnShadow);
    } else {
        strip.top = m_cxGripper + (m_sizeCloseButton.cy - 7) / 2;
        strip.bottom = strip.top + 3;
        strip.right = inside.right - (n > 0 ? n * m_sizeCloseButton.cx + 2 : 0);
        strip.right = std::max<int>(strip.right, inside.left);
        strip.left = inside.left;
        pDC->Draw3dRect(&strip, g.clrBtnHighlight, g.clrBtnShadow);
        strip.OffsetRect(0, 4);
        pDC->Draw3dRect(&strip, g.clrBtnHighlight, g.clrBtnShadow);
    }
}

void CSizeControlBar::DrawButton(CDC* pDC, int i, BOOL bHot)
{
    const CEGlobals& g = EGlobals();
    CRect r = GetButtonRect(i);
    pDC->FillSolidRect(r.left, r.top, m_sizeCloseButton.cx, m_sizeCloseButton.cy, g.clrBtnFace);
    if (m_buttons[i] == kHidden) return;
    CPoint origin(r.left + (m_sizeCloseButton.cx - m_sizeCloseImage.cx) / 2,
                  r.top + (m_sizeCloseButton.cy - m_sizeCloseImage.cy) / 2);
    // The pressed look wins over the hot one: a sunken edge, with the picture moved by one pixel.
    if (m_buttons[i] == kPressed) {
        pDC->Draw3dRect(&r, g.clrBtnShadow, g.clrBtnHighlight);
        origin.Offset(1, 1);
    } else if (bHot) {
        pDC->Draw3dRect(&r, g.clrBtnHighlight, g.clrBtnShadow);
    }
    m_imageList.Draw(pDC, 0, origin, ILD_NORMAL);
}

void CSizeControlBar::DoPaint(CDC* pDC)
{
    if (IsFloating()) return;
    CRect client;
    GetClientRect(&client);
    DrawBorders(pDC, client);
    DrawGripper(pDC);
    for (int i = 0; i < kButtons; ++i)
        if (m_buttons[i] != kHidden) DrawButton(pDC, i, i == m_nHotButton);
}

void CSizeControlBar::InvalidateButton(int i)
{
    // UpdateHotButton passes -1 when no button is hot, and this check lets it do so.
    if (i < 0 || i >= kButtons) return;
    CRect r = GetButtonRect(i);
    InvalidateRect(&r, FALSE);
}

void CSizeControlBar::UpdateHotButton()
{
    // Kept while some window holds the mouse or another window is active.
    if (GetCapture()) return;
    CWnd* main = AfxGetMainWnd();
    if (!main || GetActiveWindow() != main) return;
    CPoint pt;
    GetCursorPos(&pt);
    ScreenToClient(&pt);
    int hot = ButtonHitTest(pt);
    if (hot == m_nHotButton) return;
    InvalidateButton(m_nHotButton);
    m_nHotButton = hot;
    InvalidateButton(m_nHotButton);
}

// Tracking the pointer from the idle update also removes the highlight after the pointer has left
// the bar, when no more mouse moves arrive here.
void CSizeControlBar::OnUpdateCmdUI(CFrameWnd*, BOOL) { UpdateHotButton(); }

INT_PTR CSizeControlBar::OnToolHitTest(CPoint point, TOOLINFO* pTI) const
{
    if (ButtonHitTest(point) < 0) return CEControlBar::OnToolHitTest(point, pTI);
    if (pTI) {
        pTI->hwnd = m_hWnd;
        pTI->uId = ID_HIDE_DOCKED;
        pTI->rect = GetButtonRect(0);
        pTI->lpszText = LPSTR_TEXTCALLBACK;
    }
    return ID_HIDE_DOCKED;
}

// ---- the mouse on the buttons ----------------------------------------------------------------------

void CSizeControlBar::OnLButtonDown(UINT nFlags, CPoint point)
{
    m_nCapturedButton = ButtonHitTest(point);
    if (m_nCapturedButton < 0) {
        CEControlBar::OnLButtonDown(nFlags, point);
        return;
    }
    m_buttons[m_nCapturedButton] = kPressed;
    InvalidateButton(m_nCapturedButton);
    UpdateWindow();
    SetCapture();
}

// The second press of a fast pair arrives as a double click, so it has to start a press just like
// OnLButtonDown.
void CSizeControlBar::OnLButtonDblClk(UINT nFlags, CPoint point)
{
    m_nCapturedButton = ButtonHitTest(point);
    if (m_nCapturedButton < 0) {
        CEControlBar::OnLButtonDblClk(nFlags, point);
        return;
    }
    m_buttons[m_nCapturedButton] = kPressed;
    InvalidateButton(m_nCapturedButton);
    UpdateWindow();
    SetCapture();
}

void CSizeControlBar::OnMouseMove(UINT nFlags, CPoint point)
{
    // The button springs up while the pointer is off it and goes down again on return; the capture
    // is kept throughout.
    if (m_nCapturedButton >= 0 && GetCapture() == this) {
        int state = ButtonHitTest(point) == m_nCapturedButton ? kPressed : kNormal;
        if (state != m_buttons[m_nCapturedButton]) {
            m_buttons[m_nCapturedButton] = state;
            InvalidateButton(m_nCapturedButton);
            UpdateWindow();
        }
    }
    CEControlBar::OnMouseMove(nFlags, point);
}

void CSizeControlBar::OnLButtonUp(UINT nFlags, CPoint point)
{
    if (m_nCapturedButton < 0) {
        CEControlBar::OnLButtonUp(nFlags, point);
        return;
    }
    if (GetCapture() != this) return;
    const int button = m_nCapturedButton;
    // Cleared before ReleaseCapture, which triggers OnCaptureChanged; ReleaseButton then finds no
    // press and returns.
    m_nCapturedButton = -1;
    ReleaseCapture();
    m_buttons[button] = kNormal;
    InvalidateButton(button);
    UpdateWindow();
    // Letting go elsewhere cancels the press. Over the button, the main frame's OnBarCheck gets
    // this bar's id.
    if (GetButtonRect(button).PtInRect(point))
        if (auto* main = dynamic_cast<CFrameWnd*>(AfxGetMainWnd())) main->OnBarCheck(UINT(GetDlgCtrlID()) & 0xFFFF);
}

void CSizeControlBar::ReleaseButton()
{
    // A press that lost the mouse ends as the toolbar's does: nothing pressed, nothing captured.
    if (m_nCapturedButton < 0) return;
    const int button = m_nCapturedButton;
    m_nCapturedButton = -1;
    if (m_buttons[button] == kPressed) m_buttons[button] = kNormal;
    InvalidateButton(button);
    UpdateWindow();
}

void CSizeControlBar::OnCaptureChanged(CWnd* pWnd)
{
    ReleaseButton();
    CEControlBar::OnCaptureChanged(pWnd);
}

void CSizeControlBar::OnCancelMode()
{
    CEControlBar::OnCancelMode();
    // This is worked out before ReleaseButton clears the index it depends on.
    const bool held = m_nCapturedButton >= 0 && GetCapture() == this;
    ReleaseButton();
    if (held) ReleaseCapture();
}

// ---- size -------------------------------------------------------------------------------------------

void CSizeControlBar::OnSize(UINT nType, int cx, int cy)
{
    CEControlBar::OnSize(nType, cx, cy);
    CRect now(0, 0, cx, cy);
    // The thickness is the height of a horizontal bar and the width of a vertical one; a change of
    // length alone needs no repaint here.
    const bool changed = IsHorz() ? now.Height() != m_rectOld.Height() : now.Width() != m_rectOld.Width();
    // Stored before the early return, so the next comparison is right even after a size change
    // while floating.
    m_rectOld = CRect(0, 0, cx, cy);
    if (IsFloating() || !m_pDockBar || !changed) return;
    // The gripper lines run the bar's thickness: a new thickness repaints them.
    CRect column(0, 0, cx, cy);
    column.DeflateRect(1, 1);
    CRect content(0, 0, cx, cy);
    CalcInsideRect(content, IsHorz());
    if (IsHorz()) column.right = content.left;
    else column.bottom = content.top;
    InvalidateRect(&column, TRUE);
    UpdateWindow();
}

// FALSE means that no room is left inside, and the layout and paint helpers below then do nothing.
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
    // The toolbar sits at the right, one pixel inside the strip. With inside from 2 to 202 and
    // three buttons of 24, it runs from 129 to 201. A narrow bar stops it at inside.left + 1.
    CRect bar(std::max<int>(inside.right - n * w - 1, inside.left + 1), inside.top + 1, inside.right - 1,
              std::min<int>(inside.top + h + 1, inside.bottom - 1));
    CRect rows = inside;
    rows.top += h + 2;
    // A size message can come before the child windows are created.
    if (toolBar.GetSafeHwnd()) toolBar.MoveWindow(&bar);
    if (list.GetSafeHwnd()) list.MoveWindow(&rows);
    // The strip shows sunken at once.
    CRect strip = inside;
    strip.bottom = std::min<int>(inside.top + h + 2, inside.bottom);
    {
        CClientDC dc(this);
        dc.Draw3dRect(&strip, GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNHIGHLIGHT));
    }
    // The edge just drawn stays out of the area to repaint.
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
    // The same height as in LayoutToolAndList; the two must agree, or the edge would be drawn in
    // two places.
    strip.bottom = std::min<int>(inside.top + h + 2, inside.bottom);
    pDC->Draw3dRect(&strip, GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNHIGHLIGHT));
}
