#pragma once
// The one docking operation the library needs from the frame it docks in:
// a bar dropped on one of the frame's dock bars goes through the frame, so
// that it reaches the library's own dock bar operation.

#include "framework/core/WinTypes.h"

class CControlBar;
class CDockBar;

class IEDockSite
{
public:
    virtual ~IEDockSite() = default;
    // pRect: the drop rectangle in screen coordinates, or null for a new last row.
    virtual void DockControlBar(CControlBar* pBar, CDockBar* pDockBar, const RECT* pRect) = 0;
};
