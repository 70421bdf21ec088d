#pragma once
// The common base of the docking library's bars: a thin raised border, room
// for a gripper, and dragging or re-docking by a press or double click
// anywhere on the bar's free area (no tool test). Its docking context is a
// CEDockContext, whose drag it runs while it holds the mouse.

#include "framework/ui/CControlBar.h"

class CEDockBar;
class CEDockContext;

class CEControlBar : public CControlBar
{
    DECLARE_DYNAMIC(CEControlBar)
public:
    CEControlBar();

    // As the framework's, with a CEDockContext (made once, kept for the bar's life).
    void EnableDocking(DWORD dwDockStyle);
    CEDockContext* GetEDockContext() const;

    // A 1-pixel raised frame; rect shrinks by 1 on every side.
    void DrawBorders(CDC* pDC, CRect& rect) override;
    // Shrunk by 1 and by the border members (turned for a vertical bar); one
    // more at the top when floating. No room for a gripper at this level.
    void CalcInsideRect(CRect& rect, BOOL bHorz) const override;
    void DoPaint(CDC* pDC) override;

    void OnLButtonDown(UINT nFlags, CPoint point) override;
    BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) override;
    void OnLButtonDblClk(UINT nFlags, CPoint point) override;
    void OnMouseMove(UINT nFlags, CPoint point) override;
    void OnLButtonUp(UINT nFlags, CPoint point) override;
    void OnRButtonDown(UINT nFlags, CPoint point) override;
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    void OnCaptureChanged(CWnd* pWnd) override;
    void OnCancelMode() override;

    int m_cxGripper = 3;

protected:
    BOOL IsDragging() const;
    // The dock bar whose splitter takes a press at the point (client
    // coordinates), or null.
    CEDockBar* SplitterDockBarAt(CPoint point) const;
    void CancelDrag();
    // The window that had the keyboard before a drag took it (for Escape).
    HWND m_hWndFocusBeforeDrag = nullptr;
};
