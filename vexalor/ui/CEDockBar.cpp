/*
 * Places dropped bars in the dock bar's array and runs the splitter drags. DockControlBar gets an
 * index from Insert, removes the bar's old entry and asks the frame for a new layout. A splitter
 * drag starts with HitSplitter, which records the splitter, and goes through StartTracking and
 * MoveTracker to EndTracking, which changes the bars' remembered sizes, or to CancelTracking,
 * which leaves them. m_pTrackWnd is set while a drag runs and decides whether mouse and key
 * messages belong to it.
 */
#include "vexalor/ui/CEDockBar.h"

#include "framework/ui/Caret.h"

#include "framework/gdi/CBrush.h"
#include "framework/gdi/CDC.h"
#include "framework/ui/CFrameWnd.h"
#include "framework/ui/CMiniDockFrameWnd.h"
#include "framework/ui/CWinApp.h"
#include "vexalor/resources/resource.h"
#include "vexalor/ui/CSizeControlBar.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CEDockBar, CDockBar)

CEDockBar::CEDockBar() : CDockBar(FALSE) {}

CEDockBar::~CEDockBar() = default;

// ---- docking ------------------------------------------------------------------------------------------

namespace {

// Whether a new entry at n lies next to the bar's old entry (so the bar only moves within its row).
bool NextToOldEntry(const CPtrArray& bars, int n, const CControlBar* pBar)
{
    const int size = bars.GetSize();
    // Indexes outside the array read as null, the same as a row end.
    auto at = [&](int i) { return i >= 0 && i < size ? bars.GetAt(i) : nullptr; };
    if (n + 1 < size && at(n + 1) == pBar) return true;
    if (n - 1 >= 0 && at(n - 1) == pBar) return true;
    // The new entry is a row of its own and the old one opens the next row: null, new, null, old.
    if (n + 2 < size && at(n + 2) == pBar && !at(n + 1) && (n == 0 || !at(n - 1))) return true;
    // The mirror case: the old entry closes the row before, and the new one stands alone after it:
    // old, null, new, null.
    if (n - 2 >= 0 && at(n - 2) == pBar && !at(n - 1) && (n + 1 == size || !at(n + 1))) return true;
    return false;
}

} // namespace

void CEDockBar::DockControlBar(CControlBar* pBar, LPCRECT lpRect)
{
    if (!pBar || !pBar->GetSafeHwnd()) return;
    CRect barRect;
    pBar->GetWindowRect(&barRect);
    // The bar is already here and no other place is asked for.
    if (pBar->m_pDockBar == this && (!lpRect || barRect == CRect(*lpRect))) return;

    // Set before the title test below, so a frame that can hold several bars does not take the
    // name of one of them.
    if (m_bFloating && (pBar->GetDockStyle() & CBRS_FLOAT_MULTI)) m_dwBarStyle |= CBRS_FLOAT_MULTI;
    m_dwBarStyle = (m_dwBarStyle & ~(CBRS_SIZE_FIXED | CBRS_SIZE_DYNAMIC)) |
                   (pBar->GetBarStyle() & (CBRS_SIZE_FIXED | CBRS_SIZE_DYNAMIC));
    if (!(m_dwBarStyle & CBRS_FLOAT_MULTI)) {
        CString title;
        pBar->GetWindowText(title);
        SetWindowText(title.Left(259));
    }
    // The bar takes its alignment from this dock bar; the floating flag is cleared here and put
    // back only when the dock bar floats.
    DWORD style = (pBar->GetBarStyle() & ~(CBRS_ALIGN_ANY | CBRS_FLOATING)) | (m_dwBarStyle & CBRS_ALIGN_ANY) |
                  CBRS_BORDER_ANY;
    if (m_bFloating) style |= CBRS_FLOATING;
    pBar->SetBarStyle(style);

    m_pDroppedBar = pBar;
    int n = -1;
    if (lpRect) {
        CRect rect(*lpRect);
        ScreenToClient(&rect);
        m_rectDropped = rect;
        const CPoint mid(rect.left + rect.Width() / 2, rect.top + rect.Height() / 2);
        // The new entry goes in before the old one is taken out, so the array can hold the bar
        // twice for a moment. The index n tells RemoveControlBar which entry to keep.
        n = Insert(pBar, rect, mid);
        if (pBar->m_pDockBar == this && NextToOldEntry(m_arrBars, n, pBar)) {
            RemoveControlBar(pBar, n, 0);
            RemovePlaceHolder(pBar);
            return;
        }
    } else {
        m_rectDropped.SetRectEmpty();
        // A new last row is the bar and its closing null, so the bar's index is the size less 2:
        // an array of one null grows to three entries and n is 1.
        m_arrBars.Add(pBar);
        m_arrBars.Add(nullptr);
        n = m_arrBars.GetSize() - 2;
    }
    if (pBar->GetParent() != this) {
        // Shrink the window to nothing before it changes parent, so it does not show here at its
        // old size before a layout places it.
        pBar->SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        pBar->SetParent(this);
    }
    // A bar moved within this dock bar keeps entry n. In another dock bar -1 spares no entry, and
    // a place holder is asked for only when the bar goes from a docked place to a floating one.
    if (pBar->m_pDockBar == this) RemoveControlBar(pBar, n, 0);
    else if (CDockBar* old = pBar->m_pDockBar) old->RemoveControlBar(pBar, -1, m_bFloating && !old->m_bFloating);
    // Set only now, because the removal above needs the old owner.
    pBar->m_pDockBar = this;
    RemovePlaceHolder(pBar);
    if (CFrameWnd* site = pBar->GetDockingFrame()) site->RecalcLayout();
}

