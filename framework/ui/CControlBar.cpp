/*
 * Gives tool and dialog bars their common behaviour: borders and gripper, docking, tool prompts
 * and the forwarding of child messages. A bar registers with its parent frame in OnCreate and
 * leaves both frame and dock bar in OnDestroy or, failing that, in the destructor. Mouse messages
 * go to the dock context while a drag runs; otherwise they track the tool under the pointer.
 * CalcInsideRect, DrawBorders and DrawGripper share the same border widths and style bits and have
 * to be changed together.
 */
#include "framework/ui/CControlBar.h"

#include "framework/gdi/CDC.h"
#include "framework/gdi/CGdiObject.h"
#include "framework/ui/CDockBar.h"
#include "framework/ui/CDockContext.h"
#include "framework/ui/CFrameWnd.h"
#include "framework/ui/MouseLeave.h"
#include "framework/ui/CToolTipCtrl.h"
#include "framework/ui/Resources.h"
#include "framework/ui/WindowDC.h"

#include <QWidget>

#include <cstdlib>

IMPLEMENT_DYNAMIC(CControlBar, CWnd)

BEGIN_MESSAGE_MAP(CControlBar, CWnd)
    ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateCmdUI)
END_MESSAGE_MAP()

namespace {

constexpr int kGripper = 3; // two raised lines, each this wide
constexpr int kGripperAll = 7; // with their gap and margin

// Searches all ancestors, not just the parent, because a docked bar may sit several windows below
// its frame.
CFrameWnd* ParentFrameOf(const CWnd* w)
{
    for (CWnd* p = w->GetParent(); p; p = p->GetParent())
        if (auto* f = dynamic_cast<CFrameWnd*>(p)) return f;
    return nullptr;
}

} // namespace

CControlBar::CControlBar() = default;

CControlBar::~CControlBar()
{
    // After OnDestroy both pointers are null and these calls are skipped; they matter for a bar
    // whose window was not destroyed through it.
    if (m_pDockSite) m_pDockSite->RemoveControlBar(this);
    if (m_pDockBar) m_pDockBar->RemoveControlBar(this);
    delete m_pDockContext;
    std::free(m_pData);
}

// Replaces the element array with a zeroed one; old contents are not carried over. The new block
// is obtained before the old one is freed, so a failure leaves the bar unchanged. Zero elements
// frees the array. The memory comes from calloc and no constructors run, so elements must be valid
// as all-zero bytes.
BOOL CControlBar::AllocElements(int nElements, int cbElement)
{
    if (nElements < 0 || cbElement <= 0) return FALSE;
    void* data = nElements ? std::calloc(std::size_t(nElements), std::size_t(cbElement)) : nullptr;
    if (nElements && !data) return FALSE;
    std::free(m_pData);
    m_pData = data;
    m_nCount = nElements;
    return TRUE;
}

// The base bar has no tools; -1 means that none is hit.
INT_PTR CControlBar::OnToolHitTest(CPoint, TOOLINFO*) const { return -1; }

// The resource text holds the prompt and the tip, parted by a newline: "Save the document\nSave"
// gives the tip "Save". Without a newline the tip is empty. The frame gets the command number, not
// the text, and the idle message when no tool is given.
void CControlBar::ShowToolPrompt(INT_PTR nTool)
{
    CString text;
    if (nTool > 0) AfxLoadResourceString(UINT(nTool), text);
    int nl = text.Find('\n');
    CString tip = nl >= 0 ? text.Mid(nl + 1) : CString();
    if (m_dwBarStyle & CBRS_TOOLTIPS) AfxSetWindowTip(this, tip);
    if (m_dwBarStyle & CBRS_FLYBY)
        if (CFrameWnd* frame = GetDockingFrame())
            frame->SendMessage(WM_SETMESSAGESTRING, nTool > 0 ? WPARAM(nTool) : WPARAM(AFX_IDS_IDLEMESSAGE));
}

void CControlBar::OnMouseLeave()
{
    if (m_nLastTool != -1) {
        // Forgetting the tool lets the prompt show again when the pointer comes back to the same
        // one.
        m_nLastTool = -1;
        ShowToolPrompt(-1);
    }
    CWnd::OnMouseLeave();
}

void CControlBar::SetBarStyle(DWORD dwStyle)
{
    if (m_dwBarStyle == dwStyle) return;
    m_dwBarStyle = dwStyle;
    // Only a repaint is asked for, not a new layout.
    Invalidate();
}

// Creates the dock context on the first call and updates its style on later ones. The context is
// what makes the mouse handlers start a drag. The current parent becomes the owner unless one is
// set, so that the children's messages have a fixed destination when docking changes the parent.
void CControlBar::EnableDocking(DWORD dwDockStyle)
{
    m_dwDockStyle = dwDockStyle;
    if (!m_pDockContext) m_pDockContext = new CDockContext(this);
    m_pDockContext->m_dwDockStyle = dwDockStyle & (CBRS_ALIGN_ANY | CBRS_FLOAT_MULTI);
    if (!m_pOwner) m_pOwner = GetParent();
}

