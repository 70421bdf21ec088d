/*
 * Joins a control bar and a toolbar control on one window: the bar handles docking, layout and
 * command updating, m_ctrl holds and draws the buttons. Mouse events are offered to m_ctrl first
 * and go to CControlBar when no button takes them. Button styles cross this border as one UINT,
 * packed by StyleOf and unpacked by ApplyStyle. m_ctrl only borrows the window handle, so it is
 * attached after creation and detached when the window goes.
 */
#include "framework/ui/CToolBar.h"

#include "framework/gdi/CDC.h"
#include "framework/ui/CDockContext.h"
#include "framework/ui/CToolTipCtrl.h"
#include "framework/ui/Resources.h"
#include "framework/ui/WindowDC.h"

#include <QWidget>

IMPLEMENT_DYNAMIC(CToolBar, CControlBar)

namespace {

constexpr int kBorder = 2;
constexpr int kSeparator = 8;

// Turns the enable and check calls of command routing into bits to set and bits to clear, and
// leaves applying them to the change callback. That callback must be assigned before DoUpdate
// runs.
class CToolCmdUI : public CCmdUI
{
public:
    std::function<void(UINT set, UINT clear)> change;
    void Enable(BOOL bOn) override
    {
        m_bEnableChanged = TRUE;
        bOn ? change(0, TBBS_DISABLED) : change(TBBS_DISABLED, 0);
    }
    void SetCheck(int nCheck) override
    {
        if (nCheck == 1) change(TBBS_CHECKED, TBBS_INDETERMINATE);
        else if (nCheck == 2) change(TBBS_INDETERMINATE, TBBS_CHECKED);
        else change(0, TBBS_CHECKED | TBBS_INDETERMINATE);
    }
    void SetText(LPCTSTR) override {}
};

// The state sits in bits 16 to 23 with the enabled bit inverted, so a plain enabled button has
// style 0. Enabled and checked is state 0x05; the exclusive-or leaves 0x01, which becomes
// TBBS_CHECKED, 0x00010000.
UINT StyleOf(const TBBUTTON& b) { return UINT(b.fsStyle) | (UINT(b.fsState ^ TBSTATE_ENABLED) << 16); }

// The exact reverse of StyleOf; both must invert the same bit.
void ApplyStyle(TBBUTTON& b, UINT nStyle)
{
    b.fsStyle = BYTE(nStyle & 0xFF);
    b.fsState = BYTE(((nStyle >> 16) & 0xFF) ^ TBSTATE_ENABLED);
}

} // namespace

CToolBar::CToolBar()
{
    m_cxLeftBorder = m_cxRightBorder = m_cyTopBorder = m_cyBottomBorder = kBorder;
}

// The handle is the bar's, so the control lets go of it before its own destructor runs.
CToolBar::~CToolBar() { m_ctrl.Detach(); }

BOOL CToolBar::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID)
{
    return CreateEx(pParentWnd, 0, dwStyle, CRect(0, 0, 0, 0), nID);
}

BOOL CToolBar::CreateEx(CWnd* pParentWnd, DWORD dwCtrlStyle, DWORD dwStyle, CRect, UINT nID)
{
    m_dwBarStyle = dwStyle & CBRS_ALL;
    if (!(m_dwBarStyle & CBRS_ALIGN_ANY)) m_dwBarStyle |= CBRS_ALIGN_TOP;
    SetBackgroundColor(GetSysColor(COLOR_BTNFACE));
    // Only these two bits reach the window from the caller's style; the CBRS bits were kept in
    // m_dwBarStyle above.
    DWORD windowStyle = (dwStyle & (WS_VISIBLE | WS_DISABLED)) | WS_CHILD;
    if (!CWnd::Create("ToolbarWindow32", nullptr, windowStyle, CRect(0, 0, 0, 0), pParentWnd, nID)) return FALSE;
    // The control shares the bar's window.
    m_ctrl.Attach(m_hWnd);
    m_ctrl.ModifyStyle(0, dwCtrlStyle & 0xFFFF);
    m_ctrl.SetOrigin(CPoint(kBorder, kBorder));
    if (auto* frame = dynamic_cast<CFrameWnd*>(pParentWnd)) frame->RecalcLayout();
    return TRUE;
}

void CToolBar::OnDestroy()
{
    CControlBar::OnDestroy();
    m_ctrl.Detach();
}

BOOL CToolBar::LoadToolBar(UINT nIDResource)
{
    const ToolBarResource* res = AfxGetResourceHandle()->FindToolBar(nIDResource);
    if (!res) return FALSE;
    // Must come before AddBitmap, which makes the image list with the size set here. A 16 by 15
    // image gives a 23 by 22 button.
    SetSizes(CSize(res->cx + 7, res->cy + 7), CSize(res->cx, res->cy));
    m_ctrl.GetImageList()->DeleteImageList();
    // A toolbar without its images is no toolbar: the load fails.
    if (m_ctrl.AddBitmap(int(res->items.size()), nIDResource) < 0) return FALSE;
    return SetButtons(res->items.data(), int(res->items.size()));
}

