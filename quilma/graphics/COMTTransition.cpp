/*
 * Draws a state transition as a compound line with an open arrow head and keeps its text label in
 * step with the kernel entity. Font and colour come from the document, with fixed defaults when
 * there is none. CreateDecorations makes or refreshes the label, UpdateEnds renews it when the
 * entity's text has changed, and PlaceLabelAfterDrag returns it to its anchor. The last two finish
 * with StateChartRoom, which needs the label's new text and position already set.
 */
#include "quilma/graphics/COMTTransition.h"

#include "framework/gdi/CDC.h"
#include "quilma/graphics/CPunct.h"
#include "quilma/graphics/CRelText.h"
#include "quilma/graphics/GraphicsPorts.h"
#include "quilma/graphics/StateChartRoom.h"
#include "quilma/kernel/QLMKernelInterface.h"
#include "quilma/kernel/QLMProject.h"
#include "quilma/kernel/CGraphicalInfo.h"

#include <iterator>

IMPLEMENT_SERIAL(COMTTransition, CRelatieGraficaCompusa, VERSIONABLE_SCHEMA | 37)

COMTTransition::COMTTransition(CNod* source, CNod* target) : CRelatieGraficaCompusa(source, target) {}

void COMTTransition::GetLabelFont(LOGFONT& font)
{
    font = m_document != nullptr ? m_document->GetTransitionFont() : MakeRecordFont(-10);
}

COLORREF COMTTransition::GetLabelColor()
{
    return m_document != nullptr ? m_document->GetTransitionColor() : 0;
}

// The pen stays selected around the base drawing so that it can take the transition colour. It is
// deselected before DeleteObject, since GDI cannot delete a selected pen.
void COMTTransition::Draw(CDC* dc, BOOL normal)
{
    if (!m_visible)
        return;
    CPen pen;
    if (!pen.CreatePen(PS_SOLID, 0, GetLabelColor()))
        return;
    CPen* old = dc->SelectObject(&pen);
    CRelatieGraficaCompusa::Draw(dc, normal);
    if (old != nullptr)
        dc->SelectObject(old);
    pen.DeleteObject();
}

void COMTTransition::DrawOutline(CDC* dc)
{
    CRelatieGraficaCompusa::DrawOutline(dc);
    const PointList& points = GetPoints();
    // The head needs the last two points.
    if (points.size() < 2)
        return;
    // The route's last point is the tip, and the one before it gives the direction.
    auto last = points.rbegin();
    const CPoint p1((*last)->x, (*last)->y);
    const CPoint p2((*std::next(last))->x, (*std::next(last))->y);
    const int x1 = p1.x, y1 = p1.y, x2 = p2.x;
    CPoint a, b;
    if (x1 == x2 && p2.y < y1)
    {
        a = CPoint(x1 - 5, y1 - 5);
        b = CPoint(x1 + 5, y1 - 5);
    }
    else if (x1 == x2)
    {
        a = CPoint(x1 - 5, y1 + 5);
        b = CPoint(x1 + 5, y1 + 5);
    }
    else
    {
        // The head opens toward the previous point: tip 100, 50 reached from 60, 50 gives wings at
        // 95, 45 and 95, 55. A slanted last segment gets this horizontal head as well.
        const int e = x2 < x1 ? -5 : 5;
        a = CPoint(x1 + e, y1 - 5);
        b = CPoint(x1 + e, y1 + 5);
    }
    dc->MoveTo(a.x, a.y);
    dc->LineTo(x1, y1);
    dc->LineTo(b.x, b.y);
}

void COMTTransition::CreateDecorations()
{
    CRelatieGraficaCompusa::CreateDecorations();
    if (m_entityId == 0)
        return;
    QLMKernelInterface* kernel = GetKernelInterface();
    const CString text =
        kernel != nullptr && kernel->GetProject() != nullptr ? kernel->GetDisplayText(m_entityId) : CString();
    // An existing label is reused and placed again about its own centre, so repeated calls neither
    // add a second label nor send it back to the middle of the route.
    if (m_label != nullptr)
    {
        m_label->SetText(text);
        const CPoint centre = m_label->GetCenter();
        m_label->Place(centre.x, centre.y);
        return;
    }
    // At the middle of the route (the bounds of a line just made may not be
    // set yet), where the label returns when it joins the document: a label
    // anchored at the origin is drawn at the diagram's corner.
    const CPoint middle = GetPoints().size() >= 2 ? GetMidPoint() : GetCenter();
    m_label = new CRelText(this, text, middle.x, middle.y);
    m_label->Place(middle.x, middle.y);
}

void COMTTransition::UpdateEnds()
{
    CRelatieGraficaCompusa::UpdateEnds();
    QLMKernelInterface* kernel = GetKernelInterface();
    // The entity is looked up first, so a transition whose entity has left the project keeps its
    // last text.
    if (m_label == nullptr || m_entityId == 0 || kernel == nullptr || kernel->GetProject() == nullptr ||
        kernel->GetProject()->GetEntity(m_entityId) == nullptr)
        return;
    const CString text = kernel->GetDisplayText(m_entityId);
    // Unchanged text ends here, which leaves the label's position untouched on ordinary updates.
    if (text == m_label->GetText())
        return;
    m_label->SetText(text);
    const CPoint centre = m_label->GetCenter();
    m_label->Place(centre.x, centre.y);
    // A longer text must not run over the boxes beside it.
    StateChartRoom::PlaceLabelClear(this);
}

// Unlike UpdateEnds, this moves the label even when its text is the same. Without a live entity
// the old text is kept, but the label still goes to the anchor.
void COMTTransition::PlaceLabelAfterDrag()
{
    CPoint anchor;
    GetLabelAnchor(anchor);
    QLMKernelInterface* kernel = GetKernelInterface();
    if (m_label == nullptr || GetPoints().size() < 2)
        return;
    if (m_entityId != 0 && kernel != nullptr && kernel->GetProject() != nullptr &&
        kernel->GetProject()->GetEntity(m_entityId) != nullptr)
        m_label->SetText(kernel->GetDisplayText(m_entityId));
    m_label->Place(anchor.x, anchor.y);
    m_label->SetProgramPlaced(TRUE);
    StateChartRoom::PlaceLabelClear(this);
}

void COMTTransition::OnContextMenu(IGraficView* view, CDC* dc, UINT, int x, int y)
{
    if (view == nullptr || dc == nullptr)
        return;
    std::vector<UINT> grayed;
    if (!HasProperties())
        grayed.push_back(31095);
    CPoint point(x, y);
    // The point goes from logical to device units before the view turns it into screen
    // coordinates; the reverse order would convert the wrong units.
    dc->LPtoDP(&point);
    view->ClientToScreen(point);
    view->TrackPopupMenu(5, point, grayed, {});
}
