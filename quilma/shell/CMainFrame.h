#pragma once
// Quilma's main window: the multiple-document frame holding the diagram
// frames, with the toolbars, the status bar and the docked bars.

#include "framework/ui/CMDIFrameWnd.h"

class CMainFrame : public CMDIFrameWnd
{
    DECLARE_DYNCREATE(CMainFrame)
public:
    CMainFrame();
    ~CMainFrame() override;
};
