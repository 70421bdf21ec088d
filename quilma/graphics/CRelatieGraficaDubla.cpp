/*
 * Represents one relation by two complete lines, a straight one and a polyline, and shows the one
 * m_polylineShown selects. Drawing, hit testing and the rectangle come from Shown(), while
 * geometry changes, node moves and mouse events go to both, so the hidden line keeps up with the
 * nodes. Both lines are owned here and used without null checks, so they must exist from
 * construction to destruction. PrepareToDelete detaches them from their nodes; the destructor then
 * just hands them to the reclaimer.
 */
#include "quilma/graphics/CRelatieGraficaDubla.h"

#include "framework/core/CArchive.h"
#include "framework/core/CException.h"
#include "quilma/graphics/CNod.h"
#include "quilma/graphics/CRelatieGraficaCompusa.h"
#include "quilma/graphics/CRelatieGraficaSimpla.h"
#include "quilma/kernel/GarbageCollector.h"

IMPLEMENT_SERIAL(CRelatieGraficaDubla, CRelatieGrafica, VERSIONABLE_SCHEMA | 37)

CRelatieGraficaDubla::CRelatieGraficaDubla()
    : m_straight(new CRelatieGraficaSimpla), m_polyline(new CRelatieGraficaCompusa)
{
}

CRelatieGraficaDubla::~CRelatieGraficaDubla()
{
    GarbageCollector* reclaimer = GarbageCollector::GetInstance();
    reclaimer->Free(m_straight);
    reclaimer->Free(m_polyline);
    m_straight = nullptr;
    m_polyline = nullptr;
}

void CRelatieGraficaDubla::Serialize(CArchive& ar)
{
    // The line fields of the base are not part of the record.
    CObiectGrafic::Serialize(ar);
    // The order is the flag, the straight line, the polyline; loading has to read in the same
    // order.
    if (ar.IsStoring())
    {
        ar << LONG(m_polylineShown ? 1 : 0);
        ar.WriteObject(m_straight);
        ar.WriteObject(m_polyline);
        return;
    }
    LONG shown = 0;
    ar >> shown;
    // ReadObject is given the expected class to check against, which the static_cast relies on.
    auto* straight = static_cast<CRelatieGraficaSimpla*>(ar.ReadObject(RUNTIME_CLASS(CRelatieGraficaSimpla)));
    auto* polyline = static_cast<CRelatieGraficaCompusa*>(ar.ReadObject(RUNTIME_CLASS(CRelatieGraficaCompusa)));
    // Both lines are this line's own: none missing, not the same object twice.
    if (straight == nullptr || polyline == nullptr ||
        static_cast<CObiectGrafic*>(straight) == static_cast<CObiectGrafic*>(polyline))
        AfxThrowArchiveException(CArchiveException::badIndex, ar.m_strFileName);
    // The members change after both objects have been read and checked, so a failed read leaves
    // the present lines in place.
    m_polylineShown = shown != 0;
    GarbageCollector* reclaimer = GarbageCollector::GetInstance();
    // An object that is already the member must not be freed, since it is stored again below.
    if (m_straight != straight)
        reclaimer->Free(m_straight);
    if (m_polyline != polyline)
        reclaimer->Free(m_polyline);
    m_straight = straight;
    m_polyline = polyline;
}

CRelatieGrafica* CRelatieGraficaDubla::Shown() const
{
    // The cast gives both branches a common type.
    return m_polylineShown ? static_cast<CRelatieGrafica*>(m_polyline) : m_straight;
}

// Copies straight to straight and polyline to polyline, and succeeds if either had something to
// copy. Which line is shown is not copied. Null or another kind of object gives FALSE.
BOOL CRelatieGraficaDubla::CopyGeometry(const CObiectGrafic* from)
{
    const auto* other = dynamic_cast<const CRelatieGraficaDubla*>(from);
    if (other == nullptr)
        return FALSE;
    // Both results are taken before the ||, which would otherwise skip the polyline once the
    // straight line had succeeded.
    const BOOL straight = m_straight->CopyGeometry(other->m_straight);
    const BOOL polyline = m_polyline->CopyGeometry(other->m_polyline);
    return straight || polyline;
}

void CRelatieGraficaDubla::SetDocument(IGraficDoc* document)
{
    CRelatieGrafica::SetDocument(document);
    m_straight->SetDocument(document);
    m_polyline->SetDocument(document);
}

// The flag goes to the inner lines too, because they are drawn and tested as objects with their
// own state.
void CRelatieGraficaDubla::SetVisible(BOOL visible)
{
    CObiectGrafic::SetVisible(visible);
    m_straight->SetVisible(visible);
    m_polyline->SetVisible(visible);
}

void CRelatieGraficaDubla::Draw(CDC* dc, BOOL normal)
{
    if (m_visible)
        Shown()->Draw(dc, normal);
}

