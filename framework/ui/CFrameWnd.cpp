/*
 * Implements the frame window and its status bar on top of Qt widgets. LoadFrame creates the
 * window, whose OnCreate builds the view from the creation context, and then attaches the menu and
 * the accelerators. Changes of size, bars or docking end in RecalcLayout, where the visible bars
 * cut strips off the client area and the view gets the rest. m_listControlBars holds the
 * registered bars, and m_pViewActive is where command routing starts. Menu states are refreshed
 * just before a pop-up opens, status panes during the idle update.
 */
#include "framework/ui/CFrameWnd.h"

#include "framework/gdi/CDC.h"
#include "framework/ui/CDocTemplate.h"
#include "framework/ui/CDockBar.h"
#include "framework/ui/CDockContext.h"
#include "framework/ui/CDocument.h"
#include "framework/ui/CMiniDockFrameWnd.h"
#include "framework/ui/CResourceException.h"
#include "framework/ui/FrameKeys.h"
#include "framework/ui/MenuBarRelease.h"
#include "framework/ui/LockKeys.h"
#include "framework/ui/CMDIFrameWnd.h"
#include "framework/ui/CMenu.h"
#include "framework/ui/CWinApp.h"
#include "framework/ui/Resources.h"
#include "framework/ui/WindowDC.h"
#include "framework/ui/WndBridge.h"

#include <QAction>
#include <QApplication>
#include <QThread>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>

#include <cstring>

IMPLEMENT_DYNAMIC(CStatusBar, CControlBar)
IMPLEMENT_DYNAMIC(CFrameWnd, CWnd)

BEGIN_MESSAGE_MAP(CFrameWnd, CWnd)
    ON_MESSAGE(WM_SETMESSAGESTRING, OnSetMessageString)
    ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateCmdUI)
    ON_COMMAND_RANGE(0xE800, 0xE81F, OnBarCheck)
    ON_UPDATE_COMMAND_UI_RANGE(0xE800, 0xE81F, OnUpdateControlBarMenu)
    ON_UPDATE_COMMAND_UI_RANGE(0xE701, 0xE703, OnUpdateKeyIndicator)
END_MESSAGE_MAP()

namespace {

// Lists the framework windows directly inside the parent's client widget. Qt children without a
// framework handler are left out, and a parent without a widget gives an empty list.
std::vector<CWnd*> ChildWindows(const CWnd* parent)
{
    std::vector<CWnd*> out;
    QWidget* w = parent->GetWidget();
    auto* native = w ? static_cast<CWndNative*>(w->property("qlm_native").value<void*>()) : nullptr;
    // A frame's children live in its inner client widget and not in the outer one, which also
    // holds the menu bar.
    QWidget* client = native ? native->ClientWidget() : w;
    if (!client) return out;
    for (QObject* o : client->children())
        if (auto* cw = qobject_cast<QWidget*>(o))
            if (CWnd* h = QlmHandlerOf(cw)) out.push_back(h);
    return out;
}

// A frame: a menu bar on top and the client area below it.
class CFrameNative : public QlmWidget<QWidget>
{
public:
    // The client widget is a Qt child of the frame widget and is deleted along with it.
    explicit CFrameNative(QWidget* parent) : QlmWidget<QWidget>(parent), client(new QWidget(this))
    {
        client->setAutoFillBackground(true);
    }
    QWidget* ClientWidget() override { return client; }
    bool OwnsPainting() const override { return false; }
    // Has to run again whenever the menu bar appears, goes or changes its entries, which is why
    // RebuildMenuBar ends with it. In a widget of 640 by 480 with a menu bar 22 high, the client
    // area becomes 640 by 458 at y 22.
    void Layout()
    {
        int top = 0;
        if (menuBar && !menuBar->isHidden()) {
            top = menuBar->sizeHint().height();
            menuBar->setGeometry(0, 0, width(), top);
        }
        // A frame lower than its menu bar gets a client area of height 0 instead of a negative
        // one.
        client->setGeometry(0, top, width(), std::max(0, height() - top));
    }

    QWidget* client;
    QMenuBar* menuBar = nullptr;

protected:
    void resizeEvent(QResizeEvent* e) override
    {
        QlmWidget<QWidget>::resizeEvent(e);
        Layout();
    }
};

} // namespace

// ---- control bars ---------------------------------------------------------------------------------

BOOL CStatusBar::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID)
{
    m_dwBarStyle = dwStyle & CBRS_ALL;
    // A bar without an edge would be passed over by all the branches of LayOutBars and never get a
    // place, so the bottom is the default.
    if (!(m_dwBarStyle & CBRS_ALIGN_ANY)) m_dwBarStyle |= CBRS_ALIGN_BOTTOM;
    SetBackgroundColor(GetSysColor(COLOR_BTNFACE));
    m_nFixedHeight = 20;
    // The CBRS_ bits describe the bar and are kept in m_dwBarStyle; they are masked out of the
    // window style. The empty rectangle is replaced by the frame's RecalcLayout below.
    if (!CWnd::Create("msctls_statusbar32", nullptr, (dwStyle & ~CBRS_ALL) | WS_CHILD, CRect(0, 0, 0, 0),
                      pParentWnd, nID))
        return FALSE;
    if (CFrameWnd* frame = dynamic_cast<CFrameWnd*>(pParentWnd)) frame->RecalcLayout();
    return TRUE;
}

