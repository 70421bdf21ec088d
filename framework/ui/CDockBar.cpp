#include "framework/ui/CDockBar.h"

#include "framework/gdi/CGdiObject.h"

#include "framework/ui/CDockContext.h"
#include "framework/ui/CFrameWnd.h"
#include "framework/ui/CMiniDockFrameWnd.h"

IMPLEMENT_DYNAMIC(CDockBar, CControlBar)

namespace {

// A place holder keeps a bar's control id (never a valid pointer).
bool IsPlaceHolder(void* p) { return p && reinterpret_cast<UINT_PTR>(p) <= 0xFFFF; }
void* PlaceHolderOf(CControlBar* pBar) { return reinterpret_cast<void*>(UINT_PTR(pBar->GetDlgCtrlID() & 0xFFFF)); }

} // namespace

CDockBar::CDockBar(BOOL bFloating) : m_bFloating(bFloating)
{
    m_cxLeftBorder = m_cxRightBorder = m_cyTopBorder = m_cyBottomBorder = 0;
    m_arrBars.Add(nullptr); // the array starts with an empty row end
}

CDockBar::~CDockBar()
{
    for (int i = 0; i < m_arrBars.GetSize(); ++i)
        if (CControlBar* bar = GetDockedControlBar(i); bar && bar->m_pDockBar == this) bar->m_pDockBar = nullptr;
}

void CDockBar::PostNcDestroy()
{
    if (m_bAutoDelete) delete this;
}

BOOL CDockBar::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID)
{
    m_dwBarStyle = dwStyle & CBRS_ALL;
    SetBackgroundColor(GetSysColor(COLOR_BTNFACE));
    DWORD windowStyle = (dwStyle & ~CBRS_ALL) | WS_CHILD;
    return CWnd::Create("AfxDockBar", nullptr, windowStyle, CRect(0, 0, 0, 0), pParentWnd, nID);
}

CControlBar* CDockBar::GetDockedControlBar(int nPos) const
{
    void* p = m_arrBars.GetAt(nPos);
    return IsPlaceHolder(p) ? nullptr : static_cast<CControlBar*>(p);
}

int CDockBar::FindBar(CControlBar* pBar, int nPosExclude) const
{
    for (int i = 0; i < m_arrBars.GetSize(); ++i)
        if (i != nPosExclude && m_arrBars.GetAt(i) == pBar) return i;
    return -1;
}

int CDockBar::GetDockedCount() const
{
    int n = 0;
    for (int i = 0; i < m_arrBars.GetSize(); ++i)
        if (GetDockedControlBar(i)) ++n;
    return n;
}

int CDockBar::GetDockedVisibleCount() const
{
    int n = 0;
    for (int i = 0; i < m_arrBars.GetSize(); ++i)
        if (CControlBar* bar = GetDockedControlBar(i); bar && bar->IsVisible()) ++n;
    return n;
}

void CDockBar::DropEmptyRows()
{
    // No two row ends in a row (except the leading one), and one at the end.
    for (int i = m_arrBars.GetSize() - 1; i >= 1; --i)
        if (!m_arrBars.GetAt(i) && !m_arrBars.GetAt(i - 1)) m_arrBars.RemoveAt(i);
    if (m_arrBars.GetSize() == 0 || m_arrBars.GetAt(0)) m_arrBars.InsertAt(0, static_cast<void*>(nullptr));
    if (m_arrBars.GetAt(m_arrBars.GetSize() - 1)) m_arrBars.Add(nullptr);
}

