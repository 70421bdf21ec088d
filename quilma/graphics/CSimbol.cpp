/*
 * Implements a container symbol: its bounds, its list of children, and the drag that moves an
 * outline before the symbol. Moves and selection tests pass down through the children, while
 * GetBoundingRect climbs to the owner; these recursive walks ask SymbolWalk before going on.
 * During a drag only m_dragRect changes, and the button-up copies it to m_bounds. Button-down must
 * come first, since it sets the rectangle and grab offset that later moves use.
 */
#include "quilma/graphics/CSimbol.h"

#include "framework/core/CArchive.h"
#include "framework/gdi/CDC.h"
#include "quilma/graphics/CNod.h"
#include "quilma/graphics/CRelatieGrafica.h"
#include "quilma/graphics/GraphicsPorts.h"
#include "quilma/graphics/SymbolWalk.h"

#include <algorithm>

IMPLEMENT_SERIAL(CSimbol, CObiectGrafic, VERSIONABLE_SCHEMA | 37)

void CSimbol::Serialize(CArchive& ar)
{
    CObiectGrafic::Serialize(ar);
    if (ar.IsStoring())
    {
        ar.WriteCount(m_children.size());
        for (CObiectGrafic* child : m_children)
            ar.WriteObject(child);
        return;
    }
    // The old entries are dropped without being deleted, as the list does not own them. Null
    // objects from the archive are skipped, because the loops over children call through each
    // pointer untested.
    m_children.clear();
    const DWORD_PTR count = ar.ReadCount();
    for (DWORD_PTR i = 0; i < count; ++i)
    {
        auto* child = static_cast<CObiectGrafic*>(ar.ReadObject(RUNTIME_CLASS(CObiectGrafic)));
        if (child != nullptr)
            m_children.push_back(child);
    }
}

BOOL CSimbol::CopyGeometry(const CObiectGrafic* from)
{
    if (from == nullptr || !from->IsKindOf(RUNTIME_CLASS(CSimbol)))
        return FALSE;
    // Only the saved position and the base geometry are copied; the list of children stays as it
    // was.
    m_savedPosition = static_cast<const CSimbol*>(from)->m_savedPosition;
    return CObiectGrafic::CopyGeometry(from);
}

BOOL CSimbol::IsInSelection()
{
    return m_selected || IsOwnerSelected() || AnyChildSelected();
}

BOOL CSimbol::CanDragWithSelection()
{
    if (m_document == nullptr)
        return TRUE;
    const std::vector<CObiectGrafic*> selection = m_document->GetSelection();
    return !(selection.size() == 1 && selection.front() != nullptr &&
             selection.front()->IsKindOf(RUNTIME_CLASS(CRelatieGrafica)));
}

void CSimbol::DrawOutlineAt(CDC* dc, const CRect& rect)
{
    // DrawOutline takes its place from m_bounds, so the bounds are swapped for the call and put
    // back afterwards.
    const CRect bounds = m_bounds;
    m_bounds = rect;
    DrawOutline(dc);
    m_bounds = bounds;
}

void CSimbol::Draw(CDC* dc, BOOL normal)
{
    if (!m_visible)
        return;
    CBrush brush;
    if (!brush.CreateSolidBrush(m_color))
        return;
    if (normal)
    {
        dc->SelectObject(&brush);
        DrawOutline(dc);
    }
    else
    {
        // Inverting with a hollow brush makes the outline its own eraser: a second call with the
        // same m_dragRect restores the pixels.
        dc->SetROP2(R2_NOT);
        dc->SelectStockObject(NULL_BRUSH);
        DrawOutlineAt(dc, m_dragRect);
    }
    dc->SetROP2(R2_COPYPEN);
    // The local brush must be out of the context before it is deleted, so a stock brush takes its
    // place.
    dc->SelectStockObject(WHITE_BRUSH);
    brush.DeleteObject();
}

void CSimbol::Place(int x, int y)
{
    if (m_children.empty())
    {
        // At (100, -50) the square spans 90 to 110 and -60 to -40, then grows by one on each side
        // to 89 to 111 and -61 to -39.
        m_bounds = CRect(x - 10, y - 10, x + 10, y + 10);
        m_bounds.NormalizeRect();
        m_bounds.InflateRect(1, 1);
        return;
    }
    // With children the given point is ignored. The union starts from the first child, so the
    // symbol's old bounds do not enlarge it.
    CRect united = m_children.front()->GetRect();
    for (std::size_t i = 1; i < m_children.size(); ++i)
    {
        const CRect r = m_children[i]->GetRect();
        CRect before = united;
        united.UnionRect(&before, &r);
    }
    united.NormalizeRect();
    m_bounds = united;
}

void CSimbol::MoveBy(int dx, int dy)
{
    m_bounds.OffsetRect(dx, dy);
    // FollowMove takes the offset negated: MoveBy(5, -3) passes (-5, 3), and the children are then
    // shifted by (5, -3) again.
    FollowMove(-dx, -dy, TRUE);
}

