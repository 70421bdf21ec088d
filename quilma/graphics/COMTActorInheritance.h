#pragma once
// An inheritance between two actors on a use-case diagram: a solid polyline
// with a hollow triangle at the parent actor.

#include "quilma/graphics/CRelatieGraficaCompusa.h"

class COMTActorInheritance : public CRelatieGraficaCompusa
{
    DECLARE_SERIAL(COMTActorInheritance)
public:
    COMTActorInheritance() = default;
    // The initial route between the two actors.
    COMTActorInheritance(CNod* source, CNod* target);

    // The route point to point in the actor-inheritance line colour, then
    // the triangle at the last point.
    void DrawOutline(CDC* dc) override;
    // A line with an entity gets neither control vertex nor label.
    void CreateDecorations() override;
    // No popup menu of its own.
    void OnContextMenu(IGraficView*, CDC*, UINT, int, int) override {}
    UINT GetCursorId() override { return 1304; }
};