BOOL CToolBar::SetButtons(const UINT* lpIDArray, int nIDCount)
{
    while (m_ctrl.GetButtonCount() > 0) m_ctrl.DeleteButton(0);
    std::vector<TBBUTTON> buttons;
    // Counts pictures, not items, because a separator has none in the bitmap: command, separator,
    // command take images 0 and 1.
    int image = 0;
    for (int i = 0; i < nIDCount; ++i) {
        TBBUTTON b;
        b.idCommand = lpIDArray ? int(lpIDArray[i]) : 0;
        if (b.idCommand == int(ID_SEPARATOR)) {
            b.fsStyle = TBSTYLE_SEP;
            // In a separator this field carries the width.
            b.iBitmap = kSeparator;
        } else {
            b.iBitmap = image++;
        }
        buttons.push_back(b);
    }
    m_ctrl.AddButtons(int(buttons.size()), buttons.data());
    Invalidate();
    if (CFrameWnd* frame = GetDockingFrame()) frame->RecalcLayout();
    return TRUE;
}

void CToolBar::SetSizes(SIZE sizeButton, SIZE sizeImage)
{
    m_ctrl.SetButtonSize(sizeButton);
    m_ctrl.SetBitmapSize(sizeImage);
    m_nFixedHeight = sizeButton.cy + 2 * kBorder;
}

// An index out of range gives 0, which ShowPrompt reads as no command.
UINT CToolBar::GetItemID(int nIndex) const
{
    TBBUTTON b;
    return m_ctrl.GetButton(nIndex, &b) ? UINT(b.idCommand) : 0;
}

// The control returns -1 as a UINT for an unknown command; the cast makes it -1 again.
int CToolBar::CommandToIndex(UINT nIDFind) const { return int(m_ctrl.CommandToIndex(nIDFind)); }

void CToolBar::GetItemRect(int nIndex, LPRECT lpRect) const
{
    if (!m_ctrl.GetItemRect(nIndex, lpRect)) *lpRect = CRect();
}

UINT CToolBar::GetButtonStyle(int nIndex) const
{
    TBBUTTON b;
    return m_ctrl.GetButton(nIndex, &b) ? StyleOf(b) : 0;
}

void CToolBar::SetButtonStyle(int nIndex, UINT nStyle)
{
    TBBUTTON b;
    if (!m_ctrl.GetButton(nIndex, &b)) return;
    ApplyStyle(b, nStyle);
    // Needs no Invalidate here: the control compares old and new and repaints only on a
    // difference. That keeps the repeated calls from OnUpdateCmdUI from redrawing an unchanged
    // bar.
    m_ctrl.SetButtonInfoAt(nIndex, b);
}

void CToolBar::GetButtonInfo(int nIndex, UINT& nID, UINT& nStyle, int& iImage) const
{
    TBBUTTON b;
    if (!m_ctrl.GetButton(nIndex, &b)) {
        nID = 0;
        nStyle = 0;
        iImage = 0;
        return;
    }
    nID = UINT(b.idCommand);
    nStyle = StyleOf(b);
    iImage = b.iBitmap;
}

void CToolBar::SetButtonInfo(int nIndex, UINT nID, UINT nStyle, int iImage)
{
    TBBUTTON b;
    if (!m_ctrl.GetButton(nIndex, &b)) return;
    b.idCommand = int(nID);
    b.iBitmap = iImage;
    ApplyStyle(b, nStyle);
    m_ctrl.SetButtonInfoAt(nIndex, b);
    Invalidate();
}

int CToolBar::HitTest(CPoint point) const
{
    int i = m_ctrl.HitTest(&point);
    // The control reports separators and misses as different negative numbers; callers of the bar
    // get -1 for both.
    return i >= 0 ? i : -1;
}

void CToolBar::PlaceButtons(BOOL bHorz)
{
    // Direction and origin are both set from here, so drawing and hit testing agree with the size
    // CalcFixedLayout reports.
    m_ctrl.SetVertical(!bHorz);
    CRect inside(0, 0, 0, 0);
    CalcInsideRect(inside, bHorz);
    // The gripper's room (CBRS_GRIPPER) moves the buttons along.
    m_ctrl.SetOrigin(CPoint(std::max<int>(kBorder, inside.left), std::max<int>(kBorder, inside.top)));
}

