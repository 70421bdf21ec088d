#pragma once
// The frame of a text window.

#include "framework/ui/CMDIFrameWnd.h"

class CChildFrame : public CMDIChildWnd
{
    DECLARE_DYNCREATE(CChildFrame)
public:
    CChildFrame() = default;
};