// Finds the row from the centre's position across the rows, then the place in it from the position
// along the row. It works from the row rectangles of the last layout and from where the bars'
// windows are now.
int CEDockBar::Insert(CControlBar* pBar, CRect, CPoint ptMid)
{
    const bool horz = IsHorz() != 0;
    auto across = [&](CPoint p) { return horz ? p.y : p.x; };
    auto along = [&](CPoint p) { return horz ? p.x : p.y; };
    CEDockRow* previous = nullptr;
    CControlBar* after = nullptr;
    bool inRow = false;
    for (auto& rowPtr : m_listRows) {
        const CRect& R = rowPtr->m_rect;
        // For a row from y = 0 to 30 the limits are 10 and 20. A centre at 10 or less goes before
        // the row, one between them joins it, and one at 20 or more goes on to the next row, or
        // into a new row after this one.
        const CPoint t1(R.left + R.Width() / 3, R.top + R.Height() / 3);
        const CPoint t2(R.left + 2 * R.Width() / 3, R.top + 2 * R.Height() / 3);
        if (across(ptMid) <= across(t1)) break;
        previous = rowPtr.get();
        if (across(ptMid) >= across(t2)) continue;
        inRow = true;
        for (const CEDockRowItem& item : rowPtr->m_arrItems) {
            CRect w;
            item.m_pBar->GetWindowRect(&w);
            ScreenToClient(&w);
            const CPoint centre(w.left + w.Width() / 2, w.top + w.Height() / 2);
            // Stop at the first bar whose centre lies beyond the point; after is then the last bar
            // passed, or null for the front of the row.
            if (along(ptMid) < along(centre)) break;
            after = item.m_pBar;
        }
        break;
    }
    int k = 0;
    if (!previous) {
        // A new first row.
        m_arrBars.InsertAt(1, static_cast<void*>(nullptr));
        m_arrBars.InsertAt(1, pBar);
        k = 0;
    } else if (after) {
        k = FindBar(after);
        m_arrBars.InsertAt(k + 1, pBar);
    } else {
        // This counts on each laid-out row holding at least one bar.
        const int first = FindBar(previous->m_arrItems.front().m_pBar);
        if (inRow) {
            // First in the row: after the row end before it.
            k = first;
            while (k > 0 && m_arrBars.GetAt(k)) --k;
            m_arrBars.InsertAt(k + 1, pBar);
        } else {
            // A new row after that row.
            k = first;
            while (k < m_arrBars.GetSize() && m_arrBars.GetAt(k)) ++k;
            // Here k is the null that ends the row. From null, A, null it is 2, and the two
            // inserts at 3 give null, A, null, bar, null.
            m_arrBars.InsertAt(k + 1, static_cast<void*>(nullptr));
            m_arrBars.InsertAt(k + 1, pBar);
        }
    }
    // In each branch k is the entry just before the new one.
    return k + 1;
}

// ---- splitters ----------------------------------------------------------------------------------------

