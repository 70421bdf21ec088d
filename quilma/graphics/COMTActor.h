#pragma once
// An actor on a use-case diagram: a stick figure with the actor's name
// below it.

#include "quilma/graphics/CNod.h"

class COMTActor : public CNod
{
    DECLARE_SERIAL(COMTActor)
public:
    COMTActor() = default;

    // The stick figure hanging from the upper edge.
    void DrawOutline(CDC* dc) override;
    // The figure and the name; dragging shows the drag rectangle's outline.
    void Draw(CDC* dc, BOOL normal) override;
    // The first placement gives 40 x 40 around the point; with automatic
    // sizing the bounds then fit the figure over the name.
    void Place(int x, int y) override;
    // No resizing while the diagram keeps actors at a fixed size.
    int HitTestSizeHandle(int x, int y) override;
    // Actors have no popup menu of their own.
    void OnContextMenu(IGraficView*, CDC*, UINT, int, int) override {}
    UINT GetCursorId() override { return 1303; }

    // The name shown: the entity's, else the symbol's own.
    CString GetShownName();

private:
    // None is archived: an actor read back is placed as a new one.
    BOOL m_firstPlacement = TRUE;
    int m_width = 40;
    int m_height = 40;
};
