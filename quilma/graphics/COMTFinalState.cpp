/*
 * Draws a final state as a circle with a smaller disc inside, 5 units in from the bounds. The
 * inner rectangle is derived again from m_bounds whenever it is needed, so moving the bounds moves
 * both shapes.
 */
#include "quilma/graphics/COMTFinalState.h"

#include "framework/gdi/CDC.h"
#include "quilma/graphics/PseudoStateShape.h"

IMPLEMENT_SERIAL(COMTFinalState, CNod, VERSIONABLE_SCHEMA | 37)

void COMTFinalState::Place(int x, int y)
{
    m_bounds = PseudoStateSquare(x, y);
    m_inner = m_bounds;
    m_inner.DeflateRect(5, 5);
}

void COMTFinalState::DrawOutline(CDC* dc)
{
    dc->Ellipse(m_bounds.left, m_bounds.top, m_bounds.right, m_bounds.bottom);
}

void COMTFinalState::DrawInner(CDC* dc)
{
    m_inner = m_bounds;
    m_inner.DeflateRect(5, 5);
    m_inner.NormalizeRect();
    dc->Ellipse(m_inner.left, m_inner.top, m_inner.right, m_inner.bottom);
}

void COMTFinalState::Draw(CDC* dc, BOOL normal)
{
    if (!m_visible)
        return;
    const CRect saved = m_bounds;
    if (normal)
    {
        dc->SelectStockObject(WHITE_BRUSH);
        DrawOutline(dc);
        // The disc must come second, since the white outer circle would cover it.
        dc->SelectStockObject(BLACK_BRUSH);
        DrawInner(dc);
        dc->SetROP2(R2_COPYPEN);
        dc->SelectStockObject(WHITE_BRUSH);
        return;
    }
    DrawPseudoStateFrame(dc, FALSE, NULL_BRUSH, m_bounds, m_dragRect, [&](const CRect& at) {
        // Both drawing methods read m_bounds, so it is pointed at each requested rectangle and
        // restored afterwards.
        m_bounds = at;
        DrawOutline(dc);
        DrawInner(dc);
    });
    m_bounds = saved;
    m_inner = m_bounds;
    m_inner.DeflateRect(5, 5);
}
