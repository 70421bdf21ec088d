#pragma once
// The docking bar "Output" at the bottom of the main frame: it holds the
// output page and lets the user resize it by dragging its free edge.

#include "framework/ui/CControlBar.h"
#include "quilma/dialogs/DLGModelCheckingOutput.h"

class COutputBar : public CControlBar
{
    DECLARE_DYNAMIC(COutputBar)
public:
    static constexpr int kMinGap = 16;

    COutputBar();
    ~COutputBar() override;

    // Creates the bar (hidden unless dwStyle says visible) and its page.
    BOOL Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID);

    DLGModelCheckingOutput& GetPage() { return m_page; }
    COstrel& GetOstrel() { return m_page.GetOstrel(); }
    CSize GetDockedSize() const { return m_sizeDocked; }
    void SetDockedSize(CSize size) { m_sizeDocked = size; }

    // The sizing edge under a client point (HTTOP, HTBOTTOM, HTLEFT, HTRIGHT)
    // of a docked bar, else HTCLIENT.
    UINT HitTestEdge(CPoint point) const;
    BOOL IsResizing() const { return m_bTracking; }
    // A resize drag in screen coordinates: the press on the edge, the moves
    // (a point is accepted when it keeps 16 pixels from both limits) and the release.
    void BeginResize(CPoint screenPoint);
    BOOL TrackResize(CPoint screenPoint);
    void EndResize();
    CPoint GetLastAcceptedPoint() const { return m_ptLast; }

    CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;
    CSize CalcDynamicLayout(int nLength, DWORD dwMode) override;
    void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override;
    void OnSize(UINT nType, int cx, int cy) override;
    BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) override;
    void OnLButtonDown(UINT nFlags, CPoint point) override;
    void OnMouseMove(UINT nFlags, CPoint point) override;
    void OnLButtonUp(UINT nFlags, CPoint point) override;

private:
    CSize LayoutSize(BOOL bHorz) const;
    void PlacePage();
    BOOL IsAccepted(CPoint screenPoint) const;
    void DrawDragLine(CPoint screenPoint);

    DLGModelCheckingOutput m_page;
    BOOL m_bTracking = FALSE;
    CSize m_sizeBorder{4, 4};
    CSize m_sizeDocked{400, 100};
    CPoint m_ptStart;
    CPoint m_ptLast;
    CRect m_rectDragLine;
};