// Only the thickness matters to LayOutBars, which stretches the other side to the room that is
// left. The large length just stands for "as long as possible".
CSize CStatusBar::CalcFixedLayout(BOOL, BOOL bHorz)
{
    return bHorz ? CSize(32767, m_nFixedHeight) : CSize(m_nFixedHeight, 32767);
}

// Replaces all the panes. A null array makes separators of them, and an id without a string
// resource gets an empty text without failing the call.
BOOL CStatusBar::SetIndicators(const UINT* lpIDArray, int nIDCount)
{
    m_panes.clear();
    for (int i = 0; i < nIDCount; ++i) {
        Pane p{lpIDArray ? lpIDArray[i] : ID_SEPARATOR, CString()};
        if (p.id != ID_SEPARATOR) AfxLoadResourceString(p.id, p.text);
        m_panes.push_back(p);
    }
    Invalidate();
    return TRUE;
}

// Returns FALSE for an index out of range; a null text empties the pane. With bUpdate FALSE the
// new text shows only at the next repaint.
BOOL CStatusBar::SetPaneText(int nIndex, LPCTSTR lpszNewText, BOOL bUpdate)
{
    if (nIndex < 0 || nIndex >= GetCount()) return FALSE;
    m_panes[std::size_t(nIndex)].text = lpszNewText ? lpszNewText : "";
    if (bUpdate) Invalidate();
    return TRUE;
}

CString CStatusBar::GetPaneText(int nIndex) const
{
    return nIndex >= 0 && nIndex < GetCount() ? m_panes[std::size_t(nIndex)].text : CString();
}

UINT CStatusBar::GetItemID(int nIndex) const
{
    return nIndex >= 0 && nIndex < GetCount() ? m_panes[std::size_t(nIndex)].id : 0;
}

UINT CStatusBar::GetPaneStyle(int nIndex) const
{
    return nIndex >= 0 && nIndex < GetCount() && !m_panes[std::size_t(nIndex)].enabled ? SBPS_DISABLED : 0;
}

// Returns the first pane with the id, or -1. Panes may share an id, as separators do, and the
// later ones cannot be found this way.
int CStatusBar::CommandToIndex(UINT nIDFind) const
{
    for (int i = 0; i < GetCount(); ++i)
        if (m_panes[std::size_t(i)].id == nIDFind) return i;
    return -1;
}

namespace {

// Lets ordinary update handlers act on a status pane: their Enable and SetText calls are passed to
// callbacks that OnUpdateCmdUI sets for the pane at hand. Both callbacks must be set before
// DoUpdate, since an empty std::function throws when called.
class CStatusCmdUI : public CCmdUI
{
public:
    std::function<void(BOOL)> enable;
    std::function<void(LPCTSTR)> text;
    void Enable(BOOL bOn) override
    {
        // Records that a handler has decided the state, as opposed to no handler having answered.
        m_bEnableChanged = TRUE;
        enable(bOn);
    }
    // A pane has no check mark, so the request is dropped.
    void SetCheck(int) override {}
    void SetText(LPCTSTR lpszText) override { text(lpszText); }
};

} // namespace

void CStatusBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL)
{
    CStatusCmdUI state;
    state.m_pOther = this;
    state.m_nIndexMax = UINT(GetCount());
    for (int i = 1; i < GetCount(); ++i) { // pane 0 shows messages
        Pane& p = m_panes[std::size_t(i)];
        if (p.id == ID_SEPARATOR) continue;
        state.m_nIndex = UINT(i);
        state.m_nID = p.id;
        state.enable = [this, i](BOOL b) {
            // Repaints only on a real change, because this runs again and again in idle time.
            if (m_panes[std::size_t(i)].enabled != b) Invalidate();
            m_panes[std::size_t(i)].enabled = b;
        };
        state.text = [this, i](LPCTSTR t) { SetPaneText(i, t); };
        // An indicator without an update handler is shown disabled (empty).
        state.DoUpdate(pTarget, TRUE);
    }
}

// The panes from the right edge: each indicator as wide as its text (or its
// id's string, whichever is wider), pane 0 taking what is left.
std::vector<CRect> CStatusBar::PaneRects(CDC* pDC) const
{
    CRect client;
    GetClientRect(&client);
    std::vector<CRect> rects(m_panes.size());
    // In a client area of 400 by 20, an indicator whose text is 30 wide gets 30 + 8 = 38, so it
    // spans 360 to 398. Pane 0 then runs from 2 to 358, with a gap of 2 between them.
    int right = client.right - 2;
    for (int i = GetCount() - 1; i >= 0; --i) {
        const Pane& p = m_panes[std::size_t(i)];
        CRect r;
        if (i == 0) {
            r = CRect(2, 2, right, client.bottom - 1);
        } else {
            // Measuring the resource string as well keeps the pane from shrinking when its current
            // text is shorter, so the panes to its left do not jump.
            CString sample;
            AfxLoadResourceString(p.id, sample);
            int width = std::max(pDC->GetTextExtent(sample).cx, pDC->GetTextExtent(p.text).cx) + 8;
            r = CRect(right - width, 2, right, client.bottom - 1);
            right = r.left - 2;
        }
        rects[std::size_t(i)] = r;
    }
    return rects;
}