LRESULT CEDockBar::OnNcHitTest(CPoint point)
{
    if (m_bFloating) return CDockBar::OnNcHitTest(point);
    CPoint client = point;
    ScreenToClient(&client);
    // Answering HTSIZE makes the system send the press as a non-client one, which reaches
    // OnNcLButtonDown.
    return HitSplitter(client) ? LRESULT(HTSIZE) : CDockBar::OnNcHitTest(point);
}

BOOL CEDockBar::HitSplitter(CPoint point)
{
    if (m_bFloating) return FALSE;
    // Laid out 3 pixels wide, taken as wide as the platform's handle, and
    // over the border (with its 1-pixel frame) of the bars beside it, which
    // shows as part of the edge.
    int reach = 0;
    auto widened = [&reach](CRect r, bool alongX, int width) {
        // The larger of the missing handle width and the border reach is added on both sides. With
        // a handle of 8, a splitter of 3 and a reach of 3, extra is 5 and the target 13 pixels
        // wide; with a handle of 4, extra is 3 and the target 9.
        const int extra = std::max(AfxGetSplitterHandleWidth() - width, reach);
        if (alongX)
            r.InflateRect(extra, 0);
        else
            r.InflateRect(0, extra);
        return r;
    };
    const bool horz = IsHorz() != 0;
    auto borderOf = [](const CControlBar* bar) {
        return bar ? 1 + std::max({bar->m_cxLeftBorder, bar->m_cxRightBorder, bar->m_cyTopBorder,
                                   bar->m_cyBottomBorder})
                   : 0;
    };
    for (auto& rowPtr : m_listRows) {
        CEDockRow& row = *rowPtr;
        // The lambda reads reach by reference, so it has to be worked out for each row before the
        // tests that use it.
        reach = 0;
        for (const CEDockRowItem& item : row.m_arrItems) reach = std::max(reach, borderOf(item.m_pBar));
        // The row splitter is tried before the bar splitters and wins where the widened areas
        // overlap. The empty test comes first because widening could turn a missing splitter into
        // a target.
        if (!row.m_rectSplitter.IsRectEmpty() && widened(row.m_rectSplitter, !horz, m_cxRowSplitter).PtInRect(point)) {
            m_bTrackRowSplitter = TRUE;
            m_pTrackRow = &row;
            return TRUE;
        }
        for (std::size_t i = 0; i < row.m_arrItems.size(); ++i) {
            const CEDockRowItem& item = row.m_arrItems[i];
            // Where both splitters of a bar match, the one before it is taken. m_bTrackBefore
            // later decides the sign of the size change.
            const bool before = !item.m_rectSplitBefore.IsRectEmpty() &&
                                widened(item.m_rectSplitBefore, horz, m_cxBarSplitter).PtInRect(point);
            if (before || (!item.m_rectSplitAfter.IsRectEmpty() &&
                           widened(item.m_rectSplitAfter, horz, m_cxBarSplitter).PtInRect(point))) {
                m_bTrackRowSplitter = FALSE;
                m_bTrackBefore = before;
                m_pTrackRow = &row;
                m_nTrackItem = int(i);
                return TRUE;
            }
        }
    }
    return FALSE;
}

BOOL CEDockBar::StartSplitterDrag(CPoint screenPoint)
{
    CPoint client = screenPoint;
    ScreenToClient(&client);
    // HitSplitter has to run first, since it fills the fields that StartTracking reads.
    return HitSplitter(client) && StartTracking(screenPoint);
}

BOOL CEDockBar::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message)
{
    if (nHitTest != HTSIZE || m_bFloating) return CDockBar::OnSetCursor(pWnd, nHitTest, message);
    // Lines across the way the splitter moves.
    const bool upDown = m_bTrackRowSplitter == (IsHorz() != 0);
    // In a horizontal dock bar a row splitter gets the up-down cursor and a bar splitter the
    // left-right one; in a vertical one it is the reverse. The kind comes from the last hit test.
    CWinApp* app = AfxGetApp();
    if (HCURSOR cursor = app ? app->LoadCursor(UINT(upDown ? IDC_SPLIT_NS : IDC_SPLIT_WE)) : nullptr)
        ::SetCursor(cursor);
    return FALSE;
}

void CEDockBar::OnNcLButtonDown(UINT nHitTest, CPoint point)
{
    if (nHitTest != HTSIZE || m_bFloating) {
        CDockBar::OnNcLButtonDown(nHitTest, point);
        return;
    }
    // A layout since the last hit test forgot the splitter: look again.
    if (!m_pTrackRow && OnNcHitTest(point) != HTSIZE) return;
    StartTracking(point);
}

