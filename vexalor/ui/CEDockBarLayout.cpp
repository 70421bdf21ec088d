// CEDockBar's layout: five passes over the rows of the bar array (rows and
// gaps, sharing the free length, row splitters, bar splitters, drag limits),
// then every bar window moved in one batch.
#include "vexalor/ui/CEDockBar.h"

#include "framework/ui/CDockContext.h"
#include "framework/ui/CFrameWnd.h"
#include "framework/ui/DeferWindowPos.h"
#include "vexalor/ui/CSizeControlBar.h"

#include <algorithm>

namespace {

// Along and across a row: x and y for a horizontal dock bar, y and x for a vertical one.
struct Axis
{
    bool horz;
    int Start(const CRect& r) const { return horz ? r.left : r.top; }
    int End(const CRect& r) const { return horz ? r.right : r.bottom; }
    int Length(const CRect& r) const { return horz ? r.Width() : r.Height(); }
    int Thickness(const CRect& r) const { return horz ? r.Height() : r.Width(); }
    void MoveAlong(CRect& r, int d) const { r.OffsetRect(horz ? d : 0, horz ? 0 : d); }
    void MoveAcross(CRect& r, int d) const { r.OffsetRect(horz ? 0 : d, horz ? d : 0); }
    int Along(CSize s) const { return horz ? s.cx : s.cy; }
    int Across(CSize s) const { return horz ? s.cy : s.cx; }
};

constexpr int kMinLength = 20;

} // namespace

// Closes gaps from the end of the row backwards until n pixels are recovered, and returns what it
// could not recover. Closing a gap pulls its bar and the bars after it toward the start. With gaps
// of 10, 0 and 5 and n = 12, the last bar gives 5 and the first 7: the first keeps a gap of 3, the
// last has moved 12, and the result is 0.
int CEDockBar::TakeBackGaps(CEDockRow& row, int n)
{
    const Axis a{IsHorz() != 0};
    for (int i = int(row.m_arrItems.size()) - 1; i >= 0 && n > 0; --i) {
        CEDockRowItem& item = row.m_arrItems[std::size_t(i)];
        if (item.m_nGap <= 0) continue;
        const int k = std::min(n, item.m_nGap);
        for (std::size_t j = std::size_t(i); j < row.m_arrItems.size(); ++j) a.MoveAlong(row.m_arrItems[j].m_rect, -k);
        item.m_nGap -= k;
        // LayOutRows adds the gaps when the row closes, at the size they had when their bars were
        // added. Subtracting here keeps that total right, so m_nFree can be below zero in the
        // meantime.
        row.m_nFree -= k;
        n -= k;
    }
    return n;
}