namespace {

// The caller owns the font because it must live as long as it is selected into the context.
void SelectPaneFont(CDC& dc, CFont& font)
{
    LOGFONT lf{};
    // A negative height asks for the height of the characters themselves, without the internal
    // leading. The zeroed structure keeps the face name terminated after strncpy.
    lf.lfHeight = -11;
    std::strncpy(lf.lfFaceName, "MS Sans Serif", LF_FACESIZE - 1);
    font.CreateFontIndirect(&lf);
    dc.SelectObject(&font);
}

} // namespace

void CStatusBar::GetItemRect(int nIndex, LPRECT lpRect) const
{
    *lpRect = CRect(0, 0, 0, 0);
    // An unknown index or a bar without a window leaves the empty rectangle set above.
    if (nIndex < 0 || nIndex >= GetCount() || !GetSafeHwnd()) return;
    CClientDC dc(const_cast<CStatusBar*>(this));
    CFont font;
    // Selecting a stock font first is a way to learn which font the context held, so that it can
    // be put back at the end.
    CGdiObject* old = dc.SelectStockObject(SYSTEM_FONT);
    SelectPaneFont(dc, font);
    *lpRect = PaneRects(&dc)[std::size_t(nIndex)];
    // The local font is destroyed before the context, being declared after it, so it has to be
    // deselected here.
    dc.SelectObject(old);
}

void CStatusBar::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    dc.FillSolidRect(&client, GetSysColor(COLOR_BTNFACE));
    CFont font;
    CGdiObject* old = dc.SelectStockObject(SYSTEM_FONT);
    SelectPaneFont(dc, font);
    dc.SetBkMode(TRANSPARENT);
    // Measured with the same font that draws the text; GetItemRect selects it too, so both agree
    // on where the panes lie.
    const std::vector<CRect> rects = PaneRects(&dc);
    for (int i = GetCount() - 1; i >= 0; --i) {
        const Pane& p = m_panes[std::size_t(i)];
        CRect r = rects[std::size_t(i)];
        dc.Draw3dRect(&r, GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNHIGHLIGHT));
        // A disabled indicator keeps its sunken frame but shows no text, which is how an inactive
        // key indicator looks. Pane 0 shows its message whatever its state.
        if (p.enabled || i == 0) {
            dc.SetTextColor(GetSysColor(COLOR_BTNTEXT));
            CRect text = r;
            text.DeflateRect(3, 1);
            dc.DrawText(p.text, &text, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        }
    }
    dc.SelectObject(old);
}

// ---- frames -----------------------------------------------------------------------------------------------

CFrameWnd::CFrameWnd() = default;

// Bars can outlive the frame, so pointers back to it are cleared, but only where they still name
// this frame: a bar may have moved to another one. After a normal OnDestroy the list is already
// empty.
CFrameWnd::~CFrameWnd()
{
    for (CControlBar* bar : m_listControlBars) {
        if (bar->m_pDockSite == this) bar->m_pDockSite = nullptr;
        if (bar->m_pDockContext && bar->m_pDockContext->m_pDockSite == this) bar->m_pDockContext->m_pDockSite = nullptr;
    }
}

// Frames must be allocated with new, and their pointer must not be used after DestroyWindow.
void CFrameWnd::PostNcDestroy() { delete this; }

// SetMenu and RebuildMenuBar cast m_pNative to CFrameNative, so the widget made here must be of
// that type.
CWndNative* CFrameWnd::CreateNative(QWidget* pParent) { return new CFrameNative(pParent); }

BOOL CFrameWnd::Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                       CWnd* pParentWnd, LPCTSTR lpszMenuName, DWORD dwExStyle, CCreateContext* pContext)
{
    (void)lpszMenuName;
    // Held only for the duration of the creation; the context belongs to the caller.
    m_pCreateContext = pContext;
    if (!CWnd::CreateEx(dwExStyle, lpszClassName, lpszWindowName, dwStyle, rect, pParentWnd, 0, pContext))
        return FALSE; // the failed window has been destroyed, and a frame deletes itself then
    m_pCreateContext = nullptr;
    return TRUE;
}

