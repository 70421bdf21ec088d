/*
 * A floating frame wraps a dock bar in a border, caption and close box that it draws itself. A
 * chrome widget covers the whole window beneath the client area, paints the decoration and turns
 * mouse input into hit codes, which start a bar drag, a resize or a close. The first visible bar
 * decides the title, whether the frame can be resized, and what dragging and double-clicking act
 * on. Size flows outward: the bar settles its layout, the dock bar is measured, and the frame is
 * fitted around it. With no visible bar left, the frame hides but is kept.
 */
#include "framework/ui/CMiniDockFrameWnd.h"

#include "framework/gdi/CGdiObject.h"
#include "framework/ui/CDockContext.h"
#include "framework/ui/WndBridge.h"

#include <QFont>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

IMPLEMENT_DYNAMIC(CMiniDockFrameWnd, CFrameWnd)

namespace {

QColor SysColor(int index)
{
    // The system colour holds red in its lowest byte: 0x00C08040 gives red 64, green 128 and blue
    // 192.
    const DWORD c = GetSysColor(index);
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

// The frame's border and caption: a widget under the client area that paints
// them and takes the mouse over them. A plain widget: its events are its own,
// never the frame's messages.
class MiniFrameChrome : public QWidget
{
public:
    MiniFrameChrome(QWidget* parent, CMiniDockFrameWnd* frame) : QWidget(parent), m_frame(frame)
    {
        // Without tracking, moves arrive only while a button is down, and the cursor would not
        // change over the borders.
        setMouseTracking(true);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        const QRect all = rect();
        p.fillRect(all, SysColor(COLOR_BTNFACE));
        // A raised thick frame.
        p.setPen(SysColor(COLOR_BTNHIGHLIGHT));
        // The light lines stop one pixel short, leaving the corners to the dark edges drawn after
        // them.
        p.drawLine(all.left(), all.top(), all.right() - 1, all.top());
        p.drawLine(all.left(), all.top(), all.left(), all.bottom() - 1);
        p.setPen(SysColor(COLOR_BTNSHADOW));
        p.drawLine(all.left(), all.bottom(), all.right(), all.bottom());
        p.drawLine(all.right(), all.top(), all.right(), all.bottom());
        const CRect caption = m_frame->GetCaptionRect();
        const QRect bar(caption.left, caption.top, caption.Width(), caption.Height());
        p.fillRect(bar, SysColor(COLOR_ACTIVECAPTION));
        QFont font = p.font();
        font.setPixelSize(kCaptionFont);
        font.setBold(true);
        p.setFont(font);
        p.setPen(SysColor(COLOR_CAPTIONTEXT));
        const CRect close = m_frame->GetCloseRect();
        // The title starts 3 pixels inside the bar and ends 2 pixels before the close box, hence
        // the 5 taken off the width.
        p.drawText(QRect(bar.left() + 3, bar.top(), close.left - bar.left() - 5, bar.height()),
                   Qt::AlignLeft | Qt::AlignVCenter, window()->windowTitle());
        // The close box: a button face with a cross, sunken while pressed.
        const QRect box(close.left, close.top, close.Width(), close.Height());
        // The box looks sunken only while the pointer is over it, which shows that releasing
        // elsewhere will cancel.
        const bool sunken = m_closePressed && m_overClose;
        p.fillRect(box, SysColor(COLOR_BTNFACE));
        p.setPen(SysColor(sunken ? COLOR_BTNSHADOW : COLOR_BTNHIGHLIGHT));
        p.drawLine(box.topLeft(), box.topRight());
        p.drawLine(box.topLeft(), box.bottomLeft());
        p.setPen(SysColor(sunken ? COLOR_BTNHIGHLIGHT : COLOR_BTNSHADOW));
        p.drawLine(box.bottomLeft(), box.bottomRight());
        p.drawLine(box.topRight(), box.bottomRight());
        // The cross shifts one pixel right and down with the sunken box, so that it seems to move
        // with the button.
        const QRect cross = box.adjusted(4, 4, -4, -4).translated(sunken ? 1 : 0, sunken ? 1 : 0);
        p.setPen(QPen(SysColor(COLOR_BTNTEXT), 1.5));
        p.drawLine(cross.topLeft(), cross.bottomRight());
        p.drawLine(cross.topRight(), cross.bottomLeft());
    }

    void mousePressEvent(QMouseEvent* e) override
    {
        if (e->button() != Qt::LeftButton) return;
        const QPoint at = e->position().toPoint();
        // Hit codes are worked out in window coordinates, which match this widget's own because it
        // fills the window. Drags use global positions instead, since the window itself may move
        // under the mouse.
        const UINT hit = m_frame->HitTestFrame(CPoint(at.x(), at.y()));
        const QPoint global = e->globalPosition().toPoint();
        if (hit == HTCLOSE) {
            m_closePressed = m_overClose = true;
            update();
        } else if (hit == HTCAPTION) {
            m_frame->OnCaptionPress(CPoint(global.x(), global.y()));
        } else if (hit != HTCLIENT) {
            // A hit code of 0 leaves sizing off, as 0 also means that no edge is held.
            m_sizing = hit;
            m_start = global;
            CRect r;
            m_frame->GetWindowRect(&r);
            m_startRect = r;
        }
    }

    void mouseMoveEvent(QMouseEvent* e) override
    {
        const QPoint at = e->position().toPoint();
        // While the close box is held, moves only change its look; sizing and cursor changes wait
        // for the release.
        if (m_closePressed) {
            const bool over = m_frame->HitTestFrame(CPoint(at.x(), at.y())) == HTCLOSE;
            if (over != m_overClose) {
                m_overClose = over;
                update();
            }
            return;
        }
        if (m_sizing) {
            // The rectangle is worked out from the one at the press plus the whole distance moved,
            // not step by step. With a right edge at 300 and the mouse 15 pixels further, it is
            // 315 even if the bar refused the sizes in between.
            const QPoint d = e->globalPosition().toPoint() - m_start;
            CRect r = m_startRect;
            if (m_sizing == HTLEFT || m_sizing == HTTOPLEFT || m_sizing == HTBOTTOMLEFT) r.left += d.x();
            if (m_sizing == HTRIGHT || m_sizing == HTTOPRIGHT || m_sizing == HTBOTTOMRIGHT) r.right += d.x();
            if (m_sizing == HTTOP || m_sizing == HTTOPLEFT || m_sizing == HTTOPRIGHT) r.top += d.y();
            if (m_sizing == HTBOTTOM || m_sizing == HTBOTTOMLEFT || m_sizing == HTBOTTOMRIGHT) r.bottom += d.y();
            m_frame->ResizeFrame(m_sizing, r);
            return;
        }
        setCursor(CursorOf(m_frame->HitTestFrame(CPoint(at.x(), at.y()))));
    }

    void mouseReleaseEvent(QMouseEvent* e) override
    {
        if (e->button() != Qt::LeftButton) return;
        m_sizing = 0;
        if (!m_closePressed) return;
        // The answer is saved and the pressed state reset before the close message goes out, so
        // its handlers meet a chrome that is already at rest.
        const bool close = m_overClose;
        m_closePressed = m_overClose = false;
        update();
        // Closing hides the frame; the window stays for its bars.
        if (close) m_frame->SendMessage(WM_CLOSE);
    }

    void mouseDoubleClickEvent(QMouseEvent* e) override
    {
        if (e->button() != Qt::LeftButton) return;
        const QPoint at = e->position().toPoint();
        if (m_frame->HitTestFrame(CPoint(at.x(), at.y())) == HTCAPTION) m_frame->OnCaptionDoubleClick();
    }

private:
    static constexpr int kCaptionFont = 11;

    // The caption, the close box and points outside the frame fall through to the plain arrow.
    static Qt::CursorShape CursorOf(UINT hit)
    {
        switch (hit) {
        case HTLEFT:
        case HTRIGHT: return Qt::SizeHorCursor;
        case HTTOP:
        case HTBOTTOM: return Qt::SizeVerCursor;
        case HTTOPLEFT:
        case HTBOTTOMRIGHT: return Qt::SizeFDiagCursor;
        case HTTOPRIGHT:
        case HTBOTTOMLEFT: return Qt::SizeBDiagCursor;
        default: return Qt::ArrowCursor;
        }
    }

    CMiniDockFrameWnd* m_frame;
    bool m_closePressed = false;
    bool m_overClose = false;
    UINT m_sizing = 0;
    QPoint m_start;
    CRect m_startRect;
};

// The mini frame's window: the client area inside the frame that the chrome draws.
class MiniFrameNative : public QlmWidget<QWidget>
{
public:
    MiniFrameNative(QWidget* parent, CMiniDockFrameWnd* frame)
        : QlmWidget<QWidget>(parent), chrome(new MiniFrameChrome(this, frame)), client(new QWidget(this))
    {
        client->setAutoFillBackground(true);
        Layout();
    }
    QWidget* ClientWidget() override { return client; }
    bool OwnsPainting() const override { return false; }
    void Layout()
    {
        const CPoint offset = CMiniDockFrameWnd::ClientOffset();
        chrome->setGeometry(rect());
        // The vertical offset applies at the top and the horizontal one on the other three sides.
        // With an offset of (4, 20), a window of 200 by 100 leaves a client of 192 by 76. Sizes
        // stop at zero for a window smaller than its frame, as when it is created empty.
        client->setGeometry(offset.x, offset.y, std::max(0, width() - 2 * offset.x),
                            std::max(0, height() - offset.y - offset.x));
        // Asked for explicitly, because a new title needs a repaint even when the size stays the
        // same.
        chrome->update();
    }

    QWidget* chrome;
    QWidget* client;

protected:
    void resizeEvent(QResizeEvent* e) override
    {
        QlmWidget<QWidget>::resizeEvent(e);
        Layout();
    }
};

} // namespace

CMiniDockFrameWnd::CMiniDockFrameWnd() = default;

CMiniDockFrameWnd::~CMiniDockFrameWnd() = default;

CWndNative* CMiniDockFrameWnd::CreateNative(QWidget* pParent) { return new MiniFrameNative(pParent, this); }

BOOL CMiniDockFrameWnd::Create(CFrameWnd* pDockSite, DWORD dwBarStyle)
{
    m_pDockSite = pDockSite;
    // Created with an empty rectangle; RecalcLayout gives the frame its size once a bar is in it.
    if (!CFrameWnd::Create(nullptr, nullptr, WS_POPUP | WS_SYSMENU, CRect(0, 0, 0, 0), nullptr))
        return FALSE;
    // A tool window that stays with the frame it belongs to; it draws its own caption.
    if (pDockSite && pDockSite->GetWidget()) {
        QWidget* w = GetWidget();
        // Changing the parent and window flags hides a Qt widget, so the frame stays out of sight
        // until RecalcLayout shows it.
        w->setParent(pDockSite->GetWidget(), Qt::Tool | Qt::FramelessWindowHint);
    }
    SetOwner(pDockSite);
    // Only the alignment bits of the bar's style pass to the dock bar; they settle the orientation
    // RecalcLayout lays out with.
    if (!m_wndDockBar.Create(this, WS_CHILD | WS_VISIBLE | (dwBarStyle & CBRS_ALIGN_ANY), AFX_IDW_DOCKBAR_FLOAT))
        return FALSE;
    return TRUE;
}

int CMiniDockFrameWnd::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CFrameWnd::OnCreate(lpCreateStruct) == -1) return -1;
    return 0;
}