// Builds m_listRows from the bar array. p is where the next bar of the row would start, t the
// row's thickness so far and g the sum of its gaps. A row gets its rectangle and free length when
// a null entry closes it, so the array has to end with one for the last row to be complete.
void CEDockBar::LayOutRows()
{
    const Axis a{IsHorz() != 0};
    const int maxAlong = a.Along(m_sizeMax);
    CPoint p(0, 0);
    int t = 0;
    int g = 0;
    CEDockRow* row = nullptr;
    for (int i = 0; i < m_arrBars.GetSize(); ++i) {
        CControlBar* bar = GetDockedControlBar(i);
        if (bar && bar->IsVisible()) {
            if (!row) {
                m_listRows.push_back(std::make_unique<CEDockRow>());
                row = m_listRows.back().get();
            }
            const DWORD style = bar->GetBarStyle();
            DWORD mode = LM_VERTDOCK;
            if ((style & CBRS_SIZE_DYNAMIC) && (style & CBRS_FLOATING)) mode = LM_HORZ | LM_MRUWIDTH;
            else if (style & CBRS_ORIENT_HORZ) mode = LM_HORZ | LM_HORZDOCK;
            const CSize s = bar->CalcDynamicLayout(-1, mode);
            CRect r(p, s);
            CRect c;
            if (bar == m_pDroppedBar) {
                c = m_rectDropped;
            } else {
                bar->GetWindowRect(&c);
                ScreenToClient(&c);
            }
            CEDockRowItem item;
            item.m_pBar = bar;
            // Dropped before the end of the bars already in the row, so gaps ahead are closed to
            // let it come nearer. If the row reaches 100, the drop is at 70 and the gaps add up to
            // 20, then d is 30 and the bar starts at 80.
            if (bar == m_pDroppedBar && !m_bFloating && a.Start(c) < a.Start(r)) {
                const int d = a.Start(r) - a.Start(c);
                a.MoveAlong(r, -(d - TakeBackGaps(*row, d)));
            }
            if (a.Start(c) > a.Start(r) && !m_bFloating) {
                // The bar stays where the user left it.
                item.m_nGap = a.Start(c) - a.Start(r);
                a.MoveAlong(r, item.m_nGap);
            }
            if (a.End(r) > maxAlong && !m_bFloating) {
                // The bar passes the end of the row and gives up its own gap first, then the gaps
                // before it. With maxAlong 400, a bar from 350 to 450 and a gap of 30, over is 20
                // and earlier gaps must yield that. With a gap of 60 the bar moves back 50 and
                // keeps 10.
                const int over = a.End(r) - maxAlong - item.m_nGap;
                if (over > 0) {
                    const int taken = over - TakeBackGaps(*row, over);
                    a.MoveAlong(r, -(item.m_nGap + taken));
                    item.m_nGap = 0;
                } else {
                    const int k = a.End(r) - maxAlong;
                    a.MoveAlong(r, -k);
                    item.m_nGap -= k;
                }
            }
            if (a.horz) p.x = r.left + s.cx;
            else p.y = r.top + s.cy;
            t = std::max(t, a.Across(s));
            // ShareFreeLength relies on this test for its static_cast, so m_bSizing may be set for
            // no other kind of bar.
            if (dynamic_cast<CSizeControlBar*>(bar)) {
                item.m_bSizing = TRUE;
                item.m_bFixed = FALSE;
                ++row->m_nSizingBars;
            } else {
                item.m_bFixed = TRUE;
            }
            item.m_rect = r;
            row->m_arrItems.push_back(item);
            g += item.m_nGap;
        } else if (!m_arrBars.GetAt(i) && t > 0 && row) {
            // A null entry closes the row. A hidden bar is skipped without closing it, and a
            // second null entry finds no open row. The free length is the gaps plus the rest
            // behind the last bar, and it is negative when the bars are too long together.
            row->m_nFree += g;
            if (a.horz) {
                row->m_nFree += m_sizeMax.cx - p.x;
                p.y += t;
                row->m_rect = CRect(0, p.y - t, m_sizeMax.cx, p.y);
                m_sizeFixed = CSize(std::max<int>(m_sizeFixed.cx, p.x), std::max<int>(m_sizeFixed.cy, p.y));
                p.x = 0;
            } else {
                row->m_nFree += m_sizeMax.cy - p.y;
                p.x += t;
                row->m_rect = CRect(p.x - t, 0, p.x, m_sizeMax.cy);
                m_sizeFixed = CSize(std::max<int>(m_sizeFixed.cx, p.x), std::max<int>(m_sizeFixed.cy, p.y));
                p.y = 0;
            }
            t = 0;
            g = 0;
            row = nullptr;
        }
    }
}

// Has to agree with PlaceSplitters, which needs exactly this much room. A resizable bar has a
// splitter after it when another resizable bar follows, and one before it when a fixed bar stands
// directly before it and a resizable one earlier. Two neighbouring resizable bars need 1, and 2
// with a fixed bar between them.
int CEDockBar::BarSplitterCount(const CEDockRow& row) const
{
    if (row.m_nSizingBars < 2) return 0;
    int n = 0;
    bool sizingBefore = false;
    const auto& items = row.m_arrItems;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (!items[i].m_bSizing) continue;
        if (std::any_of(items.begin() + std::ptrdiff_t(i) + 1, items.end(), [](const CEDockRowItem& it) {
                return it.m_bSizing != FALSE;
            }))
            ++n;
        if (i > 0 && !items[i - 1].m_bSizing && sizingBefore) ++n;
        sizingBefore = true;
    }
    return n;
}