BOOL CEDockBar::StartTracking(CPoint pt)
{
    // Do not start while a window already holds the mouse.
    if (GetCapture()) return FALSE;
    if (!m_pTrackRow) return FALSE;
    // The limits as the client area lies now (the last layout may have read it before it moved).
    SetTrackLimits();
    CFrameWnd* frame = dynamic_cast<CFrameWnd*>(GetParent());
    m_rectTrackerLast.SetRectEmpty();
    // A row splitter can travel out over the frame, so its outline is drawn in the frame's window;
    // a bar splitter stays inside this one.
    m_pTrackWnd = m_bTrackRowSplitter && frame ? static_cast<CWnd*>(frame) : this;
    // Painting is held back so it does not disturb the outline. The lock can fail, and the DC asks
    // to draw through it only when it was obtained.
    const BOOL locked = m_pTrackWnd->LockWindowUpdate();
    m_pTrackDC = m_pTrackWnd->GetDCEx(nullptr, DCX_WINDOW | DCX_CACHE | (locked ? DCX_LOCKWINDOWUPDATE : 0));
    m_arrTrackBars.clear();
    if (m_bTrackRowSplitter) {
        CRect dock, site;
        GetWindowRect(&dock);
        m_pTrackWnd->GetWindowRect(&site);
        m_rectTracker = m_pTrackRow->m_rectSplitter;
        // Move the rectangle from this window's coordinates to the frame's: a dock bar 8 pixels
        // right of the frame's edge adds 8 to x.
        m_rectTracker.OffsetRect(dock.left - site.left, dock.top - site.top);
        for (const CEDockRowItem& item : m_pTrackRow->m_arrItems)
            if (item.m_bSizing) m_arrTrackBars.push_back(item.m_pBar);
        m_nTrackLow = m_pTrackRow->m_nTrackMin;
        // Keeps the upper limit from falling below the lower one, which std::clamp requires.
        m_nTrackHigh = std::max(m_nTrackLow, int(m_pTrackRow->m_nTrackMax));
    } else {
        const CEDockRowItem& item = m_pTrackRow->m_arrItems[std::size_t(m_nTrackItem)];
        m_rectTracker = m_bTrackBefore ? item.m_rectSplitBefore : item.m_rectSplitAfter;
        m_arrTrackBars.push_back(item.m_pBar);
    }
    // A layout during the drag replaces the rows, so what the drag needs has been copied and the
    // pointer is dropped.
    m_pTrackRow = nullptr;
    m_nTrackItem = -1;
    m_ptTrackStart = m_ptTrackLast = pt;
    SetCapture();
    // Escape reaches the dock bar while it drags.
    CWnd* focus = GetFocus();
    m_hWndFocusBeforeDrag = focus ? focus->GetSafeHwnd() : nullptr;
    SetFocus();
    DrawTracker(FALSE);
    return TRUE;
}

void CEDockBar::MoveTracker(CPoint pt)
{
    const bool horz = IsHorz() != 0;
    // The coordinate the splitter moves in: y for a row splitter of a
    // horizontal dock bar and for a bar splitter of a vertical one.
    const bool moveY = (m_bTrackRowSplitter != FALSE) == horz;
    // Only row splitters are limited here. The limits are in screen coordinates, like the point.
    if (m_bTrackRowSplitter) (moveY ? pt.y : pt.x) = std::clamp<int>(moveY ? pt.y : pt.x, m_nTrackLow, m_nTrackHigh);
    const CPoint offset = moveY ? CPoint(0, pt.y - m_ptTrackLast.y) : CPoint(pt.x - m_ptTrackLast.x, 0);
    m_rectTracker.OffsetRect(offset);
    // The limited point is stored, so the next step starts where the outline stands: with a limit
    // of 300 and the mouse at 340, moving back to 290 shifts it by 10, not 50.
    m_ptTrackLast = pt;
    DrawTracker(FALSE);
}

void CEDockBar::DrawTracker(BOOL bRemove)
{
    if (!m_pTrackDC) return;
    CBrush white(RGB(255, 255, 255));
    // With bRemove the new outline has no thickness, so the call only takes the last one away.
    m_pTrackDC->DrawDragRect(&m_rectTracker, CSize(2, 2), &m_rectTrackerLast, bRemove ? CSize(0, 0) : CSize(2, 2),
                             &white, &white);
    m_rectTrackerLast = m_rectTracker;
}

