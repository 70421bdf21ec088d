/*
 * Wraps a region round its contents and keeps its state informed of which region is being worked
 * on. Placing and moving both name this region as the state's current one before any geometry
 * changes. Placing then sizes the region through Layout and ends with the general placing step of
 * the base.
 */
#include "quilma/graphics/COrtogonal.h"

#include "framework/gdi/CDC.h"
#include "quilma/graphics/COMTState.h"
#include "quilma/graphics/StateChartRoom.h"

IMPLEMENT_SERIAL(COrtogonal, CSimbol, VERSIONABLE_SCHEMA | 37)

COMTState* COrtogonal::GetState()
{
    // An owner of another class gives null as well, so the callers skip the state instead of
    // casting wrongly.
    return m_owner != nullptr && m_owner->IsKindOf(RUNTIME_CLASS(COMTState)) ? static_cast<COMTState*>(m_owner)
                                                                              : nullptr;
}

void COrtogonal::Layout(int x, int y)
{
    CSimbol::Place(x, y);
    // The labels of the transitions inside stand in the region too.
    if (!m_children.empty())
        StateChartRoom::UniteInnerLabels(this, m_bounds);
    // Contents spanning x from 10 to 50 give bounds from 5 to 55.
    m_bounds.InflateRect(5, 5);
    m_bounds.NormalizeRect();
}

void COrtogonal::Place(int x, int y)
{
    if (COMTState* state = GetState())
        state->SetCurrentRegion(this);
    Layout(x, y);
    CObiectGrafic::Place(x, y);
}

void COrtogonal::MoveBy(int dx, int dy)
{
    if (COMTState* state = GetState())
        state->SetCurrentRegion(this);
    CSimbol::MoveBy(dx, dy);
}

void COrtogonal::Draw(CDC* dc, BOOL)
{
    if (!m_visible)
        return;
    CBrush brush;
    if (!brush.CreateSolidBrush(RGB(255, 0, 0)))
        return;
    CGdiObject* old = dc->SelectObject(&brush);
    DrawOutline(dc);
    if (old != nullptr)
        dc->SelectObject(old);
}

BOOL COrtogonal::PrepareToDelete()
{
    CSimbol* container = m_owner != nullptr ? m_owner->GetOwner() : nullptr;
    // Walking a copy keeps the loop valid even if handing a child on changes m_children.
    const std::vector<CObiectGrafic*> children = m_children;
    for (CObiectGrafic* child : children)
    {
        // Selected children keep this region as their owner.
        if (child == nullptr || child->IsSelected())
            continue;
        child->SetOwner(container);
        if (container != nullptr && container != this)
            container->AddChild(child);
    }
    return CObiectGrafic::PrepareToDelete();
}