// Shares the free length, less the room for bar splitters, in proportion to the bars' lengths.
// With lengths 30 and 90 and -60 to share, the first round gives -15 and -45. The first bar would
// be 15 long, so it is fixed at 20 and -5 goes back into value. The second round takes that from
// the other bar, leaving 20 and 40.
void CEDockBar::Distribute(CEDockRow& row)
{
    const Axis a{IsHorz() != 0};
    int value = row.m_nFree - BarSplitterCount(row) * m_cxBarSplitter;
    for (CEDockRowItem& item : row.m_arrItems) item.m_nDelta = 0;
    do {
        long long sum = 0;
        for (const CEDockRowItem& item : row.m_arrItems)
            if (item.m_bSizing && !item.m_bFixed) sum += a.Length(item.m_rect);
        // No bar is left that may change, so the rest of value stays unshared.
        if (sum == 0) break;
        int given = 0;
        for (CEDockRowItem& item : row.m_arrItems)
            if (item.m_bSizing && !item.m_bFixed) {
                // The product is formed in long long because it can exceed int. The division drops
                // fractions: 100 over lengths of 100 and 200 gives 33 and 66, and the loop below
                // adds the last pixel to the first bar.
                const int c = int(a.Length(item.m_rect) * (long long)value / sum);
                item.m_nDelta += c;
                given += c;
            }
        value -= given;
        // The rest a pixel at a time, from the first.
        for (CEDockRowItem& item : row.m_arrItems) {
            if (value == 0) break;
            if (!item.m_bSizing || item.m_bFixed) continue;
            const int step = value > 0 ? 1 : -1;
            item.m_nDelta += step;
            value -= step;
        }
        for (CEDockRowItem& item : row.m_arrItems) {
            if (!item.m_bSizing) continue;
            const int length = a.Length(item.m_rect);
            if (length + item.m_nDelta <= kMinLength) {
                // Returns the difference to value for the next round. Another round follows only
                // when a bar was newly fixed, so the loop ends; a bar fixed earlier adds 0 here.
                value += length + item.m_nDelta - kMinLength;
                item.m_nDelta = kMinLength - length;
                item.m_bFixed = TRUE;
            }
        }
    } while (value != 0);
}

// Applies the deltas, stretches resizable bars to the row's thickness and packs the bars from 0.
// The gaps disappear because they were part of the shared length. The room for bar splitters is
// left at the end until PlaceSplitters opens it.
void CEDockBar::ShareFreeLength(CEDockRow& row)
{
    const Axis a{IsHorz() != 0};
    Distribute(row);
    int q = 0;
    for (CEDockRowItem& item : row.m_arrItems) {
        if (item.m_bSizing) {
            auto* bar = static_cast<CSizeControlBar*>(item.m_pBar);
            if (a.horz) {
                item.m_rect.right += item.m_nDelta;
                item.m_rect.bottom = item.m_rect.top + row.m_rect.Height();
                bar->m_sizeThickness.cy = row.m_rect.Height();
                bar->m_sizeLength.cx = item.m_rect.Width();
            } else {
                item.m_rect.bottom += item.m_nDelta;
                item.m_rect.right = item.m_rect.left + row.m_rect.Width();
                bar->m_sizeThickness.cx = row.m_rect.Width();
                bar->m_sizeLength.cy = item.m_rect.Height();
            }
        }
        a.MoveAlong(item.m_rect, q - a.Start(item.m_rect));
        q = a.End(item.m_rect);
    }
}

