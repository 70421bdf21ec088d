#pragma once
// The initial pseudo-state of a state diagram: a filled black circle, a
// 20 x 20 node to which transitions attach.

#include "quilma/graphics/CNod.h"

class COMTInitialState : public CNod
{
    DECLARE_SERIAL(COMTInitialState)
public:
    COMTInitialState() = default;

    // The 20 x 20 square centred on the point.
    void Place(int x, int y) override;
    // An ellipse on the bounds.
    void DrawOutline(CDC* dc) override;
    void Draw(CDC* dc, BOOL normal) override;
    UINT GetCursorId() override { return 1301; }
    // Its size is fixed: no handles.
    BOOL HasSizeHandles() override { return FALSE; }
};
