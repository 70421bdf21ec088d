#pragma once
// An extension between two use cases on a use-case diagram.

#include "quilma/graphics/CRelatieGraficaCompusa.h"

class COMTUseCaseExtends : public CRelatieGraficaCompusa
{
    DECLARE_SERIAL(COMTUseCaseExtends)
public:
    COMTUseCaseExtends() = default;
    // The initial route between the two use cases.
    COMTUseCaseExtends(CNod* source, CNod* target);

    // A dotted polyline in the extends line colour with an open triangle at
    // the target, except when the target is a line's control vertex.
    void DrawOutline(CDC* dc) override;
    // A line with an entity shows "<<Extends>>" beside its middle segment.
    void CreateDecorations() override;
    // No popup menu of its own.
    void OnContextMenu(IGraficView*, CDC*, UINT, int, int) override {}
};