namespace {

// Where a top-level frame opens when nothing places it: three quarters of
// the primary screen's free area, in its middle (a window manager may still
// move it).
CRect DefaultFrameRect(CWnd* pParentWnd)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (pParentWnd || !screen) return CRect(0, 0, 640, 480);
    const QRect free = screen->availableGeometry();
    // On a free area of 1920 by 1080 at the origin this gives 1440 by 810 at (240, 135). The lower
    // limits of 320 and 240 apply on very small screens.
    const int cx = std::max(free.width() * 3 / 4, 320);
    const int cy = std::max(free.height() * 3 / 4, 240);
    const int x = free.x() + (free.width() - cx) / 2;
    const int y = free.y() + (free.height() - cy) / 2;
    return CRect(x, y, x + cx, y + cy);
}

} // namespace

// The one resource id names the title string, the menu and the accelerator table. Only a failure
// to create the window fails the call; a missing string, menu or table leaves the frame without
// it.
BOOL CFrameWnd::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd, CCreateContext* pContext)
{
    m_nIDHelp = nIDResource;
    CString title;
    if (AfxLoadResourceString(nIDResource, title)) {
        // Only the first line of the string is the title: "Editor\nText" gives "Editor".
        int nl = title.Find('\n');
        if (nl >= 0) title = title.Left(nl);
    }
    m_strTitle = title;
    if (!Create(nullptr, title, dwDefaultStyle, DefaultFrameRect(pParentWnd), pParentWnd, nullptr, 0, pContext))
        return FALSE;
    CMenu menu;
    if (menu.LoadMenu(nIDResource)) SetMenu(&menu);
    LoadAccelTable(nIDResource);
    return TRUE;
}

BOOL CFrameWnd::LoadAccelTable(UINT nIDResource)
{
    m_hAccelTable = LoadAccelerators(nIDResource);
    return m_hAccelTable != nullptr;
}

// Accelerators are tried before the base class, so a key that is a shortcut does not reach the
// focused window as ordinary input.
BOOL CFrameWnd::PreTranslateMessage(MSG* pMsg)
{
    if (m_hAccelTable && TranslateAccelerator(m_hWnd, m_hAccelTable, pMsg)) return TRUE;
    return CWnd::PreTranslateMessage(pMsg);
}

int CFrameWnd::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CWnd::OnCreate(lpCreateStruct) == -1) return -1;
    AfxLoadResourceString(AFX_IDS_IDLEMESSAGE, m_strIdle);
    if (m_strIdle.IsEmpty()) m_strIdle = "Ready";
    AfxTrackLockKeys();
    AfxRouteFrameKeys();
    AfxReleaseMenuBarOnClicks();
    auto* context = static_cast<CCreateContext*>(lpCreateStruct ? lpCreateStruct->lpCreateParams : nullptr);
    // Without a context no client is built and the frame opens empty. Returning -1 makes the
    // window creation fail.
    if (context && !OnCreateClient(lpCreateStruct, context)) return -1;
    return 0;
}

BOOL CFrameWnd::OnCreateClient(LPCREATESTRUCT, CCreateContext* pContext)
{
    if (pContext && pContext->m_pNewViewClass) return CreateView(pContext) != nullptr;
    return TRUE;
}

// Makes the view through its runtime class. The context travels on as the creation parameter,
// which CView::OnCreate reads to attach the view to its document.
CView* CFrameWnd::CreateView(CCreateContext* pContext, UINT nID)
{
    if (!pContext || !pContext->m_pNewViewClass) return nullptr;
    CObject* object = pContext->m_pNewViewClass->CreateObject();
    // The runtime class may make something that is not a view; such an object is deleted and the
    // call fails.
    auto* view = dynamic_cast<CView*>(object);
    if (!view) {
        delete object;
        return nullptr;
    }
    pContext->m_pCurrentFrame = this;
    if (!view->CreateEx(0, nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), this, nID, pContext)) {
        delete view;
        return nullptr;
    }
    pContext->m_pLastView = view;
    // The first view becomes the active one without a notification; later views leave the active
    // one as it is.
    if (!m_pViewActive) SetActiveView(view, FALSE);
    RecalcLayout();
    return view;
}

void CFrameWnd::SetActiveView(CView* pViewNew, BOOL bNotify)
{
    CView* old = m_pViewActive;
    if (old == pViewNew) return;
    // Set before the notifications, so that handlers asking for the active view already get the
    // new one. The old view hears of it first, and either of the two may be null.
    m_pViewActive = pViewNew;
    if (bNotify) {
        if (old) old->OnActivateView(FALSE, pViewNew, old);
        if (pViewNew) pViewNew->OnActivateView(TRUE, pViewNew, old);
    }
}

// An nCmdShow of -1 means a plain show. For an MDI child, being activated also moves the focus to
// its view, except when it is hidden or minimized.
void CFrameWnd::ActivateFrame(int nCmdShow)
{
    ShowWindow(nCmdShow == -1 ? SW_SHOW : nCmdShow);
    BringWindowToTop();
    if (auto* child = dynamic_cast<CMDIChildWnd*>(this)) {
        child->MDIActivate();
        // The window that comes forward takes the keyboard, in its view.
        if (CView* view = child->GetActiveView(); view && view->GetSafeHwnd() && nCmdShow != SW_HIDE &&
                                                  nCmdShow != SW_MINIMIZE)
            view->SetFocus();
    }
}