int CDockBar::Insert(CControlBar* pBar, CRect rect, CPoint ptMid)
{
    const bool horz = (m_dwBarStyle & CBRS_ORIENT_HORZ) != 0;
    int insertAfter = 0;
    int rowStart = 0; // across, where the current row begins
    int thickness = 0;
    bool placed = false;
    for (int pos = 1; pos < m_arrBars.GetSize(); ++pos) {
        CControlBar* cur = GetDockedControlBar(pos);
        void* p = m_arrBars.GetAt(pos);
        if (cur && cur != pBar && cur->IsVisible()) {
            CRect r;
            cur->GetWindowRect(&r);
            ScreenToClient(&r);
            thickness = std::max<int>(thickness, horz ? r.Height() : r.Width());
            if (horz ? rect.left > r.left : rect.top > r.top) insertAfter = pos;
        } else if (!p) {
            // The end of a row: the drop belongs to it when its middle lies within.
            int rowEnd = rowStart + thickness;
            if ((horz ? ptMid.y : ptMid.x) < rowEnd) {
                placed = true;
                break;
            }
            rowStart = rowEnd;
            thickness = 0;
            insertAfter = pos;
        }
    }
    if (!placed) {
        // Past every row: a row of its own at the end.
        m_arrBars.Add(pBar);
        m_arrBars.Add(nullptr);
        return m_arrBars.GetSize() - 2;
    }
    // Within a row: after the last bar that starts before the drop (the row's start when none).
    m_arrBars.InsertAt(insertAfter + 1, pBar);
    return insertAfter + 1;
}

void CDockBar::DockControlBar(CControlBar* pBar, LPCRECT lpRect)
{
    if (!pBar || !pBar->GetSafeHwnd()) return;
    CRect barRect;
    pBar->GetWindowRect(&barRect);
    if (pBar->m_pDockBar == this && (!lpRect || barRect == CRect(*lpRect))) return;

    // The bar is this dock bar's, on its edge and floating with it, before it
    // moves: what it lays out when its size changes follows where it now lies.
    CDockBar* old = pBar->m_pDockBar;
    pBar->m_pDockBar = this;
    DWORD style = pBar->GetBarStyle() & ~(CBRS_ALIGN_ANY | CBRS_FLOATING);
    style |= m_dwBarStyle & CBRS_ALIGN_ANY;
    if (m_bFloating) style |= CBRS_FLOATING;
    pBar->SetBarStyle(style);
    int nPos = -1;
    if (lpRect) {
        CRect rect(*lpRect);
        ScreenToClient(&rect);
        CPoint mid(rect.left + rect.Width() / 2, rect.top + rect.Height() / 2);
        nPos = Insert(pBar, rect, mid);
        pBar->SetParent(this);
        pBar->MoveWindow(rect.left, rect.top, rect.Width(), rect.Height());
    } else {
        m_arrBars.Add(pBar);
        m_arrBars.Add(nullptr);
        nPos = m_arrBars.GetSize() - 2;
        pBar->SetParent(this);
        pBar->MoveWindow(0, 0, barRect.Width(), barRect.Height());
    }
    // Out of the old dock bar; a bar floated out of a frame's dock bar leaves its place there.
    if (old == this) {
        RemoveControlBar(pBar, nPos);
    } else if (old) {
        old->RemoveControlBar(pBar, -1, m_bFloating && !old->m_bFloating);
    }
    RemovePlaceHolder(pBar);
    pBar->m_pDockBar = this;
    DropEmptyRows();
    if (CFrameWnd* site = pBar->GetDockingFrame()) site->RecalcLayout();
    if (m_bFloating)
        if (auto* mini = dynamic_cast<CMiniDockFrameWnd*>(GetParent())) mini->RecalcLayout();
}

BOOL CDockBar::RemoveControlBar(CControlBar* pBar, int nPosExclude, int nAddPlaceHolder)
{
    int pos = FindBar(pBar, nPosExclude);
    if (pos < 0) return FALSE;
    if (nAddPlaceHolder > 0) {
        m_arrBars.SetAt(pos, PlaceHolderOf(pBar));
    } else {
        m_arrBars.RemoveAt(pos);
    }
    if (pBar->m_pDockBar == this && nPosExclude < 0) pBar->m_pDockBar = nullptr;
    DropEmptyRows();
    // A floating frame with nothing left to show hides.
    if (m_bFloating && GetSafeHwnd())
        if (auto* mini = dynamic_cast<CMiniDockFrameWnd*>(GetParent())) mini->RecalcLayout();
    return TRUE;
}

void CDockBar::RemovePlaceHolder(CControlBar* pBar)
{
    void* holder = PlaceHolderOf(pBar);
    if (!holder) return;
    for (int i = m_arrBars.GetSize() - 1; i >= 0; --i)
        if (m_arrBars.GetAt(i) == holder) m_arrBars.RemoveAt(i);
    DropEmptyRows();
}

