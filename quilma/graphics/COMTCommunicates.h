#pragma once
// A communication between an actor and a use case on a use-case diagram: a
// solid polyline with a filled arrowhead at the end its navigation points to.

#include "quilma/graphics/CRelatieGraficaCompusa.h"

class COMTCommunicates : public CRelatieGraficaCompusa
{
    DECLARE_SERIAL(COMTCommunicates)
public:
    COMTCommunicates() = default;
    // The initial route between the actor and the use case.
    COMTCommunicates(CNod* source, CNod* target);

    // The route point to point in the communicates line colour; the head at
    // the last point (navigation 1), at the first (2), none when both ways.
    void DrawOutline(CDC* dc) override;
    // Popup 23 ("Communicates") of menu 116: "Use Case" is grayed without
    // navigation towards the use case, "Actor" without navigation towards
    // the actor.
    void OnContextMenu(IGraficView* view, CDC* dc, UINT flags, int x, int y) override;
};
