/*
 * Draws a fixed-size circle with an H stroked around its centre, on bounds set by Place.
 */
#include "quilma/graphics/COMTHistoryState.h"

#include "framework/gdi/CDC.h"
#include "quilma/graphics/PseudoStateShape.h"

IMPLEMENT_SERIAL(COMTHistoryState, CNod, VERSIONABLE_SCHEMA | 37)

void COMTHistoryState::Place(int x, int y)
{
    m_bounds = PseudoStateSquare(x, y);
}

void COMTHistoryState::DrawOutline(CDC* dc)
{
    dc->Ellipse(m_bounds.left, m_bounds.top, m_bounds.right, m_bounds.bottom);
    const CPoint c = GetCenter();
    // With the centre at (100,100) the stems stand at x 96 and 104, from y 95 to 105.
    dc->MoveTo(c.x - 4, c.y - 5);
    dc->LineTo(c.x - 4, c.y + 5);
    dc->MoveTo(c.x - 4, c.y);
    dc->LineTo(c.x + 4, c.y);
    dc->MoveTo(c.x + 4, c.y - 5);
    dc->LineTo(c.x + 4, c.y + 5);
}

void COMTHistoryState::Draw(CDC* dc, BOOL normal)
{
    if (!m_visible)
        return;
    // DrawOutline reads m_bounds, so the callback lends it each rectangle; the real bounds return
    // afterwards.
    const CRect saved = m_bounds;
    DrawPseudoStateFrame(dc, normal, WHITE_BRUSH, m_bounds, m_dragRect, [&](const CRect& at) {
        m_bounds = at;
        DrawOutline(dc);
    });
    m_bounds = saved;
}
