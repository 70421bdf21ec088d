/*
 * Draws a fixed-size disc; Place sets the bounds, and Draw hands the shared frame routine a black
 * brush and the outline.
 */
#include "quilma/graphics/COMTInitialState.h"

#include "framework/gdi/CDC.h"
#include "quilma/graphics/PseudoStateShape.h"

IMPLEMENT_SERIAL(COMTInitialState, CNod, VERSIONABLE_SCHEMA | 37)

void COMTInitialState::Place(int x, int y)
{
    m_bounds = PseudoStateSquare(x, y);
}

void COMTInitialState::DrawOutline(CDC* dc)
{
    dc->Ellipse(m_bounds.left, m_bounds.top, m_bounds.right, m_bounds.bottom);
}

void COMTInitialState::Draw(CDC* dc, BOOL normal)
{
    if (!m_visible)
        return;
    // The callback overwrites m_bounds for DrawOutline, so the node's position must be put back.
    const CRect saved = m_bounds;
    DrawPseudoStateFrame(dc, normal, BLACK_BRUSH, m_bounds, m_dragRect, [&](const CRect& at) {
        m_bounds = at;
        DrawOutline(dc);
    });
    m_bounds = saved;
}
