#pragma once
// The final pseudo-state: a white circle with a black dot inside (the
// bounds narrowed by 5), recomputed whenever it is placed or drawn.

#include "quilma/graphics/CNod.h"

class COMTFinalState : public CNod
{
    DECLARE_SERIAL(COMTFinalState)
public:
    COMTFinalState() = default;

    void Place(int x, int y) override;
    void DrawOutline(CDC* dc) override;
    void Draw(CDC* dc, BOOL normal) override;
    UINT GetCursorId() override { return 1302; }
    // Its size is fixed: no handles.
    BOOL HasSizeHandles() override { return FALSE; }
    virtual void DrawInner(CDC* dc);

    CRect GetInner() const { return m_inner; }

private:
    CRect m_inner;
};
