#pragma once
// An orthogonal region of a state box: it holds the states and pseudo-states
// nested in it (its children) and wraps them, with the labels of the
// transitions between them, with a margin of 5.

#include "quilma/graphics/CSimbol.h"

class COMTState;

class COrtogonal : public CSimbol
{
    DECLARE_SERIAL(COrtogonal)
public:
    COrtogonal() = default;

    // Becomes its state's current region, wraps its contents (an empty
    // region: a 32 x 32 square at the point), then places its state.
    void Place(int x, int y) override;
    void MoveBy(int dx, int dy) override;
    // A red rectangle on the bounds, in any mode.
    void Draw(CDC* dc, BOOL normal) override;
    // Hands its unselected contents to the state's own container first.
    BOOL PrepareToDelete() override;

    // The wrapping alone, without placing the state.
    virtual void Layout(int x, int y);

private:
    COMTState* GetState();
};
