#pragma once
// The overview on the project bar's second page: the active diagram scaled
// to fit, the part its view shows framed. Pressing inside the frame and
// dragging scrolls the view; a click elsewhere on the page centres the view
// there. There is one overview in the process.

#include "framework/ui/CDialog.h"

class CDC;
class CGraficView;

class COverview : public CStatic
{
    DECLARE_DYNAMIC(COverview)
public:
    COverview();
    ~COverview() override;
    // The overview of the process, or null.
    static COverview* GetInstance();

    // The view whose diagram is shown (null: none).
    void SetView(CGraficView* view);
    CGraficView* GetView() const { return m_view; }
    // Frames the part of the diagram the view shows now, when it changed.
    void UpdateVisibleRect();
    const CRect& GetVisibleRect() const { return m_visible; }

    // Maps the diagram onto the window, whole and in proportion, y upward;
    // FALSE (and nothing set) for a window without width or height.
    BOOL SetupMapping(CDC* dc);
    // The window extent of the mapping (zero before any).
    CSize GetWindowExtent() const { return m_windowExtent; }

    void OnPaint() override;
    void OnLButtonDown(UINT nFlags, CPoint point) override;
    void OnMouseMove(UINT nFlags, CPoint point) override;
    void OnLButtonUp(UINT nFlags, CPoint point) override;
    void OnSize(UINT nType, int cx, int cy) override;

private:
    // The diagram's extent as its document reports it.
    CSize DiagramExtent() const;
    // The page: from (0, 0) to the extent plus 30, y downward, normalised.
    CRect PageRect() const;
    void DrawFrame(CDC* dc, const CRect& rect);
    CPoint ToDiagram(CPoint client);

    CGraficView* m_view = nullptr;
    CRect m_visible;
    CPoint m_press;
    CSize m_offset;
    CSize m_windowExtent;
};
