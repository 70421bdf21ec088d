#include "quilma/shell/CMainFrame.h"

IMPLEMENT_DYNCREATE(CMainFrame, CMDIFrameWnd)

CMainFrame::CMainFrame() = default;
CMainFrame::~CMainFrame() = default;
