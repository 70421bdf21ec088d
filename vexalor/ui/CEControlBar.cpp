/*
 * Turns mouse and key messages on a bar into splitter drags, docking drags or a docking toggle. A
 * press is offered first to a splitter of the dock bar and then to the CEDockContext, which keeps
 * the state that IsDragging reads. During a drag, moves and the release go to the context, while
 * Escape, a right press, lost capture or cancel mode end in CancelDrag. m_hWndFocusBeforeDrag
 * holds the window that gets the keyboard back.
 */
#include "vexalor/ui/CEControlBar.h"

#include "framework/gdi/CDC.h"
#include "framework/ui/CDockBar.h"
#include "vexalor/ui/CEDockBar.h"
#include "vexalor/ui/CEDockContext.h"
#include "vexalor/ui/CEGlobals.h"

IMPLEMENT_DYNAMIC(CEControlBar, CControlBar)

CEControlBar::CEControlBar() { m_cxLeftBorder = m_cxRightBorder = m_cyTopBorder = m_cyBottomBorder = 2; }

void CEControlBar::EnableDocking(DWORD dwDockStyle)
{
    m_dwDockStyle = dwDockStyle;
    // A second call finds the context in place and changes only the styles.
    if (!m_pDockContext) m_pDockContext = new CEDockContext(this);
    m_pDockContext->m_dwDockStyle = dwDockStyle & (CBRS_ALIGN_ANY | CBRS_FLOAT_MULTI);
    if (!m_pOwner) m_pOwner = GetParent();
}

CEDockContext* CEControlBar::GetEDockContext() const { return dynamic_cast<CEDockContext*>(m_pDockContext); }

void CEControlBar::DrawBorders(CDC* pDC, CRect& rect)
{
    const CEGlobals& g = EGlobals();
    pDC->Draw3dRect(&rect, g.clrBtnHighlight, g.clrBtnShadow);
    rect.DeflateRect(1, 1);
}

void CEControlBar::CalcInsideRect(CRect& rect, BOOL bHorz) const
{
    rect.DeflateRect(1, 1);
    if (bHorz) {
        rect.left += m_cxLeftBorder;
        rect.top += m_cyTopBorder;
        rect.right -= m_cxRightBorder;
        rect.bottom -= m_cyBottomBorder;
    } else {
        // For a vertical bar the members turn with it: the top border insets the left side and the
        // left border the top. With borders of 2, (0,0,100,30) becomes (3,3,97,27) either way, so
        // the turn shows only when they differ.
        rect.left += m_cyTopBorder;
        rect.top += m_cxLeftBorder;
        rect.right -= m_cyBottomBorder;
        rect.bottom -= m_cxRightBorder;
    }
    if (IsFloating()) rect.top += 1;
}

void CEControlBar::DoPaint(CDC* pDC)
{
    CRect rect;
    GetClientRect(&rect);
    DrawBorders(pDC, rect);
}

BOOL CEControlBar::IsDragging() const { return m_pDockContext && m_pDockContext->IsDragging(); }

void CEControlBar::CancelDrag()
{
    // OnCaptureChanged and OnCancelMode call this whether or not a drag runs, so outside a drag it
    // must leave the focus alone.
    if (!IsDragging()) return;
    m_pDockContext->CancelDrag();
    if (CWnd* w = CWnd::FromHandle(m_hWndFocusBeforeDrag)) w->SetFocus();
    m_hWndFocusBeforeDrag = nullptr;
}

CEDockBar* CEControlBar::SplitterDockBarAt(CPoint point) const
{
    // The bar's border beside a splitter belongs to the splitter: a press
    // there resizes rather than undocks.
    auto* dock = dynamic_cast<CEDockBar*>(m_pDockBar);
    if (!dock || IsDragging()) return nullptr;
    // The two windows have different origins, so the point goes through screen coordinates.
    CPoint inDock = point;
    ClientToScreen(&inDock);
    dock->ScreenToClient(&inDock);
    return dock->HitSplitter(inDock) ? dock : nullptr;
}

BOOL CEControlBar::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message)
{
    CPoint point;
    ::GetCursorPos(&point);
    ScreenToClient(&point);
    // The hit test behind SplitterDockBarAt has just recorded which kind of splitter was found,
    // and the dock bar's OnSetCursor reads that to choose the cursor. HTSIZE is the code it
    // accepts.
    if (CEDockBar* dock = nHitTest == HTCLIENT ? SplitterDockBarAt(point) : nullptr)
        return dock->OnSetCursor(dock, HTSIZE, message);
    return CControlBar::OnSetCursor(pWnd, nHitTest, message);
}

void CEControlBar::OnLButtonDown(UINT nFlags, CPoint point)
{
    // Test the splitter before docking, or a press on the shared edge would start to undock the
    // bar.
    if (CEDockBar* dock = SplitterDockBarAt(point)) {
        ClientToScreen(&point);
        dock->StartSplitterDrag(point);
        return;
    }
    CEDockContext* context = GetEDockContext();
    if (context && m_pDockBar) {
        ClientToScreen(&point);
        context->StartDrag(point);
        // StartDrag may come back without a drag; the keyboard is then left where it was.
        if (context->IsDragging()) {
            // Escape reaches the bar while it drags.
            CWnd* focus = GetFocus();
            m_hWndFocusBeforeDrag = focus ? focus->GetSafeHwnd() : nullptr;
            SetFocus();
        }
        return;
    }
    // This goes straight to CWnd, passing over CControlBar's handling of the press.
    CWnd::OnLButtonDown(nFlags, point);
}

void CEControlBar::OnLButtonDblClk(UINT nFlags, CPoint point)
{
    if (m_pDockContext && m_pDockBar) {
        m_pDockContext->ToggleDocking();
        return;
    }
    CWnd::OnLButtonDblClk(nFlags, point);
}

void CEControlBar::OnMouseMove(UINT nFlags, CPoint point)
{
    if (IsDragging()) {
        ClientToScreen(&point);
        GetEDockContext()->Move(point);
        return;
    }
    CControlBar::OnMouseMove(nFlags, point);
}

void CEControlBar::OnLButtonUp(UINT nFlags, CPoint point)
{
    if (IsDragging()) {
        ClientToScreen(&point);
        // The handle is taken out and the member cleared before EndDrag, so a CancelDrag reached
        // from inside that call has no window to give the focus to. The focus returns once, after
        // the drag has ended.
        HWND focus = m_hWndFocusBeforeDrag;
        m_hWndFocusBeforeDrag = nullptr;
        GetEDockContext()->EndDrag(point, (nFlags & MK_CONTROL) != 0);
        if (CWnd* w = CWnd::FromHandle(focus)) w->SetFocus();
        return;
    }
    CControlBar::OnLButtonUp(nFlags, point);
}

void CEControlBar::OnRButtonDown(UINT nFlags, CPoint point)
{
    if (IsDragging()) {
        CancelDrag();
        return;
    }
    CControlBar::OnRButtonDown(nFlags, point);
}

void CEControlBar::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    if (IsDragging()) {
        // Other keys are dropped while the bar is dragged.
        if (nChar == VK_ESCAPE) CancelDrag();
        return;
    }
    CControlBar::OnKeyDown(nChar, nRepCnt, nFlags);
}

void CEControlBar::OnCaptureChanged(CWnd* pWnd)
{
    CancelDrag();
    CControlBar::OnCaptureChanged(pWnd);
}

void CEControlBar::OnCancelMode()
{
    CancelDrag();
    CControlBar::OnCancelMode();
}
