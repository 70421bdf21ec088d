#pragma once
// The analyser's dock bar, one on each edge of the main frame. It keeps the
// framework's bar array (rows of bars, a null ending each) but lays the rows
// out itself: bars from the row's start without overlap and never wrapped; a
// gap the user left before a bar stays until a bar needs the room; a row
// holding a resizable bar (CSizeControlBar) is filled: those bars share the
// free length in proportion to their lengths (none below 20 pixels), with
// 3-pixel splitters between them and toward the client area. Dragging a
// splitter changes the bars' remembered sizes; the next layout applies them.
// Its client coordinates are its window coordinates (no non-client area).

#include "framework/ui/CDockBar.h"
#include "vexalor/ui/CEDockRow.h"

#include <memory>
#include <vector>

class CDC;

class CEDockBar : public CDockBar
{
    DECLARE_DYNAMIC(CEDockBar)
public:
    CEDockBar();
    ~CEDockBar() override;

    // Lays out every visible docked bar, moves their windows in one batch
    // and answers the size taken.
    CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;
    // Docks the bar at the screen rectangle (by thirds of the row under its
    // centre), or in a new last row; the next layout places it.
    void DockControlBar(CControlBar* pBar, LPCRECT lpRect = nullptr);
    // Inserts the bar where a drop rectangle (client coordinates) with that
    // centre belongs; the new entry's index.
    int Insert(CControlBar* pBar, CRect rect, CPoint ptMid);

    const std::vector<std::unique_ptr<CEDockRow>>& GetRows() const { return m_listRows; }
    BOOL IsTracking() const { return m_pTrackWnd != nullptr; }
    // The tracker being dragged, in the coordinates of the window drawn into.
    CRect GetTrackerRect() const { return m_rectTracker; }

    LRESULT OnNcHitTest(CPoint point) override;
    BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) override;
    void OnNcLButtonDown(UINT nHitTest, CPoint point) override;
    void OnMouseMove(UINT nFlags, CPoint point) override;
    void OnLButtonUp(UINT nFlags, CPoint point) override;
    void OnRButtonDown(UINT nFlags, CPoint point) override;
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    void OnCaptureChanged(CWnd* pWnd) override;
    void OnCancelMode() override;

    CSize m_sizeMax;
    CSize m_sizeFixed;
    std::vector<std::unique_ptr<CEDockRow>> m_listRows;
    CControlBar* m_pDroppedBar = nullptr;
    CRect m_rectDropped;
    int m_cxRowSplitter = 3;
    int m_cxBarSplitter = 3;
    CDC* m_pTrackDC = nullptr;
    CPoint m_ptTrackStart;
    CPoint m_ptTrackLast;
    CRect m_rectTracker;
    CRect m_rectTrackerLast;
    BOOL m_bTrackRowSplitter = FALSE;
    BOOL m_bTrackBefore = FALSE;
    CEDockRow* m_pTrackRow = nullptr;
    int m_nTrackItem = -1;

protected:
    BOOL IsHorz() const { return (m_dwBarStyle & CBRS_ORIENT_HORZ) != 0; }
    // Layout passes.
    void LayOutRows();
    void ShareFreeLength(CEDockRow& row);
    void Distribute(CEDockRow& row);
    int BarSplitterCount(const CEDockRow& row) const;
    int TakeBackGaps(CEDockRow& row, int n);
    void PlaceSplitters();
    void SetTrackLimits();
    void MoveBars();
    // Splitter dragging.
    BOOL StartTracking(CPoint pt);
public:
    // Whether the point (client coordinates) takes a splitter: on it, or
    // within the platform's splitter handle width around it (over the bars'
    // borders, which pass their presses here); remembers which splitter.
    BOOL HitSplitter(CPoint point);
    // A press there starts its drag (screen point); FALSE when none started.
    BOOL StartSplitterDrag(CPoint screenPoint);
protected:
    void MoveTracker(CPoint pt);
    void DrawTracker(BOOL bRemove);
    void EndTracking();
    void CancelTracking();
    CWnd* m_pTrackWnd = nullptr;
    HWND m_hWndFocusBeforeDrag = nullptr;
    // What a drag changes, held by the bars themselves: a layout during the
    // drag replaces the rows, and the release applies the sizes to the bars
    // still docked here.
    std::vector<CControlBar*> m_arrTrackBars;
    int m_nTrackLow = 0;
    int m_nTrackHigh = 0;
};
