#pragma once
// The history pseudo-state: a white circle with the letter H in strokes.

#include "quilma/graphics/CNod.h"

class COMTHistoryState : public CNod
{
    DECLARE_SERIAL(COMTHistoryState)
public:
    COMTHistoryState() = default;

    void Place(int x, int y) override;
    void DrawOutline(CDC* dc) override;
    void Draw(CDC* dc, BOOL normal) override;
    UINT GetCursorId() override { return 30987; }
    // Its size is fixed: no handles.
    BOOL HasSizeHandles() override { return FALSE; }
};
