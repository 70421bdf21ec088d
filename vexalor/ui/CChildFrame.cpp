/*
 * Lets the framework create this frame from its runtime class.
 */
#include "vexalor/ui/CChildFrame.h"

IMPLEMENT_DYNCREATE(CChildFrame, CMDIChildWnd)