void CRelatieGraficaDubla::DrawHandles(CDC* dc)
{
    Shown()->DrawHandles(dc);
}

// The hidden line's route cannot be hit here, even where it differs from the shown one.
BOOL CRelatieGraficaDubla::HitTest(int x, int y)
{
    return m_visible && Shown()->HitTest(x, y);
}

CRect CRelatieGraficaDubla::GetRect()
{
    return Shown()->GetRect();
}

// Selecting either this object or the shown line counts.
BOOL CRelatieGraficaDubla::IsInSelection()
{
    return m_selected || Shown()->IsInSelection();
}

BOOL CRelatieGraficaDubla::CanDragWithSelection()
{
    return Shown()->CanDragWithSelection();
}

// The nodes know the two inner lines, so it is these that are removed from them, not this object.
BOOL CRelatieGraficaDubla::PrepareToDelete()
{
    for (CRelatieGrafica* line : {static_cast<CRelatieGrafica*>(m_straight), static_cast<CRelatieGrafica*>(m_polyline)})
    {
        CNod* source = line->GetSource();
        CNod* target = line->GetTarget();
        if (source != nullptr)
            source->RemoveLine(line);
        // A self-relation has one node at both ends, and its line is removed from it once.
        if (target != nullptr && target != source)
            target->RemoveLine(line);
        // The ends are cleared after the removal, leaving the lines without pointers to nodes that
        // may go away.
        line->SetSource(nullptr);
        line->SetTarget(nullptr);
    }
    return TRUE;
}

void CRelatieGraficaDubla::UpdateSourceEnd()
{
    m_straight->UpdateSourceEnd();
    m_polyline->UpdateSourceEnd();
}

void CRelatieGraficaDubla::UpdateTargetEnd()
{
    m_straight->UpdateTargetEnd();
    m_polyline->UpdateTargetEnd();
}

void CRelatieGraficaDubla::NodeMoved(CNod* node, int dx, int dy)
{
    m_straight->NodeMoved(node, dx, dy);
    m_polyline->NodeMoved(node, dx, dy);
}

// Both lines get the press, the moves and the release, as each keeps its own drag state between
// them; the polyline, for one, ignores a release if no press armed it.
void CRelatieGraficaDubla::OnButtonDown(IGraficView* view, CDC* dc, UINT flags, int x, int y)
{
    m_straight->OnButtonDown(view, dc, flags, x, y);
    m_polyline->OnButtonDown(view, dc, flags, x, y);
}

void CRelatieGraficaDubla::OnMouseMove(IGraficView* view, CDC* dc, UINT flags, int x, int y)
{
    m_straight->OnMouseMove(view, dc, flags, x, y);
    m_polyline->OnMouseMove(view, dc, flags, x, y);
}

void CRelatieGraficaDubla::OnButtonUp(IGraficView* view, CDC* dc, UINT flags, int x, int y)
{
    m_straight->OnButtonUp(view, dc, flags, x, y);
    m_polyline->OnButtonUp(view, dc, flags, x, y);
}

// The offsets are ignored: both lines are rebuilt from where their nodes are now. The polyline
// gets its initial route again, so bends made by dragging are lost. A line with an end missing
// stays put.
void CRelatieGraficaDubla::MoveBy(int, int)
{
    CNod* source = m_straight->GetSource();
    CNod* target = m_straight->GetTarget();
    if (source != nullptr && target != nullptr)
    {
        const CPoint a = m_straight->GetAttachPoint(source);
        const CPoint b = m_straight->GetAttachPoint(target);
        m_straight->SetEndPoints(a.x, a.y, b.x, b.y);
        // The end points were set to the attach points, so the line still has to be cut at the
        // nodes.
        m_straight->ClipToNodes();
    }
    if (m_polyline->GetSource() != nullptr && m_polyline->GetTarget() != nullptr)
        m_polyline->BuildInitialRoute();
}

// Unlike MoveBy, this fits the polyline's ends and keeps its inner bends where the nodes do not
// cover them.
void CRelatieGraficaDubla::FitEnds()
{
    m_straight->ClipToNodes();
    m_polyline->RecomputeEnds();
}

void CRelatieGraficaDubla::NormalizeSourceEnd()
{
    m_straight->NormalizeSourceEnd();
    m_polyline->NormalizeSourceEnd();
}

void CRelatieGraficaDubla::NormalizeTargetEnd()
{
    m_straight->NormalizeTargetEnd();
    m_polyline->NormalizeTargetEnd();
}

// The polyline's former bends are replaced by a single one: (0, 0) to (30, 20) runs through (0,
// 20).
void CRelatieGraficaDubla::SetEndPoints(int x1, int y1, int x2, int y2)
{
    m_straight->SetEndPoints(x1, y1, x2, y2);
    m_polyline->SetRouteAndBounds(CPoint(x1, y1), CPoint(x2, y2));
}