void CSimbol::FollowMove(int ndx, int ndy, BOOL moveLines)
{
    SymbolWalk walk;
    if (!walk.Allowed())
        return;
    // Lines between two contained nodes travel with the contents.
    std::vector<CRelatieGrafica*> inner;
    for (CObiectGrafic* child : m_children)
    {
        if (!child->IsKindOf(RUNTIME_CLASS(CNod)))
            continue;
        for (CRelatieGrafica* line : static_cast<CNod*>(child)->GetLines())
        {
            CNod* source = line->GetSource();
            CNod* target = line->GetTarget();
            // A line can be listed by both of its nodes but must move once. Lines already selected
            // are passed over, so they are neither moved here nor deselected at the end.
            if (source == nullptr || target == nullptr || line->IsSelected() ||
                std::find(inner.begin(), inner.end(), line) != inner.end())
                continue;
            if (source->IsInside(this) && target->IsInside(this))
            {
                inner.push_back(line);
                // The selected flag serves as a mark while the move runs: a nested container that
                // meets this line in its own FollowMove skips it.
                line->Select();
            }
        }
    }
    for (CRelatieGrafica* line : inner)
        line->MoveBy(-ndx, -ndy);
    // The walk uses a copy, so a change to the list during the calls cannot invalidate the loop.
    const std::vector<CObiectGrafic*> children = m_children;
    for (CObiectGrafic* child : children)
    {
        if (child->IsSelected())
            continue;
        child->OffsetBounds(-ndx, -ndy);
        child->FollowMove(ndx, ndy, TRUE);
    }
    CObiectGrafic::FollowMove(ndx, ndy, moveLines);
    // The marks may be cleared only after the children have followed; earlier, a nested container
    // could move the same line again.
    for (CRelatieGrafica* line : inner)
        line->Deselect();
}

CRect CSimbol::GetBoundingRect()
{
    SymbolWalk walk;
    // The outermost owner answers with an extent covering its whole contents; if the walk is
    // refused, this symbol gives its own extent.
    if (m_owner != nullptr && walk.Allowed())
        return m_owner->GetBoundingRect();
    return GetExtent();
}

CRect CSimbol::GetExtent()
{
    SymbolWalk walk;
    CRect extent = m_bounds;
    if (!walk.Allowed())
        return extent;
    for (CObiectGrafic* child : m_children)
    {
        const CRect r = child->GetExtent();
        CRect before = extent;
        extent.UnionRect(&before, &r);
    }
    return extent;
}

void CSimbol::OnButtonDown(IGraficView*, CDC*, UINT, int x, int y)
{
    m_outlineDrawn = FALSE;
    m_lastPoint = CPoint(x, y);
    m_dragRect = GetRect();
    // Holds the bounds' corner relative to the mouse. With left 100 and bottom -40, a press at
    // (110, -50) stores (-10, 10), so a move to (130, -70) puts the corner at (120, -60).
    m_grabOffset = CPoint(m_bounds.left - x, m_bounds.bottom - y);
}

void CSimbol::OnMouseMove(IGraficView*, CDC* dc, UINT, int x, int y)
{
    const int w = m_dragRect.Width();
    const int h = m_dragRect.Height();
    CRect candidate;
    candidate.bottom = y + m_grabOffset.y;
    candidate.top = candidate.bottom - h;
    candidate.left = x + m_grabOffset.x;
    candidate.right = candidate.left + w;
    candidate.NormalizeRect();
    // The diagram's borders are y = 0 above and x = 0 on the left.
    if (candidate.bottom >= 0)
        candidate.OffsetRect(0, -candidate.bottom);
    // A left of -7 is shifted by 7 to 0, keeping the width. The right and lower sides have no
    // limit.
    if (candidate.left < 1)
        candidate.OffsetRect(-candidate.left, 0);
    dc->SetROP2(R2_NOT);
    // Draw reads m_dragRect, so the old outline must be erased before the candidate replaces it.
    if (m_outlineDrawn)
        Draw(dc, FALSE);
    else
        m_outlineDrawn = TRUE;
    m_dragRect = candidate;
    Draw(dc, FALSE);
    m_lastPoint = CPoint(x, y);
    dc->SetROP2(R2_COPYPEN);
}

void CSimbol::EndOutlineDrag(IGraficView* view, CDC* dc)
{
    dc->SetROP2(R2_NOT);
    if (m_outlineDrawn)
        Draw(dc, FALSE);
    dc->SetROP2(R2_COPYPEN);
    if (!m_dragRect.EqualRect(&m_bounds))
    {
        const CRect old = m_bounds;
        m_bounds = m_dragRect;
        CRect united;
        // The repaint covers both the place left and the place taken, with a margin of 4 units.
        united.UnionRect(&old, &m_bounds);
        united.InflateRect(4, 4);
        if (view != nullptr)
            view->InvalidateRect(ToDevice(dc, united));
    }
    m_outlineDrawn = FALSE;
}

void CSimbol::OnButtonUp(IGraficView* view, CDC* dc, UINT, int, int)
{
    EndOutlineDrag(view, dc);
}

BOOL CSimbol::AnyChildSelected()
{
    SymbolWalk walk;
    if (!walk.Allowed())
        return FALSE;
    for (CObiectGrafic* child : m_children)
    {
        if (child->IsSelected())
            return TRUE;
        if (child->IsKindOf(RUNTIME_CLASS(CSimbol)) && static_cast<CSimbol*>(child)->AnyChildSelected())
            return TRUE;
    }
    return FALSE;
}

void CSimbol::AddChild(CObiectGrafic* child)
{
    if (child == nullptr)
        return;
    m_children.insert(m_children.begin(), child);
    child->SetOwner(this);
}

void CSimbol::RemoveChild(CObiectGrafic* child)
{
    if (child == nullptr)
        return;
    // Nothing is deleted here, and the owner is cleared even if the child was not in this list.
    m_children.erase(std::remove(m_children.begin(), m_children.end(), child), m_children.end());
    child->SetOwner(nullptr);
}

CRgn* CSimbol::CreateRegion()
{
    auto* region = new CRgn;
    region->CreateRectRgn(m_bounds.left, m_bounds.top, m_bounds.right, m_bounds.bottom);
    return region;
}