BOOL CControlBar::IsFloating() const { return m_pDockBar && m_pDockBar->m_bFloating; }

CFrameWnd* CControlBar::GetDockingFrame() const { return m_pDockSite ? m_pDockSite : ParentFrameOf(this); }

int CControlBar::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CWnd::OnCreate(lpCreateStruct) == -1) return -1;
    // The frame keeps every bar made in it, wherever it docks later.
    if (auto* frame = dynamic_cast<CFrameWnd*>(GetParent())) {
        m_pDockSite = frame;
        frame->AddControlBar(this);
    }
    return 0;
}

void CControlBar::OnDestroy()
{
    // A running drag is ended first, while the bar still has its frame and dock bar.
    if (m_pDockContext) m_pDockContext->CancelDrag();
    if (m_pDockSite) {
        m_pDockSite->RemoveControlBar(this);
        m_pDockSite = nullptr;
    }
    if (m_pDockBar) {
        CDockBar* dock = m_pDockBar;
        // Cleared before the call, so that code reached from RemoveControlBar already sees the bar
        // as undocked.
        m_pDockBar = nullptr;
        dock->RemoveControlBar(this);
    }
    CWnd::OnDestroy();
}

CSize CControlBar::CalcFixedLayout(BOOL bStretch, BOOL bHorz)
{
    // 32767 along the stretched direction, nothing else: bars say their own sizes.
    return CSize(bStretch && bHorz ? 32767 : 0, bStretch && !bHorz ? 32767 : 0);
}

CSize CControlBar::CalcDynamicLayout(int, DWORD dwMode)
{
    // The requested length is ignored: the base bar has one layout for each orientation.
    return CalcFixedLayout((dwMode & LM_STRETCH) != 0, (dwMode & LM_HORZ) != 0);
}

void CControlBar::CalcInsideRect(CRect& rect, BOOL bHorz) const
{
    if (m_dwBarStyle & CBRS_BORDER_LEFT) rect.left += 2;
    if (m_dwBarStyle & CBRS_BORDER_TOP) rect.top += 2;
    if (m_dwBarStyle & CBRS_BORDER_RIGHT) rect.right -= 2;
    if (m_dwBarStyle & CBRS_BORDER_BOTTOM) rect.bottom -= 2;
    // True only when the gripper bit is set and the floating bit is clear: a floating bar gives
    // the gripper no room.
    const bool gripper = (m_dwBarStyle & (CBRS_GRIPPER | CBRS_FLOATING)) == CBRS_GRIPPER;
    if (bHorz) {
        rect.left += m_cxLeftBorder;
        rect.top += m_cyTopBorder;
        rect.right -= m_cxRightBorder;
        rect.bottom -= m_cyBottomBorder;
        if (gripper) rect.left += kGripperAll;
    } else {
        // The margins are named for a horizontal bar and turn with it: in a vertical bar the top
        // margin applies to the left side and the left margin to the top. With a left border, a
        // left margin of 4 and a gripper, a horizontal bar's content starts at 2 + 4 + 7 = 13.
        rect.left += m_cyTopBorder;
        rect.top += m_cxLeftBorder;
        rect.right -= m_cyBottomBorder;
        rect.bottom -= m_cxRightBorder;
        if (gripper) rect.top += kGripperAll;
    }
}

void CControlBar::DrawBorders(CDC* pDC, CRect& rect)
{
    const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
    const COLORREF light = GetSysColor(COLOR_BTNHIGHLIGHT);
    // All lines are drawn before the rectangle shrinks, so they lie on its outer edge. Each is 1
    // pixel wide but takes 2 from the rectangle, as in CalcInsideRect.
    if (m_dwBarStyle & CBRS_BORDER_LEFT) pDC->FillSolidRect(rect.left, rect.top, 1, rect.Height(), light);
    if (m_dwBarStyle & CBRS_BORDER_TOP) pDC->FillSolidRect(rect.left, rect.top, rect.Width(), 1, light);
    if (m_dwBarStyle & CBRS_BORDER_RIGHT) pDC->FillSolidRect(rect.right - 1, rect.top, 1, rect.Height(), shadow);
    if (m_dwBarStyle & CBRS_BORDER_BOTTOM) pDC->FillSolidRect(rect.left, rect.bottom - 1, rect.Width(), 1, shadow);
    if (m_dwBarStyle & CBRS_BORDER_LEFT) rect.left += 2;
    if (m_dwBarStyle & CBRS_BORDER_TOP) rect.top += 2;
    if (m_dwBarStyle & CBRS_BORDER_RIGHT) rect.right -= 2;
    if (m_dwBarStyle & CBRS_BORDER_BOTTOM) rect.bottom -= 2;
}