void CEDockBar::PlaceSplitters()
{
    const Axis a{IsHorz() != 0};
    const DWORD align = m_dwBarStyle & CBRS_ALIGN_ANY;
    int shift = 0;
    for (auto& rowPtr : m_listRows) {
        CEDockRow& row = *rowPtr;
        auto moveAcross = [&](int d) {
            a.MoveAcross(row.m_rect, d);
            for (CEDockRowItem& item : row.m_arrItems) a.MoveAcross(item.m_rect, d);
        };
        row.m_rectSplitter.SetRectEmpty();
        if (row.m_nSizingBars == 0) {
            moveAcross(shift);
            continue;
        }
        // A reference, so the splitter is computed from the row's place after moveAcross.
        const CRect& R = row.m_rect;
        // The splitter lies behind the row. With splitters 4 wide and two rows 100 wide, the rows
        // end up at 0 to 100 and 104 to 204, and shift at 8.
        if (align & CBRS_ALIGN_LEFT) {
            moveAcross(shift);
            row.m_rectSplitter = CRect(R.right, R.top, R.right + m_cxRowSplitter, R.bottom);
            shift += m_cxRowSplitter;
        } else if (align & CBRS_ALIGN_TOP) {
            moveAcross(shift);
            row.m_rectSplitter = CRect(R.left, R.bottom, R.right, R.bottom + m_cxRowSplitter);
            shift += m_cxRowSplitter;
        } else if (align & CBRS_ALIGN_RIGHT) {
            // The splitter lies before the row, so shift has to grow first. The same two rows end
            // up at 4 to 104 and 108 to 208.
            shift += m_cxRowSplitter;
            moveAcross(shift);
            row.m_rectSplitter = CRect(R.left - m_cxRowSplitter, R.top, R.left, R.bottom);
        } else {
            shift += m_cxRowSplitter;
            moveAcross(shift);
            row.m_rectSplitter = CRect(R.left, R.top - m_cxRowSplitter, R.right, R.top);
        }
    }
    if (a.horz) m_sizeFixed.cy += shift;
    else m_sizeFixed.cx += shift;

    // Splitters between the resizable bars of a row.
    for (auto& rowPtr : m_listRows) {
        CEDockRow& row = *rowPtr;
        for (CEDockRowItem& item : row.m_arrItems) {
            item.m_rectSplitBefore.SetRectEmpty();
            item.m_rectSplitAfter.SetRectEmpty();
        }
        if (row.m_nSizingBars < 2) continue;
        int remaining = row.m_nSizingBars - 1;
        int seen = 0;
        bool previousSizing = false;
        auto& items = row.m_arrItems;
        auto moveFrom = [&](std::size_t from) {
            for (std::size_t j = from; j < items.size(); ++j) a.MoveAlong(items[j].m_rect, m_cxBarSplitter);
        };
        for (std::size_t i = 0; i < items.size(); ++i) {
            CEDockRowItem& item = items[i];
            if (!item.m_bSizing) {
                previousSizing = false;
                continue;
            }
            // The splitter takes the place where the bar began, then this bar and those after it
            // move on. This has to precede the splitter behind the bar, which is measured from the
            // moved rectangle.
            if (!previousSizing && seen > 0) {
                const CRect& r = item.m_rect;
                item.m_rectSplitBefore = a.horz ? CRect(r.left, r.top, r.left + m_cxBarSplitter, r.bottom)
                                                : CRect(r.left, r.top, r.right, r.top + m_cxBarSplitter);
                moveFrom(i);
            }
            if (remaining > 0) {
                const CRect& r = item.m_rect;
                item.m_rectSplitAfter = a.horz ? CRect(r.right, r.top, r.right + m_cxBarSplitter, r.bottom)
                                               : CRect(r.left, r.bottom, r.right, r.bottom + m_cxBarSplitter);
                moveFrom(i + 1);
            }
            previousSizing = true;
            --remaining;
            ++seen;
        }
    }
}

