/*
 * Keeps the relation lines attached to a symbol and makes them follow its placing, moving, hiding
 * and deletion. Methods that act on the lines first copy the list, because a line may detach
 * itself or otherwise change the list during the call. Walks that can pass from symbol to line and
 * back ask a SymbolWalk first and stop when it refuses, which bounds the recursion. Move offsets
 * are passed as old position minus new.
 */
#include "quilma/graphics/CNod.h"

#include "framework/core/CArchive.h"
#include "framework/gdi/CDC.h"
#include "quilma/graphics/CRelatieGrafica.h"
#include "quilma/graphics/GraphicsPorts.h"
#include "quilma/graphics/SymbolWalk.h"

#include <algorithm>

IMPLEMENT_SERIAL(CNod, CSimbol, VERSIONABLE_SCHEMA | 37)

void CNod::Serialize(CArchive& ar)
{
    CSimbol::Serialize(ar);
    if (ar.IsStoring())
    {
        ar.WriteCount(m_lines.size());
        for (CRelatieGrafica* line : m_lines)
            ar.WriteObject(line);
        return;
    }
    m_lines.clear();
    const DWORD_PTR count = ar.ReadCount();
    for (DWORD_PTR i = 0; i < count; ++i)
    {
        auto* line = static_cast<CRelatieGrafica*>(ar.ReadObject(RUNTIME_CLASS(CRelatieGrafica)));
        // A null entry is dropped, so the list can end up shorter than the stored count.
        if (line != nullptr)
            m_lines.push_back(line);
    }
}

void CNod::Show(BOOL visible, BOOL withLines)
{
    CObiectGrafic::Show(visible, withLines);
    // Hiding the node hides its lines whatever withLines says, as a line must not hang from an
    // invisible end. Showing it brings them back only on request.
    if (visible && !withLines)
        return;
    SymbolWalk walk;
    if (!walk.Allowed())
        return;
    const std::vector<CRelatieGrafica*> lines = m_lines;
    for (CRelatieGrafica* line : lines)
    {
        if (line->IsVisible() != m_visible)
            line->Show(visible, withLines);
    }
}

void CNod::Place(int x, int y)
{
    CSimbol::Place(x, y);
    SymbolWalk walk;
    if (!walk.Allowed())
        return;
    const std::vector<CRelatieGrafica*> lines = m_lines;
    for (CRelatieGrafica* line : lines)
        line->UpdateEnds();
}

void CNod::FollowMove(int ndx, int ndy, BOOL moveLines)
{
    CSimbol::FollowMove(ndx, ndy, moveLines);
    SymbolWalk walk;
    if (!moveLines || !walk.Allowed())
        return;
    const std::vector<CRelatieGrafica*> lines = m_lines;
    for (CRelatieGrafica* line : lines)
    {
        // A selected line is moved by the selection itself; moving it here too would shift it
        // twice.
        if (line->IsSelected())
            continue;
        // A line with both ends on this node moves as a whole. With ndx -30 it shifts by +30,
        // while another line only has its end at this node adjusted.
        if (line->GetSource() == this && line->GetTarget() == this)
            line->MoveBy(-ndx, -ndy);
        else
            line->NodeMoved(this, ndx, ndy);
    }
}

CRect CNod::GetBoundingRect()
{
    // An owned node reports its owner's bounding rectangle; a node without an owner, or one
    // refused by the walk, reports its own extent.
    SymbolWalk walk;
    if (m_owner != nullptr && walk.Allowed())
        return m_owner->GetBoundingRect();
    return GetExtent();
}

CRect CNod::GetExtent()
{
    // When the walk is refused, the plain bounds are returned, without lines or children.
    SymbolWalk walk;
    CRect extent = m_bounds;
    if (!walk.Allowed())
        return extent;
    auto unite = [&extent](const CRect& r)
    {
        // The copy keeps UnionRect from reading the rectangle it is writing.
        const CRect before = extent;
        extent.UnionRect(&before, &r);
    };
    for (CRelatieGrafica* line : m_lines)
    {
        if (!line->IsSelected())
            unite(line->GetBoundingRect());
    }
    for (CObiectGrafic* child : m_children)
        unite(child->GetExtent());
    return extent;
}

void CNod::OnButtonUp(IGraficView* view, CDC* dc, UINT flags, int x, int y)
{
    // The contents and lines follow for a moment to find what to repaint.
    CRect area = GetBoundingRect();
    const CRect old = m_bounds;
    // The drag rectangle becomes the bounds just long enough to measure the area after the move.
    // Its union with the area before covers both places, and the old bounds are back before
    // CSimbol handles the release.
    m_bounds = m_dragRect;
    FollowMove(old.left - m_dragRect.left, old.bottom - m_dragRect.bottom, TRUE);
    const CRect after = GetBoundingRect();
    const CRect before = area;
    area.UnionRect(&before, &after);
    m_bounds = old;
    CRect device = ToDevice(dc, area);
    device.InflateRect(1, 1);
    if (view != nullptr)
        view->InvalidateRect(device);
    CSimbol::OnButtonUp(view, dc, flags, x, y);
}

BOOL CNod::PrepareToDelete()
{
    BOOL result = TRUE;
    // A line's deletion detaches it from this node: walk a copy.
    const std::vector<CRelatieGrafica*> lines = m_lines;
    for (CRelatieGrafica* line : lines)
    {
        if (line->IsDeletePending() || line->IsSelected())
            continue;
        // Selecting the line marks it as handled: the node at its other end then skips it through
        // the IsSelected test above. A failure is remembered, but the remaining lines and the node
        // itself are still prepared.
        line->Select();
        if (!line->PrepareToDelete())
            result = FALSE;
    }
    if (!CObiectGrafic::PrepareToDelete())
        result = FALSE;
    return result;
}

void CNod::UpdateLines()
{
    const std::vector<CRelatieGrafica*> lines = m_lines;
    for (CRelatieGrafica* line : lines)
        line->NodeMoved(this, 0, 0);
}

// Duplicates are not filtered, so a line added twice needs RemoveLine twice.
void CNod::AddLine(CRelatieGrafica* line)
{
    if (line != nullptr)
        m_lines.push_back(line);
}

void CNod::RemoveLine(CRelatieGrafica* line)
{
    auto it = std::find(m_lines.begin(), m_lines.end(), line);
    if (it != m_lines.end())
        m_lines.erase(it);
}