void CEDockBar::EndTracking()
{
    const CPoint d(m_ptTrackLast.x - m_ptTrackStart.x, m_ptTrackLast.y - m_ptTrackStart.y);
    for (CControlBar* held : m_arrTrackBars) {
        // Only bars still docked here (the pointer is compared, not followed, until then).
        if (FindBar(held) < 0 || held->m_pDockBar != this) continue;
        auto* bar = dynamic_cast<CSizeControlBar*>(held);
        if (!bar) continue;
        if (m_bTrackRowSplitter) {
            const DWORD align = bar->GetBarStyle() & CBRS_ALIGN_ANY;
            // A bar at the left or top grows as the splitter moves right or down, one at the right
            // or bottom as it moves the other way: 30 pixels to the left gives d.x = -30 and makes
            // a right-hand bar 30 wider.
            if (align & CBRS_ALIGN_LEFT) bar->m_sizeThickness.cx += d.x;
            else if (align & CBRS_ALIGN_TOP) bar->m_sizeThickness.cy += d.y;
            else if (align & CBRS_ALIGN_RIGHT) bar->m_sizeThickness.cx -= d.x;
            else if (align & CBRS_ALIGN_BOTTOM) bar->m_sizeThickness.cy -= d.y;
        } else {
            // A splitter before the bar lengthens it by moving toward the row's start: d.x = -15
            // adds 15.
            const int sign = m_bTrackBefore ? -1 : 1;
            if (IsHorz()) bar->m_sizeLength.cx += sign * d.x;
            else bar->m_sizeLength.cy += sign * d.y;
        }
    }
    m_arrTrackBars.clear();
    // Read this before CancelTracking clears m_pTrackWnd.
    CWnd* site = m_pTrackWnd == this ? GetParent() : m_pTrackWnd;
    CancelTracking();
    // The layout comes last, when the window is unlocked and can paint the new sizes.
    if (auto* frame = dynamic_cast<CFrameWnd*>(site)) frame->RecalcLayout();
}

void CEDockBar::CancelTracking()
{
    if (!m_pTrackWnd) return;
    DrawTracker(TRUE);
    CWnd* wnd = m_pTrackWnd;
    // Clear this before ReleaseCapture, which sends the capture change that leads back here
    // through OnCaptureChanged; the nested call then returns at the top.
    m_pTrackWnd = nullptr;
    m_arrTrackBars.clear();
    if (GetCapture() == this) ReleaseCapture();
    if (m_pTrackDC) wnd->ReleaseDC(m_pTrackDC);
    m_pTrackDC = nullptr;
    wnd->UnlockWindowUpdate();
    if (CWnd* w = CWnd::FromHandle(m_hWndFocusBeforeDrag)) w->SetFocus();
    m_hWndFocusBeforeDrag = nullptr;
}

void CEDockBar::OnMouseMove(UINT nFlags, CPoint point)
{
    if (!m_pTrackWnd) {
        CDockBar::OnMouseMove(nFlags, point);
        return;
    }
    // The drag's start, last point and limits are all in screen coordinates.
    ClientToScreen(&point);
    MoveTracker(point);
}

void CEDockBar::OnLButtonUp(UINT nFlags, CPoint point)
{
    if (!m_pTrackWnd) {
        CDockBar::OnLButtonUp(nFlags, point);
        return;
    }
    // The release point itself is not used; the sizes follow the last move.
    EndTracking();
}

void CEDockBar::OnRButtonDown(UINT nFlags, CPoint point)
{
    if (!m_pTrackWnd) {
        CDockBar::OnRButtonDown(nFlags, point);
        return;
    }
    CancelTracking();
}

void CEDockBar::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    if (!m_pTrackWnd) {
        CDockBar::OnKeyDown(nChar, nRepCnt, nFlags);
        return;
    }
    // Other keys are swallowed while dragging.
    if (nChar == VK_ESCAPE) CancelTracking();
}

void CEDockBar::OnCaptureChanged(CWnd* pWnd)
{
    CancelTracking();
    CDockBar::OnCaptureChanged(pWnd);
}

void CEDockBar::OnCancelMode()
{
    CancelTracking();
    CDockBar::OnCancelMode();
}