// Needs the row rectangles and m_sizeFixed as PlaceSplitters leaves them. The limits are screen
// coordinates.
void CEDockBar::SetTrackLimits()
{
    // The client pane's screen rectangle (the MDI client); the frame's client area without one.
    CRect pane;
    CFrameWnd* frame = dynamic_cast<CFrameWnd*>(GetParent());
    if (CWnd* p = frame ? frame->GetDlgItem(int(AFX_IDW_PANE_FIRST)) : nullptr) {
        p->GetWindowRect(&pane);
    } else if (frame) {
        frame->GetClientRect(&pane);
        frame->ClientToScreen(&pane);
    }
    const DWORD align = m_dwBarStyle & CBRS_ALIGN_ANY;
    for (auto& rowPtr : m_listRows) {
        CEDockRow& row = *rowPtr;
        CRect R = row.m_rect;
        ClientToScreen(&R);
        if (align & CBRS_ALIGN_LEFT) {
            // The lower limit leaves the row one splitter's width, the upper one keeps the room of
            // what lies beyond the row. In a dock bar 208 wide, a row ending at 100 reserves 108
            // before pane.right.
            row.m_nTrackMin = R.left + m_cxRowSplitter;
            row.m_nTrackMax = pane.right - (m_sizeFixed.cx - row.m_rect.right);
        } else if (align & CBRS_ALIGN_TOP) {
            row.m_nTrackMin = R.top + m_cxRowSplitter;
            row.m_nTrackMax = pane.bottom - (m_sizeFixed.cy - row.m_rect.bottom);
        } else if (align & CBRS_ALIGN_RIGHT) {
            row.m_nTrackMin = pane.left + row.m_rect.left;
            row.m_nTrackMax = R.right - m_cxRowSplitter;
        } else {
            row.m_nTrackMin = pane.top + row.m_rect.top;
            row.m_nTrackMax = R.bottom - m_cxRowSplitter;
        }
    }
}

// Moves the bars whose rectangle changed. In a layout query batch stays null, so no window moves
// and no docking place is remembered.
void CEDockBar::MoveBars()
{
    HDWP batch = m_bLayoutQuery ? nullptr : BeginDeferWindowPos(m_arrBars.GetSize());
    for (auto& rowPtr : m_listRows)
        for (CEDockRowItem& item : rowPtr->m_arrItems) {
            CRect now;
            item.m_pBar->GetWindowRect(&now);
            ScreenToClient(&now);
            if (now == item.m_rect) continue;
            if (!m_bLayoutQuery && !m_bFloating && item.m_pBar->m_pDockContext) {
                CRect screen = item.m_rect;
                ClientToScreen(&screen);
                item.m_pBar->m_pDockContext->m_rectMRUDockPos = screen;
                item.m_pBar->m_pDockContext->m_uMRUDockID = UINT(GetDlgCtrlID());
            }
            // DeferWindowPos can return a different handle, or null on failure, after which the
            // batch is given up and must not be ended.
            if (batch)
                batch = DeferWindowPos(batch, item.m_pBar->GetSafeHwnd(), nullptr, item.m_rect.left, item.m_rect.top,
                                       item.m_rect.Width(), item.m_rect.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
        }
    if (batch) EndDeferWindowPos(batch);
}

// The passes depend on their order: lengths are shared once the rows are complete, splitters are
// placed between the final lengths, and the windows move last. The returned size includes the row
// splitters that PlaceSplitters adds.
CSize CEDockBar::CalcFixedLayout(BOOL bStretch, BOOL bHorz)
{
    m_sizeFixed = CControlBar::CalcFixedLayout(bStretch, bHorz);
    if (!m_rectLayout.IsRectEmpty()) {
        m_sizeMax = m_rectLayout.Size();
    } else if (CWnd* parent = GetParent()) {
        CRect client;
        parent->GetClientRect(&client);
        m_sizeMax = client.Size();
    }
    // The splitter last under the pointer belongs to rows about to go.
    m_pTrackRow = nullptr;
    m_nTrackItem = -1;
    m_listRows.clear();
    LayOutRows();
    m_pDroppedBar = nullptr;
    m_rectDropped.SetRectEmpty();
    // Every row with a resizable bar, a row without free length too: its bar
    // splitters need their room from the bars.
    for (auto& row : m_listRows)
        if (row->m_nSizingBars > 0) ShareFreeLength(*row);
    PlaceSplitters();
    SetTrackLimits();
    MoveBars();
    return m_sizeFixed;
}