void CControlBar::DrawGripper(CDC* pDC, const CRect& rect)
{
    if ((m_dwBarStyle & (CBRS_GRIPPER | CBRS_FLOATING)) != CBRS_GRIPPER) return;
    const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
    const COLORREF light = GetSysColor(COLOR_BTNHIGHLIGHT);
    // The orientation comes from the style here but from a parameter in CalcInsideRect; the two
    // must agree, or the gripper lands on the content.
    if (m_dwBarStyle & CBRS_ORIENT_HORZ) {
        pDC->Draw3dRect(rect.left + m_cxLeftBorder, rect.top + m_cyTopBorder, kGripper,
                        rect.Height() - m_cyTopBorder - m_cyBottomBorder, light, shadow);
    } else {
        pDC->Draw3dRect(rect.left + m_cyTopBorder, rect.top + m_cxLeftBorder,
                        rect.Width() - m_cyTopBorder - m_cyBottomBorder, kGripper, light, shadow);
    }
}

void CControlBar::DoPaint(CDC* pDC)
{
    CRect rect;
    GetClientRect(&rect);
    // The order matters: DrawBorders shrinks the rectangle, and DrawGripper measures from what
    // remains.
    DrawBorders(pDC, rect);
    DrawGripper(pDC, rect);
}

void CControlBar::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    dc.FillSolidRect(&client, GetSysColor(COLOR_BTNFACE));
    DoPaint(&dc);
}

void CControlBar::OnUpdateCmdUI(CFrameWnd*, BOOL) {}

LRESULT CControlBar::OnIdleUpdateCmdUI(WPARAM wParam, LPARAM)
{
    if (CFrameWnd* frame = GetDockingFrame()) OnUpdateCmdUI(frame, BOOL(wParam));
    return 0;
}

// ---- dragging and toggling ------------------------------------------------------------------------

void CControlBar::OnLButtonDown(UINT nFlags, CPoint point)
{
    // A press on the bar's free area drags it, when it sits in a dock bar.
    if (m_pDockContext && m_pDockBar) {
        // The dock context works in screen coordinates, which stay valid when the bar itself moves
        // during the drag.
        ClientToScreen(&point);
        m_pDockContext->StartDrag(point);
        return;
    }
    CWnd::OnLButtonDown(nFlags, point);
}

void CControlBar::OnLButtonDblClk(UINT nFlags, CPoint point)
{
    if (m_pDockContext && m_pDockBar) {
        m_pDockContext->ToggleDocking();
        return;
    }
    CWnd::OnLButtonDblClk(nFlags, point);
}

void CControlBar::OnMouseMove(UINT nFlags, CPoint point)
{
    // A drag takes all moves, so no prompts change while it runs.
    if (m_pDockContext && m_pDockContext->IsDragging()) {
        ClientToScreen(&point);
        m_pDockContext->Move(point);
        return;
    }
    if (m_dwBarStyle & (CBRS_TOOLTIPS | CBRS_FLYBY)) {
        TOOLINFO info;
        INT_PTR tool = OnToolHitTest(point, &info);
        // Prompts are sent only when the tool changes, not on each move.
        if (tool != m_nLastTool) {
            m_nLastTool = tool;
            ShowToolPrompt(tool);
            if (tool != -1) {
                // A leave message comes only on request and once per request, so it is asked for
                // again with each new tool. Without it the last prompt would stay after the
                // pointer left.
                TRACKMOUSEEVENT tme;
                tme.dwFlags = TME_LEAVE;
                tme.hwndTrack = m_hWnd;
                TrackMouseEvent(&tme);
            }
        }
    }
    CWnd::OnMouseMove(nFlags, point);
}

void CControlBar::OnLButtonUp(UINT nFlags, CPoint point)
{
    if (m_pDockContext && m_pDockContext->IsDragging()) {
        ClientToScreen(&point);
        // The state of the Ctrl key at release is handed on with the final position.
        m_pDockContext->EndDrag(point, (nFlags & MK_CONTROL) != 0);
        return;
    }
    CWnd::OnLButtonUp(nFlags, point);
}

// ---- the child controls' messages -----------------------------------------------------------------

BOOL CControlBar::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (CWnd::OnCommand(wParam, lParam)) return TRUE;
    CWnd* owner = GetOwner();
    // A bar that is its own owner must stop here, or the message would come back to it without
    // end.
    if (!owner || owner == this) return FALSE;
    owner->SendMessage(WM_COMMAND, wParam, lParam);
    // Counts as handled once forwarded, whatever the owner answered.
    return TRUE;
}

BOOL CControlBar::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    if (CWnd::OnNotify(wParam, lParam, pResult)) return TRUE;
    CWnd* owner = GetOwner();
    if (!owner || owner == this) return FALSE;
    LRESULT r = owner->SendMessage(WM_NOTIFY, wParam, lParam);
    // Unlike in OnCommand, the owner's answer is passed back, since the sender of a notification
    // may depend on it.
    if (pResult) *pResult = r;
    return TRUE;
}
