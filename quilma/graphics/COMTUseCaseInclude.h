#pragma once
// An inclusion between two use cases on a use-case diagram.

#include "quilma/graphics/CRelatieGraficaCompusa.h"

class COMTUseCaseInclude : public CRelatieGraficaCompusa
{
    DECLARE_SERIAL(COMTUseCaseInclude)
public:
    COMTUseCaseInclude() = default;
    // The initial route between the two use cases.
    COMTUseCaseInclude(CNod* source, CNod* target);

    // A dotted polyline in the include line colour with an open triangle at
    // the target, except when the target is a line's control vertex.
    void DrawOutline(CDC* dc) override;
    // A line with an entity shows "<<Include>>" beside its middle segment.
    void CreateDecorations() override;
    // No popup menu of its own.
    void OnContextMenu(IGraficView*, CDC*, UINT, int, int) override {}
};
