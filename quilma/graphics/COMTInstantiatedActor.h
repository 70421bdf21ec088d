#pragma once
// An actor instance in the object representation of an object diagram: a
// stick figure over "instance : actor". Its twin lifeline in the interaction
// representation is its link.

#include "quilma/graphics/CNod.h"

class COMTInstantiatedActor : public CNod
{
    DECLARE_SERIAL(COMTInstantiatedActor)
public:
    COMTInstantiatedActor() = default;

    void DrawOutline(CDC* dc) override;
    void Draw(CDC* dc, BOOL normal) override;
    // The first placement gives 40 x 40 around the point; the bounds then
    // fit the figure over the text.
    void Place(int x, int y) override;
    void OnContextMenu(IGraficView*, CDC*, UINT, int, int) override {}
    UINT GetCursorId() override { return 1303; }

    // The instance's name, " : " and its actor's name ("Unknown" without
    // actor); "Unknown actor" when the entity is not found.
    CString GetText();

private:
    BOOL m_firstPlacement = TRUE;
    int m_width = 40;
    int m_height = 40;
};
