#pragma once
// The frame of every document window: its caption names the diagram
// ("MainModule: <<CD>> class diagram"), and closing it only hides it (the
// document stays open until the project closes).

#include "framework/ui/CMDIFrameWnd.h"

class CDocument;

class CChildFrame : public CMDIChildWnd
{
    DECLARE_DYNCREATE(CChildFrame)
public:
    CChildFrame();
    ~CChildFrame() override;

    void OnUpdateFrameTitle(BOOL bAddToTitle) override;
    // Hides the frame after activating the next window.
    void OnClose() override;

    // Then the add-in popup joins this document kind's "Tools" menu.
    void OnMDIActivate(BOOL bActivate, CWnd* pActivateWnd, CWnd* pDeactivateWnd) override;
    void OnDestroy() override;
    // A click on the frame's border or caption takes the keyboard focus first.
    void OnNcLButtonDown(UINT nHitTest, CPoint point) override;

    // The caption of a document's frame (empty for a document of no known kind).
    static CString MakeCaption(CDocument* document);
};