CDocument* CFrameWnd::GetActiveDocument() { return m_pViewActive ? m_pViewActive->GetDocument() : nullptr; }

namespace {

// Bars in creation order take their edge (moved there when asked); the view
// gets what is left.
CRect LayOutBars(const CFrameWnd* frame, bool move)
{
    // r is the room still free. In a client area of 640 by 480, a top bar 28 high and a status bar
    // 20 high leave (0, 28) to (640, 460) for the view.
    CRect r;
    frame->GetClientRect(&r);
    for (CWnd* child : ChildWindows(frame)) {
        auto* bar = dynamic_cast<CControlBar*>(child);
        // Hidden bars take no room, so showing or hiding one needs a new layout, as ShowControlBar
        // does.
        if (!bar || !(bar->GetStyle() & WS_VISIBLE)) continue;
        DWORD align = bar->GetBarStyle() & CBRS_ALIGN_ANY;
        bool horz = align & (CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM);
        bar->SetLayoutRect(r);
        // Tells the bar that this is only a question, as from GetViewRect, and not a layout to
        // carry out. It is cleared again right after the call.
        bar->m_bLayoutQuery = !move;
        CSize size = bar->CalcFixedLayout(TRUE, horz);
        bar->m_bLayoutQuery = FALSE;
        if (align & CBRS_ALIGN_TOP) {
            // Limited to the room that is left, so bars thicker than the frame cannot turn the
            // rectangle inside out.
            int h = std::min<int>(size.cy, r.Height());
            if (move) bar->MoveWindow(r.left, r.top, r.Width(), h);
            r.top += h;
        } else if (align & CBRS_ALIGN_BOTTOM) {
            int h = std::min<int>(size.cy, r.Height());
            if (move) bar->MoveWindow(r.left, r.bottom - h, r.Width(), h);
            r.bottom -= h;
        } else if (align & CBRS_ALIGN_LEFT) {
            int w = std::min<int>(size.cx, r.Width());
            if (move) bar->MoveWindow(r.left, r.top, w, r.Height());
            r.left += w;
        } else if (align & CBRS_ALIGN_RIGHT) {
            int w = std::min<int>(size.cx, r.Width());
            if (move) bar->MoveWindow(r.right - w, r.top, w, r.Height());
            r.right -= w;
        }
    }
    return r;
}

} // namespace

// Answers with the rectangle the view would get, without moving a window.
void CFrameWnd::GetViewRect(LPRECT lpRect) const { *lpRect = LayOutBars(this, false); }

void CFrameWnd::RecalcLayout(BOOL)
{
    if (!m_hWnd) return;
    CRect r = LayOutBars(this, true);
    // The main view or client window is found by its id. Without one, only the bars are placed.
    if (CWnd* view = GetDlgItem(int(AFX_IDW_PANE_FIRST))) view->MoveWindow(&r);
}

void CFrameWnd::OnSize(UINT nType, int cx, int cy)
{
    CWnd::OnSize(nType, cx, cy);
    RecalcLayout();
}

namespace {

// The frame's dock bars: id, edge and the order EnableDocking makes them in.
constexpr std::pair<UINT, DWORD> kDockBarMap[] = {
    {AFX_IDW_DOCKBAR_TOP, CBRS_ALIGN_TOP},
    {AFX_IDW_DOCKBAR_BOTTOM, CBRS_ALIGN_BOTTOM},
    {AFX_IDW_DOCKBAR_LEFT, CBRS_ALIGN_LEFT},
    {AFX_IDW_DOCKBAR_RIGHT, CBRS_ALIGN_RIGHT},
};

} // namespace

// Makes the missing dock bars for the sides asked for. A repeated call adds new sides, but does
// not remove dock bars that exist already.
void CFrameWnd::EnableDocking(DWORD dwDockStyle)
{
    m_dwDockStyle = dwDockStyle;
    for (const auto& [id, align] : kDockBarMap) {
        // Top and bottom stand first in the table. In a new frame they are therefore laid out over
        // the full width, and the left and right dock bars share the height between them.
        if (!(dwDockStyle & align) || GetControlBar(id)) continue;
        auto* dock = new CDockBar(FALSE);
        dock->m_bAutoDelete = TRUE;
        if (!dock->Create(this, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | align, id)) {
            delete dock;
            AfxThrowResourceException();
        }
    }
    RecalcLayout();
}

// An id of 0 leaves the choice of the dock bar to the other overload. A nonzero id without a dock
// bar changes only the bar's edge, and an id that is not in the table changes nothing but the
// layout.
void CFrameWnd::DockControlBar(CControlBar* pBar, UINT nDockBarID, LPCRECT lpRect)
{
    if (!pBar) return;
    CDockBar* dock = nDockBarID ? dynamic_cast<CDockBar*>(GetControlBar(nDockBarID)) : nullptr;
    if (nDockBarID && !dock) {
        // No dock bar of that id: the bar keeps to that edge of the frame.
        DWORD align = 0;
        for (const auto& [id, edge] : kDockBarMap)
            if (id == nDockBarID) align = edge;
        if (align) pBar->SetBarStyle((pBar->GetBarStyle() & ~CBRS_ALIGN_ANY) | align);
        RecalcLayout();
        return;
    }
    DockControlBar(pBar, dock, lpRect);
}

