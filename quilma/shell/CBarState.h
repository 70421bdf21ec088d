#pragma once
// Which of the main frame's six bars were visible when full-screen mode began.

#include "framework/core/WinTypes.h"

class CMainFrame;

class CBarState
{
public:
    explicit CBarState(CMainFrame* frame) : m_frame(frame) {}

    BOOL m_bToolsToolBar = TRUE;
    BOOL m_bStandardToolBar = TRUE;
    BOOL m_bFormatToolBar = TRUE;
    BOOL m_bProjectBar = TRUE;
    BOOL m_bStatusBar = TRUE;
    BOOL m_bOutputBar = TRUE;

    CMainFrame* GetFrame() const { return m_frame; }
    BOOL IsValid() const { return m_frame != nullptr; }

private:
    CMainFrame* m_frame;
};