CSize CDockBar::CalcFixedLayout(BOOL bStretch, BOOL bHorz)
{
    // The length available along the rows.
    CRect offered = m_rectLayout;
    if (offered.IsRectEmpty() && GetParent()) GetParent()->GetClientRect(&offered);
    const int maxAlong = m_bFloating ? 32767 : (bHorz ? offered.Width() : offered.Height());

    CSize fixed(0, 0);
    int along = 0; // where the next bar starts in its row
    int across = 0; // where the current row starts
    int thickness = 0;
    bool wrapped = false;
    struct Placement
    {
        CControlBar* bar;
        CRect rect;
    };
    std::vector<Placement> placements;
    for (int pos = 0; pos < m_arrBars.GetSize(); ++pos) {
        CControlBar* bar = GetDockedControlBar(pos);
        void* p = m_arrBars.GetAt(pos);
        if (bar && bar->IsVisible()) {
            DWORD mode = 0;
            if ((bar->GetBarStyle() & CBRS_SIZE_DYNAMIC) && (bar->GetBarStyle() & CBRS_FLOATING))
                mode = LM_HORZ | LM_MRUWIDTH;
            else if (bar->GetBarStyle() & CBRS_ORIENT_HORZ) mode = LM_HORZ | LM_HORZDOCK;
            else mode = LM_VERTDOCK;
            // Placing the bars for real (not only asking sizes) commits their layout.
            if (!m_bLayoutQuery) mode |= LM_COMMIT;
            CSize size = bar->CalcDynamicLayout(-1, mode);
            CRect rect = bHorz ? CRect(CPoint(along, across), size) : CRect(CPoint(across, along), size);
            CRect now;
            bar->GetWindowRect(&now);
            ScreenToClient(&now);
            int start = bHorz ? rect.left : rect.top;
            int nowStart = bHorz ? now.left : now.top;
            int length = bHorz ? size.cx : size.cy;
            if (!m_bFloating) {
                // A gap the user left before the bar stays; a bar past the end moves back.
                if (nowStart > start) start = nowStart;
                if (start + length > maxAlong) start = std::max(maxAlong - length, along);
            }
            if (!m_bFloating && start >= maxAlong && along > 0 && pos > 0 && m_arrBars.GetAt(pos - 1)) {
                // Nothing of it would show: it starts a row of its own.
                m_arrBars.InsertAt(pos, static_cast<void*>(nullptr));
                p = nullptr;
                bar = nullptr;
                wrapped = true;
            } else {
                if (wrapped) {
                    start = 0;
                    wrapped = false;
                }
                rect = bHorz ? CRect(CPoint(start, across), size) : CRect(CPoint(across, start), size);
                placements.push_back({bar, rect});
                along = start + length;
                thickness = std::max<int>(thickness, bHorz ? size.cy : size.cx);
            }
        }
        if (!p) {
            // The end of a row.
            if (thickness > 0 || along > 0) {
                across += thickness;
                if (bHorz) fixed = CSize(std::max<int>(fixed.cx, along), across);
                else fixed = CSize(across, std::max<int>(fixed.cy, along));
            }
            along = 0;
            thickness = 0;
        }
    }
    // A layout query moves nothing.
    for (const Placement& pl : m_bLayoutQuery ? std::vector<Placement>() : placements) {
        CRect now;
        pl.bar->GetWindowRect(&now);
        ScreenToClient(&now);
        if (now != pl.rect) pl.bar->MoveWindow(&pl.rect);
        if (!m_bFloating && pl.bar->m_pDockContext) {
            CRect screen = pl.rect;
            ClientToScreen(&screen);
            pl.bar->m_pDockContext->m_rectMRUDockPos = screen;
            pl.bar->m_pDockContext->m_uMRUDockID = UINT(GetDlgCtrlID());
        }
    }
    if (bStretch) {
        if (bHorz) fixed.cx = 32767;
        else fixed.cy = 32767;
    }
    return fixed;
}

void CDockBar::DoPaint(CDC*) {}