// Window coordinates, with the origin at the frame's corner. In a frame narrower than its two
// borders, the right edge stops at the left one, so the width is zero and not negative.
CRect CMiniDockFrameWnd::GetCaptionRect() const
{
    CRect r;
    GetWindowRect(&r);
    return CRect(kBorder, kBorder, std::max<int>(kBorder, r.Width() - kBorder), kBorder + kCaption);
}

CRect CMiniDockFrameWnd::GetCloseRect() const
{
    const CRect caption = GetCaptionRect();
    // A square two pixels lower than the caption, which leaves one pixel free above, below and to
    // its right.
    const int side = kCaption - 2;
    return CRect(caption.right - side - 1, caption.top + 1, caption.right - 1, caption.top + 1 + side);
}

// Takes a point in window coordinates and returns 0 outside the frame. Painting and hit testing
// share the same caption and close rectangles, so a change to either moves both.
UINT CMiniDockFrameWnd::HitTestFrame(CPoint point) const
{
    CRect window;
    GetWindowRect(&window);
    const int w = window.Width(), h = window.Height();
    if (point.x < 0 || point.y < 0 || point.x >= w || point.y >= h) return 0;
    // Tested before the caption, which contains the close box and would otherwise claim its
    // clicks.
    if (GetCloseRect().PtInRect(point)) return HTCLOSE;
    // The border, with corners as long as the caption is high.
    const bool left = point.x < kBorder, right = point.x >= w - kBorder;
    const bool top = point.y < kBorder, bottom = point.y >= h - kBorder;
    if (left || right || top || bottom) {
        // A frame that cannot be resized treats its border as caption, so pressing there drags the
        // bar.
        if (!CanResize()) return HTCAPTION;
        // Corners reach along both edges. With a border of 4 and a caption of 16, a point at (2,
        // 15) is on the left edge and within 20 of the top, so it counts as the top left corner;
        // at (2, 50) in a tall frame it is the plain left edge.
        const int corner = kBorder + kCaption;
        const bool nearTop = point.y < corner, nearBottom = point.y >= h - corner;
        const bool nearLeft = point.x < corner, nearRight = point.x >= w - corner;
        if ((left && nearTop) || (top && nearLeft)) return HTTOPLEFT;
        if ((right && nearTop) || (top && nearRight)) return HTTOPRIGHT;
        if ((left && nearBottom) || (bottom && nearLeft)) return HTBOTTOMLEFT;
        if ((right && nearBottom) || (bottom && nearRight)) return HTBOTTOMRIGHT;
        if (left) return HTLEFT;
        if (right) return HTRIGHT;
        return top ? HTTOP : HTBOTTOM;
    }
    if (GetCaptionRect().PtInRect(point)) return HTCAPTION;
    return HTCLIENT;
}

