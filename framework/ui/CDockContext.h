#pragma once
// A bar's docking context: dragging the bar with the mouse to another dock
// bar of its frame or out into a mini frame of its own, toggling between
// docked and floating, and the places it comes back to (the last dock bar and
// rectangle, the last floating point).
//
// A drag runs while the bar holds the mouse: the bar hands its moves and the
// release to the context. The release docks the bar where the dragged
// rectangle meets a dock bar that accepts it (not while Ctrl is held), and
// floats it anywhere else.

#include "framework/ui/UiTypes.h"

class CControlBar;
class CFrameWnd;
class QWidget;

class CDockContext
{
public:
    explicit CDockContext(CControlBar* pBar);
    virtual ~CDockContext();
    CDockContext(const CDockContext&) = delete;
    CDockContext& operator=(const CDockContext&) = delete;

    // pt in screen coordinates.
    virtual void StartDrag(CPoint pt);
    void Move(CPoint pt);
    void EndDrag(CPoint pt, BOOL bNoDocking);
    void CancelDrag();
    BOOL IsDragging() const { return m_bDragging; }
    // Docked bars float at their last floating point; floating ones go back
    // to their last dock bar.
    virtual void ToggleDocking();
    // The rectangle the bar would take (screen coordinates) while dragged.
    CRect GetDragRect() const { return m_rectDragNow; }

    CControlBar* m_pBar;
    CFrameWnd* m_pDockSite;
    DWORD m_dwDockStyle = 0; // the sides the bar may dock on
    UINT m_uMRUDockID = 0; // the dock bar it last docked in
    CRect m_rectMRUDockPos; // where (screen coordinates)
    DWORD m_dwMRUFloatStyle = 0;
    CPoint m_ptMRUFloatPos{-1, -1};

protected:
    // The dock bar whose area the rectangle meets, among those of the
    // orientation (CBRS_ORIENT_...) that the bar may use.
    UINT CanDock(const CRect& rect, DWORD dwOrient) const;

    BOOL m_bDragging = FALSE;
    CPoint m_ptStart;
    CRect m_rectStart; // the bar's rectangle when the drag began
    CRect m_rectDragNow;
    // The bar's rectangle as it would lie along a top or bottom edge, and up a side, under the pointer.
    CSize m_sizeHorz;
    CSize m_sizeVert;
    CRect m_rectDragHorz;
    CRect m_rectDragVert;
    // Where the bar would go, shown while it is dragged.
    QWidget* m_pFeedback = nullptr;
    void ShowFeedback();
};