void CFrameWnd::DockControlBar(CControlBar* pBar, CDockBar* pDockBar, LPCRECT lpRect)
{
    if (!pBar) return;
    if (!pDockBar) {
        // The dock bar of the bar's own edge; else the first one it may use.
        for (const auto& [id, align] : kDockBarMap)
            if ((pBar->GetBarStyle() & CBRS_ALIGN_ANY) == align) {
                // This may still be null when the frame has no dock bar on that edge; the search
                // then goes on over the sides the bar may dock on.
                pDockBar = dynamic_cast<CDockBar*>(GetControlBar(id));
                break;
            }
        if (!pDockBar)
            for (const auto& [id, align] : kDockBarMap)
                if (pBar->GetDockStyle() & align)
                    if ((pDockBar = dynamic_cast<CDockBar*>(GetControlBar(id)))) break;
    }
    // With no dock bar to be found, the bar stays where it is and keeps its present dock site.
    if (!pDockBar) {
        RecalcLayout();
        return;
    }
    pBar->m_pDockSite = this;
    pDockBar->DockControlBar(pBar, lpRect);
    RecalcLayout();
}

// Moves a bar that already floats along with its mini frame, and puts any other one into a new
// mini frame. The point is where the bar itself appears on the screen.
void CFrameWnd::FloatControlBar(CControlBar* pBar, CPoint point, DWORD dwStyle)
{
    if (!pBar || !pBar->GetSafeHwnd()) return;
    pBar->m_pDockSite = this;
    CMiniDockFrameWnd* mini = nullptr;
    if (pBar->IsFloating())
        mini = dynamic_cast<CMiniDockFrameWnd*>(pBar->m_pDockBar ? pBar->m_pDockBar->GetParent() : nullptr);
    if (!mini) {
        mini = new CMiniDockFrameWnd;
        if (!mini->Create(this, dwStyle)) {
            delete mini;
            return;
        }
        mini->m_wndDockBar.DockControlBar(pBar);
    }
    // The bar lands at the point; its frame's border and caption lie around it.
    const CPoint offset = CMiniDockFrameWnd::ClientOffset();
    // SWP_NOSIZE makes the two zeros irrelevant. Without the offset, the caption would lie at the
    // point and the bar would shift down at each floating.
    mini->SetWindowPos(nullptr, point.x - offset.x, point.y - offset.y, 0, 0,
                       SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    // Remembered as the bar's own point, before the offset, so that floating it there again does
    // not make it drift.
    if (pBar->m_pDockContext) pBar->m_pDockContext->m_ptMRUFloatPos = point;
    mini->RecalcLayout();
    RecalcLayout();
}

void CFrameWnd::ShowControlBar(CControlBar* pBar, BOOL bShow, BOOL)
{
    if (!pBar) return;
    pBar->ShowWindow(bShow ? SW_SHOW : SW_HIDE);
    // A floating bar lies in its mini frame, which has to be laid out as well as this one.
    if (pBar->IsFloating())
        if (auto* mini = dynamic_cast<CMiniDockFrameWnd*>(pBar->m_pDockBar->GetParent())) mini->RecalcLayout();
    RecalcLayout();
}

// Looks through the registered bars first, because a floating bar is not a child of this frame and
// GetDlgItem alone would miss it. Returns null when neither search finds a bar.
CControlBar* CFrameWnd::GetControlBar(UINT nID)
{
    for (CControlBar* bar : m_listControlBars)
        if (UINT(bar->GetDlgCtrlID()) == nID) return bar;
    return dynamic_cast<CControlBar*>(GetDlgItem(int(nID)));
}

// Null and bars already registered are ignored. The list does not own the bars; it must lose them
// through RemoveControlBar before they are deleted.
void CFrameWnd::AddControlBar(CControlBar* pBar)
{
    if (pBar && std::find(m_listControlBars.begin(), m_listControlBars.end(), pBar) == m_listControlBars.end())
        m_listControlBars.push_back(pBar);
}

void CFrameWnd::RemoveControlBar(CControlBar* pBar)
{
    m_listControlBars.erase(std::remove(m_listControlBars.begin(), m_listControlBars.end(), pBar),
                            m_listControlBars.end());
}

// Handles the bar commands of the View menu: the command id is also the bar's window id, and the
// handler flips its visibility.
void CFrameWnd::OnBarCheck(UINT nID)
{
    if (CControlBar* bar = GetControlBar(nID)) ShowControlBar(bar, !(bar->GetStyle() & WS_VISIBLE), FALSE);
}

void CFrameWnd::OnUpdateKeyIndicator(CCmdUI* pCmdUI)
{
    const UINT key = pCmdUI->m_nID == 0xE701 ? VK_CAPITAL : pCmdUI->m_nID == 0xE702 ? VK_NUMLOCK : VK_SCROLL;
    // The low bit of GetKeyState is the toggled state; the high bit only says that the key is held
    // down. The pane lights up while the lock is on.
    pCmdUI->Enable((GetKeyState(int(key)) & 1) != 0);
}

void CFrameWnd::OnUpdateControlBarMenu(CCmdUI* pCmdUI)
{
    CControlBar* bar = GetControlBar(pCmdUI->m_nID);
    if (!bar) {
        // Having no such bar is not an answer, so another handler gets its chance.
        pCmdUI->ContinueRouting();
        return;
    }
    pCmdUI->SetCheck((bar->GetStyle() & WS_VISIBLE) != 0);
}

CWnd* CFrameWnd::GetMessageBar() const { return GetDlgItem(int(AFX_IDW_STATUS_BAR)); }

void CFrameWnd::SetMessageText(LPCTSTR lpszText)
{
    if (auto* bar = dynamic_cast<CStatusBar*>(GetMessageBar())) bar->SetPaneText(0, lpszText);
}

void CFrameWnd::SetMessageText(UINT nID)
{
    CString text;
    // The idle text was loaded once in OnCreate, with "Ready" as its fallback, and is not looked
    // up again.
    if (nID == AFX_IDS_IDLEMESSAGE) text = m_strIdle;
    else GetMessageString(nID, text);
    SetMessageText(text);
}

CString CFrameWnd::GetMessageText() const
{
    auto* bar = dynamic_cast<CStatusBar*>(GetMessageBar());
    return bar ? bar->GetPaneText(0) : CString();
}

// With wParam 0 and a nonzero lParam, lParam points to the text, which has to stay valid only
// during the call, since the pane keeps a copy. In other cases wParam is a string id.
LRESULT CFrameWnd::OnSetMessageString(WPARAM wParam, LPARAM lParam)
{
    if (wParam == 0 && lParam) SetMessageText(reinterpret_cast<LPCTSTR>(lParam));
    else SetMessageText(UINT(wParam));
    return 0;
}

LRESULT CFrameWnd::OnIdleUpdateCmdUI(WPARAM wParam, LPARAM)
{
    // Every bar of the frame, docked, floating or neither (a copy: a handler may change the list).
    std::vector<CControlBar*> bars = m_listControlBars;
    // Adds bars that are children of the frame but were not registered, without listing one twice.
    for (CWnd* child : ChildWindows(this))
        if (auto* bar = dynamic_cast<CControlBar*>(child); bar && std::find(bars.begin(), bars.end(), bar) == bars.end())
            bars.push_back(bar);
    // A handler may destroy the frame. This local copy keeps the flag readable afterwards, and the
    // loop stops before touching a member.
    std::shared_ptr<bool> alive = m_alive;
    for (CControlBar* bar : bars) {
        if (std::find(m_listControlBars.begin(), m_listControlBars.end(), bar) == m_listControlBars.end() &&
            !dynamic_cast<CControlBar*>(FromHandle(bar->GetSafeHwnd())))
            continue;
        if (bar->GetSafeHwnd() && bar->IsVisible()) bar->OnUpdateCmdUI(this, BOOL(wParam));
        if (!*alive) break;
    }
    return 0;
}

BOOL CFrameWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    // The active view (and through it its document), the frame, the application.
    if (m_pViewActive && m_pViewActive->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
    if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
    if (CWinApp* app = AfxGetApp(); app && app->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
    return FALSE;
}

// Closing can be refused by the user at either question, and the window then stays. A frame that
// is not the main window asks only through its active document.
void CFrameWnd::OnClose()
{
    CWinApp* app = AfxGetApp();
    if (app && app->m_pMainWnd == this) {
        // The main window: every modified document is offered for saving first.
        if (!app->SaveAllModified()) return;
    } else if (CDocument* doc = GetActiveDocument(); doc && !doc->CanCloseFrame(this)) {
        return;
    }
    DestroyWindow();
}

void CFrameWnd::OnUpdateFrameTitle(BOOL bAddToTitle)
{
    // Frames without FWS_ADDTOTITLE keep the title they were given.
    if (!(GetStyle() & FWS_ADDTOTITLE)) return;
    CDocument* doc = GetActiveDocument();
    CString title = m_strTitle;
    if (bAddToTitle && doc) {
        // An MDI child shows only the document's title. Another frame titled "Editor" shows
        // "notes.txt - Editor", or just "notes.txt" when it has no title itself.
        if (dynamic_cast<CMDIChildWnd*>(this)) title = doc->GetTitle();
        else title = doc->GetTitle() + (m_strTitle.IsEmpty() ? CString() : CString(" - ") + m_strTitle);
    }
    SetWindowText(title);
}

void CFrameWnd::OnDestroy()
{
    // Cleared first, so that commands arriving while the children go are not routed to a view
    // being destroyed.
    m_pViewActive = nullptr;
    // The bars may outlive the frame object (it deletes itself first).
    for (CControlBar* bar : m_listControlBars) {
        if (bar->m_pDockSite == this) bar->m_pDockSite = nullptr;
        if (bar->m_pDockContext && bar->m_pDockContext->m_pDockSite == this) bar->m_pDockContext->m_pDockSite = nullptr;
    }
    m_listControlBars.clear();
    CWnd::OnDestroy();
    if (CWinApp* app = AfxGetApp(); app && app->m_pMainWnd == this) {
        app->m_pMainWnd = nullptr;
        // The loop ends; no window is asked to close again. Without a loop
        // running (a program that never ran one), there is none to end, and
        // asking would end the next one at once (a dialog's).
        if (QThread::currentThread()->loopLevel() > 0) QCoreApplication::exit(0);
    }
}

// ---- the menu bar ---------------------------------------------------------------------------------------

BOOL CFrameWnd::SetMenu(CMenu* pMenu)
{
    auto* native = static_cast<CFrameNative*>(m_pNative);
    if (!native) return FALSE;
    // The frame keeps its own copy, so the caller's menu may go.
    m_pMenu = AfxCopyMenu(pMenu);
    RebuildMenuBar();
    return TRUE;
}

void CFrameWnd::RebuildMenuBar()
{
    auto* native = static_cast<CFrameNative*>(m_pNative);
    if (!native) return;
    if (!m_pMenu) {
        // Deleted and set to null before Layout runs, which reads the pointer and then gives the
        // client area the whole height.
        delete native->menuBar;
        native->menuBar = nullptr;
        native->Layout();
        return;
    }
    if (!native->menuBar) native->menuBar = new QMenuBar(native);
    QMenuBar* bar = native->menuBar;
    bar->clear();
    for (UINT i = 0; i < m_pMenu->GetMenuItemCount(); ++i) {
        CString text;
        m_pMenu->GetMenuString(i, text, MF_BYPOSITION);
        CMenu* sub = m_pMenu->GetSubMenu(int(i));
        // Only entries that open a pop-up appear in the bar; a plain command at the top level is
        // passed over.
        if (!sub) continue;
        QMenu* q = bar->addMenu(QString::fromUtf8(text.GetString()));
        // The handle is captured instead of the CMenu pointer, and is resolved again whenever the
        // pop-up opens.
        HMENU hSub = sub->GetSafeHmenu();
        // Before it opens, the pop-up's states come from the command handlers.
        QObject::connect(q, &QMenu::aboutToShow, [this, q, hSub] {
            CMenu* data = CMenu::FromHandle(hSub);
            // Goes down into nested pop-ups too, because FillQtMenu rebuilds the whole tree at
            // once and only the top-level menus are connected to aboutToShow.
            std::function<void(CMenu*)> update = [&](CMenu* m) {
                SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(m->GetSafeHmenu()), 0);
                for (UINT k = 0; k < m->GetMenuItemCount(); ++k)
                    if (CMenu* c = m->GetSubMenu(int(k))) update(c);
            };
            update(data);
            FillQtMenu(q, data);
        });
        // Flags of 0xFFFF with no menu handle are the Windows signal that a menu has closed.
        QObject::connect(q, &QMenu::aboutToHide, [this] { SendMessage(WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0); });
        // Filled once now as well, so the pop-up has entries before it is first opened.
        FillQtMenu(q, sub);
    }
    native->Layout();
}

// Rebuilds the Qt menu from the menu data, calling itself for nested pop-ups. The QActions are
// made anew each time, so pointers to them must not be kept across an opening.
void CFrameWnd::FillQtMenu(QMenu* menu, CMenu* data)
{
    menu->clear();
    for (UINT k = 0; k < data->GetMenuItemCount(); ++k) {
        UINT state = data->GetMenuState(k, MF_BYPOSITION);
        CString label;
        data->GetMenuString(k, label, MF_BYPOSITION);
        // Pop-ups first: their state's high byte (the item count) may hold the separator bit.
        if (CMenu* child = data->GetSubMenu(int(k))) {
            FillQtMenu(menu->addMenu(QString::fromUtf8(label.GetString())), child);
        } else if (state & MF_SEPARATOR) {
            menu->addSeparator();
        } else {
            UINT id = data->GetMenuItemID(int(k));
            QAction* a = menu->addAction(QString::fromUtf8(label.GetString()));
            a->setData(id);
            a->setEnabled(!(state & (MF_GRAYED | MF_DISABLED)));
            // An entry is checkable only while it is ticked; the tick itself comes from the menu
            // data at the next opening and not from Qt's own toggling.
            a->setCheckable((state & MF_CHECKED) != 0);
            a->setChecked((state & MF_CHECKED) != 0);
            QObject::connect(a, &QAction::hovered, [this, id] {
                SendMessage(WM_MENUSELECT, MAKEWPARAM(WORD(id), WORD(MF_HILITE)), 0);
            });
            // Posted and not sent, so the command runs from the message loop after Qt's signal has
            // returned, when a handler may replace the menu or close the frame.
            QObject::connect(a, &QAction::triggered, [this, id] { PostMessage(WM_COMMAND, id); });
        }
    }
}