CSize CToolBar::CalcFixedLayout(BOOL bStretch, BOOL bHorz)
{
    PlaceButtons(bHorz);
    CSize total = m_ctrl.GetTotalSize();
    CRect inside(0, 0, 0, 0);
    CalcInsideRect(inside, bHorz);
    CPoint origin(std::max<int>(kBorder, inside.left), std::max<int>(kBorder, inside.top));
    // Three 23 by 22 buttons starting at 2 make a bar of 2 + 69 + 2 = 73 by 26. A stretched bar
    // asks for 32767 along its length instead.
    if (bHorz) return CSize(bStretch ? 32767 : origin.x + total.cx + kBorder, total.cy + 2 * kBorder);
    return CSize(total.cx + 2 * kBorder, bStretch ? 32767 : origin.y + total.cy + kBorder);
}

void CToolBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler)
{
    CToolCmdUI state;
    state.m_pOther = this;
    state.m_nIndexMax = UINT(GetCount());
    for (int i = 0; i < GetCount(); ++i) {
        if (GetButtonStyle(i) & TBBS_SEPARATOR) continue;
        state.m_nIndex = UINT(i);
        state.m_nID = GetItemID(i);
        // Clears before it sets, and reads the style afresh, so Enable and SetCheck on the same
        // button do not undo each other.
        state.change = [this, i](UINT set, UINT clear) {
            SetButtonStyle(i, (GetButtonStyle(i) & ~clear) | set);
        };
        state.DoUpdate(pTarget, bDisableIfNoHndler);
    }
}

void CToolBar::DoPaint(CDC* pDC)
{
    CControlBar::DoPaint(pDC);
    m_ctrl.DrawButtons(pDC);
}

void CToolBar::ShowPrompt(int index)
{
    // Index -1 means that no button is highlighted: the tip becomes empty and the frame gets the
    // idle message. The frame is sent the ID, not the text.
    UINT id = index >= 0 ? GetItemID(index) : 0;
    CString text;
    if (id) AfxLoadResourceString(id, text);
    int nl = text.Find('\n');
    CString prompt = nl >= 0 ? text.Left(nl) : text;
    // "Open a file\nOpen" gives the tip "Open"; a string without a line break gives none.
    CString tip = nl >= 0 ? text.Mid(nl + 1) : CString();
    if (m_dwBarStyle & CBRS_TOOLTIPS) AfxSetWindowTip(this, tip);
    if (m_dwBarStyle & CBRS_FLYBY)
        if (CFrameWnd* frame = GetDockingFrame()) frame->SendMessage(WM_SETMESSAGESTRING, id ? id : AFX_IDS_IDLEMESSAGE);
}

void CToolBar::OnMouseMove(UINT nFlags, CPoint point)
{
    // During a dock drag the moves belong to the bar, and no button may light up under the
    // pointer.
    if (m_pDockContext && m_pDockContext->IsDragging()) {
        CControlBar::OnMouseMove(nFlags, point);
        return;
    }
    // TRUE comes back only when the highlighted button changed, so prompt and tip are not set
    // again for every move.
    if (m_ctrl.HandleMouseMove(point)) ShowPrompt(m_ctrl.GetHotItem());
}

void CToolBar::OnMouseLeave()
{
    int hot = m_ctrl.GetHotItem();
    m_ctrl.HandleMouseLeave();
    // The control keeps its highlight while a button is held down; the prompt then stays too.
    if (hot >= 0 && m_ctrl.GetHotItem() < 0) ShowPrompt(-1);
}

void CToolBar::OnLButtonDown(UINT nFlags, CPoint point)
{
    // Commands and drop-down notices go to the owner (the frame).
    m_ctrl.SetNotifyWindow(GetOwner(), TRUE);
    // A press the control did not use goes to the bar, where a drag can begin. TRUE above makes
    // commands posted, so their handlers run after this mouse handling.
    if (!m_ctrl.HandleLButtonDown(point)) CControlBar::OnLButtonDown(nFlags, point);
}

void CToolBar::OnLButtonDblClk(UINT nFlags, CPoint point)
{
    m_ctrl.SetNotifyWindow(GetOwner(), TRUE);
    // The second press of a quick pair counts as an ordinary press on a button; only beside the
    // buttons is it a double click for the bar.
    if (HitTest(point) < 0) CControlBar::OnLButtonDblClk(nFlags, point);
    else m_ctrl.HandleLButtonDown(point);
}

void CToolBar::OnLButtonUp(UINT nFlags, CPoint point)
{
    // The capture decides, not the pointer: a release outside still has to reach the button that
    // was pressed.
    if (m_ctrl.GetCapturedButton() >= 0) {
        m_ctrl.SetNotifyWindow(GetOwner(), TRUE);
        m_ctrl.HandleLButtonUp(point);
        return;
    }
    CControlBar::OnLButtonUp(nFlags, point);
}
