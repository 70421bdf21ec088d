/*
 * Draws the communication line of a use-case diagram and opens its popup menu. Both read the
 * navigation value from the use-case model by the line's entity id, so the arrowhead and the
 * grayed entries follow the same state. The value works as two bits, one for each direction.
 */
#include "quilma/graphics/COMTCommunicates.h"

#include "framework/core/Assert.h"
#include "quilma/graphics/UseCaseLines.h"

IMPLEMENT_SERIAL(COMTCommunicates, CRelatieGraficaCompusa, VERSIONABLE_SCHEMA | 37)

COMTCommunicates::COMTCommunicates(CNod* source, CNod* target) : CRelatieGraficaCompusa(source, target)
{
}

void COMTCommunicates::DrawOutline(CDC* dc)
{
    const PointList& points = GetPoints();
    if (points.size() < 2)
        return;
    const COLORREF color = m_document != nullptr ? LookOfUseCaseDiagram(m_document).communicatesColor : 0;
    CPen pen;
    // Without a pen nothing is drawn, not even the arrowhead.
    if (!pen.CreatePen(PS_SOLID, 0, color))
        return;
    CPen* oldPen = dc->SelectObject(&pen);
    DrawRoutePointToPoint(this, dc);
    IUseCaseModel* model = GetUseCaseModel();
    const int navigation = model != nullptr ? model->GetNavigation(m_entityId) : 0;
    ASSERT(navigation != 0);
    if (navigation == 1 || navigation == 2)
    {
        CPoint a, b;
        if (navigation == 1)
        {
            // The head's tip is a, the end vertex; b is its neighbour, so the head lies along the
            // last segment rather than the whole route.
            auto last = points.rbegin();
            a = CPoint((*last)->x, (*last)->y);
            b = CPoint((*std::next(last))->x, (*std::next(last))->y);
        }
        else
        {
            auto first = points.begin();
            a = CPoint((*first)->x, (*first)->y);
            b = CPoint((*std::next(first))->x, (*std::next(first))->y);
        }
        const auto head = UseCaseArrowHead(a, b, 5, 5);
        CGdiObject* oldBrush = dc->SelectStockObject(BLACK_BRUSH);
        dc->Polygon(head.data(), int(head.size()));
        if (oldBrush != nullptr)
            dc->SelectObject(oldBrush);
    }
    // The pen is local and must leave the device context before its destructor deletes it.
    if (oldPen != nullptr)
        dc->SelectObject(oldPen);
}

void COMTCommunicates::OnContextMenu(IGraficView* view, CDC* dc, UINT, int x, int y)
{
    if (view == nullptr || dc == nullptr)
        return;
    IUseCaseModel* model = GetUseCaseModel();
    const int navigation = model != nullptr ? model->GetNavigation(m_entityId) : 0;
    std::vector<UINT> grayed;
    // Navigation 1 grays only the second entry, 2 only the first, 3 neither and 0 both. A missing
    // model counts as 0.
    if ((navigation & 1) == 0)
        grayed.push_back(GrayedPosition(0));
    if ((navigation & 2) == 0)
        grayed.push_back(GrayedPosition(1));
    if (model == nullptr || model->GetInterfaceObject(m_entityId) == 0)
        grayed.push_back(32934);
    if (model == nullptr || model->GetScenario(model->GetUseCaseEnd(m_entityId)) == 0)
        grayed.push_back(32940);
    CPoint point(x, y);
    dc->LPtoDP(&point);
    view->ClientToScreen(point);
    view->TrackPopupMenu(23, point, grayed, {});
}
