#pragma once
// The small frame a floating bar lives in: a tool window owned by the dock
// site, holding one floating dock bar. It takes the size its bars want;
// closing it hides its bars; it hides itself when no bar in it is visible.

#include "framework/ui/CDockBar.h"
#include "framework/ui/CFrameWnd.h"

class CMiniDockFrameWnd : public CFrameWnd
{
    DECLARE_DYNAMIC(CMiniDockFrameWnd)
public:
    CMiniDockFrameWnd();
    ~CMiniDockFrameWnd() override;

    // A tool window over the dock site, showing nothing until a bar docks.
    virtual BOOL Create(CFrameWnd* pDockSite, DWORD dwBarStyle);
    // Sizes the frame to its dock bar's bars; hides it when none is visible.
    void RecalcLayout(BOOL bNotify = TRUE) override;
    void OnClose() override;
    int OnCreate(LPCREATESTRUCT lpCreateStruct) override;

    CDockBar m_wndDockBar{TRUE};
    CFrameWnd* m_pDockSite = nullptr;
};
