#pragma once
// The small frame a floating bar lives in: a tool window owned by the dock
// site, holding one floating dock bar. It draws its own frame: a thick border
// and a small caption with the bar's title and a close box. Dragging the
// caption drags the bar (it docks where it is dropped over a dock bar), a
// double click on the caption docks it again, dragging the border resizes a
// bar of dynamic size. It takes the size its bars want; closing it hides its
// bars; it hides itself when no bar in it is visible.

#include "framework/ui/CDockBar.h"
#include "framework/ui/CFrameWnd.h"

class CMiniDockFrameWnd : public CFrameWnd
{
    DECLARE_DYNAMIC(CMiniDockFrameWnd)
public:
    // The frame around the client area.
    static constexpr int kBorder = 3;
    static constexpr int kCaption = 16;

    CMiniDockFrameWnd();
    ~CMiniDockFrameWnd() override;

    // A tool window over the dock site, showing nothing until a bar docks.
    virtual BOOL Create(CFrameWnd* pDockSite, DWORD dwBarStyle);
    // Sizes the frame to its dock bar's bars; hides it when none is visible.
    void RecalcLayout(BOOL bNotify = TRUE) override;
    void OnClose() override;
    int OnCreate(LPCREATESTRUCT lpCreateStruct) override;

    // Where the client area (and so the first bar) lies in the window.
    static CPoint ClientOffset() { return CPoint(kBorder, kBorder + kCaption); }
    // The caption and its close box, in window coordinates (from the window's top-left).
    CRect GetCaptionRect() const;
    CRect GetCloseRect() const;
    // What a point in window coordinates is: HTCAPTION, HTCLOSE, one of the
    // border codes (HTLEFT ... HTBOTTOMRIGHT; only for bars that size
    // themselves), or HTCLIENT.
    UINT HitTestFrame(CPoint point) const;

    // The caption and the border as the user works them (screen points).
    void OnCaptionPress(CPoint point);
    void OnCaptionDoubleClick();
    // Gives the frame the window rectangle (screen coordinates) the user
    // dragged its border to, as far as its bars take that size.
    void ResizeFrame(UINT nHitTest, const CRect& rectWanted);

    CDockBar m_wndDockBar{TRUE};
    CFrameWnd* m_pDockSite = nullptr;

protected:
    CWndNative* CreateNative(QWidget* pParent) override;

private:
    // The first bar shown in the frame; null when none.
    CControlBar* FirstVisibleBar() const;
    BOOL CanResize() const;
};
