#pragma once
// The docking context of the library's bars: the framework's, except that a
// bar dropped on a dock bar docks through the frame's docking operation
// (IEDockSite), which reaches CEDockBar's own. The bar holding the capture
// passes its moves and the release on (CEControlBar); Escape, the right
// button and loss of the capture cancel and change nothing.

#include "framework/ui/CDockContext.h"

class CEDockContext : public CDockContext
{
public:
    explicit CEDockContext(CControlBar* pBar) : CDockContext(pBar) {}
    ~CEDockContext() override = default;

    void StartDrag(CPoint pt) override;
    void Move(CPoint pt);
    // Docks over a dock bar of the frame (remembering the place for
    // ToggleDocking), floats anywhere else.
    void EndDrag(CPoint pt, BOOL bNoDocking);
};