CControlBar* CMiniDockFrameWnd::FirstVisibleBar() const
{
    // Entries may yield no bar, so each is checked before use. Null means that nothing is visible,
    // and callers must expect it.
    for (int i = 0; i < m_wndDockBar.m_arrBars.GetSize(); ++i)
        if (CControlBar* bar = m_wndDockBar.GetDockedControlBar(i); bar && bar->IsVisible()) return bar;
    return nullptr;
}

BOOL CMiniDockFrameWnd::CanResize() const
{
    CControlBar* bar = FirstVisibleBar();
    return bar && (bar->GetBarStyle() & CBRS_SIZE_DYNAMIC);
}

void CMiniDockFrameWnd::OnCaptionPress(CPoint point)
{
    // The bar is dragged as when it is taken by its own free area.
    CControlBar* bar = FirstVisibleBar();
    // Without a visible bar that has a dock context, the press does nothing.
    if (bar && bar->m_pDockContext) bar->m_pDockContext->StartDrag(point);
}

void CMiniDockFrameWnd::OnCaptionDoubleClick()
{
    CControlBar* bar = FirstVisibleBar();
    if (bar && bar->m_pDockContext) bar->m_pDockContext->ToggleDocking();
}

// Resizes the bar, not the window: the wanted rectangle becomes a client size, the bar picks a
// layout for it, and the frame is then fitted to the result. The final size can therefore differ
// from the one asked for.
void CMiniDockFrameWnd::ResizeFrame(UINT nHitTest, const CRect& rectWanted)
{
    CControlBar* bar = FirstVisibleBar();
    if (!bar || !CanResize()) return;
    const CPoint offset = ClientOffset();
    constexpr int kSmallest = 24;
    // The frame's own share comes off first, then the minimum applies. With a horizontal offset of
    // 4, a wanted width of 25 leaves 17 and is raised to 24.
    const int width = std::max<int>(kSmallest, rectWanted.Width() - 2 * offset.x);
    const int height = std::max<int>(kSmallest, rectWanted.Height() - offset.y - offset.x);
    // A bar of dynamic size keeps a committed width and a height at once.
    bar->CalcDynamicLayout(width, LM_HORZ | LM_COMMIT);
    bar->CalcDynamicLayout(height, LM_HORZ | LM_LENGTHY);
    // Taken before RecalcLayout changes the size, as the edges to hold still are read from it.
    CRect before;
    GetWindowRect(&before);
    RecalcLayout();
    // The edge held still stays where it was.
    CRect after;
    GetWindowRect(&after);
    CPoint at = before.TopLeft();
    // Dragging a left edge keeps the right one fixed. If the frame spanned 100 to 300 and came out
    // 180 wide, its new left is 120. For right and bottom edges the top left corner already stays
    // put.
    if (nHitTest == HTLEFT || nHitTest == HTTOPLEFT || nHitTest == HTBOTTOMLEFT) at.x = before.right - after.Width();
    if (nHitTest == HTTOP || nHitTest == HTTOPLEFT || nHitTest == HTTOPRIGHT) at.y = before.bottom - after.Height();
    if (at != before.TopLeft()) {
        SetWindowPos(nullptr, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        // The position remembered for the next float is that of the client area, so the frame's
        // offset is added.
        if (bar->m_pDockContext) bar->m_pDockContext->m_ptMRUFloatPos = at + offset;
    }
}

void CMiniDockFrameWnd::RecalcLayout(BOOL)
{
    // Layout can be asked for while the frame is still being created, before the dock bar has a
    // window.
    if (!GetSafeHwnd() || !m_wndDockBar.GetSafeHwnd()) return;
    // The first visible bar gives the frame its title.
    CString title;
    if (CControlBar* bar = FirstVisibleBar()) bar->GetWindowText(title);
    SetWindowText(title);
    // This is where the frame vanishes after its last bar is hidden or docked elsewhere; nothing
    // is measured then.
    if (m_wndDockBar.GetDockedVisibleCount() == 0) {
        ShowWindow(SW_HIDE);
        return;
    }
    const BOOL horz = (m_wndDockBar.GetBarStyle() & CBRS_ORIENT_HORZ) != 0;
    CSize size = m_wndDockBar.CalcFixedLayout(FALSE, horz);
    m_wndDockBar.MoveWindow(0, 0, size.cx, size.cy);
    const CPoint offset = ClientOffset();
    // The reverse of the client layout: with an offset of (4, 20), a dock bar of 192 by 76 needs a
    // frame of 200 by 100.
    SetWindowPos(nullptr, 0, 0, size.cx + 2 * offset.x, size.cy + offset.y + offset.x,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // Called even if the size did not change, so that the caption is repainted with the new title.
    if (auto* native = dynamic_cast<MiniFrameNative*>(GetNative())) native->Layout();
    // Shown without activation, so the window being worked in keeps the focus.
    ShowWindow(SW_SHOWNA);
}

void CMiniDockFrameWnd::OnClose()
{
    // Closing hides the bars; the frame stays for them.
    std::vector<CControlBar*> bars;
    for (int i = 0; i < m_wndDockBar.m_arrBars.GetSize(); ++i)
        if (CControlBar* bar = m_wndDockBar.GetDockedControlBar(i)) bars.push_back(bar);
    for (CControlBar* bar : bars)
        if (m_pDockSite) m_pDockSite->ShowControlBar(bar, FALSE, FALSE);
        else bar->ShowWindow(SW_HIDE);
    // With its bars hidden, this finds none visible and hides the frame as well.
    RecalcLayout();
}
