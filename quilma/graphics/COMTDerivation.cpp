/*
 * Draws a derivation and ties the line to the class box it leads to. Showing, hiding or deleting
 * the line carries over to that box, which Show finds through the relation's source entity and
 * PrepareToDelete through the line's target node.
 */
#include "quilma/graphics/COMTDerivation.h"

#include "framework/gdi/CDC.h"
#include "quilma/graphics/CNod.h"
#include "quilma/graphics/CPunct.h"
#include "quilma/graphics/GraphicsPorts.h"
#include "quilma/graphics/RelationLineStyle.h"
#include "quilma/graphics/SymbolWalk.h"
#include "framework/core/Assert.h"
#include "quilma/kernel/QLMKernelInterface.h"
#include "quilma/kernel/QLMDiagramEntity.h"
#include "quilma/kernel/CGraphicalInfo.h"

#include <iterator>

IMPLEMENT_SERIAL(COMTDerivation, CRelatieGraficaCompusa, VERSIONABLE_SCHEMA | 37)

COMTDerivation::COMTDerivation()
{
    EnsureRelationRecord(this);
}

COMTDerivation::COMTDerivation(CNod* source, CNod* target) : CRelatieGraficaCompusa(source, target)
{
    EnsureRelationRecord(this);
}

COLORREF COMTDerivation::GetLabelColor()
{
    return RelationLineColor(this);
}

void COMTDerivation::GetLabelFont(LOGFONT& font)
{
    font = m_document != nullptr ? m_document->GetDerivationLabelFont() : MakeRecordFont(-10);
}

void COMTDerivation::DrawOutline(CDC* dc)
{
    const COLORREF color = RelationLineColor(this);
    CPen dotted;
    if (!dotted.CreatePen(PS_DOT, 0, color))
        return;
    CPen* oldPen = dc->SelectObject(&dotted);
    CRelatieGraficaCompusa::DrawOutline(dc);
    // The dotted pen goes back before the triangle is drawn, so the triangle's outline uses the
    // earlier pen and only its fill has the relation colour.
    if (oldPen != nullptr)
        dc->SelectObject(oldPen);
    const PointList& points = GetPoints();
    CBrush brush;
    if (points.size() < 2 || !brush.CreateSolidBrush(color))
        return;
    CGdiObject* oldBrush = dc->SelectObject(&brush);
    auto first = points.begin();
    // The first route point and its neighbour give the triangle its place and direction.
    const CPoint p1((*first)->x, (*first)->y);
    const CPoint p2((*std::next(first))->x, (*std::next(first))->y);
    const auto head = DerivationHead(p1, p2);
    dc->Polygon(head.data(), int(head.size()));
    if (oldBrush != nullptr)
        dc->SelectObject(oldBrush);
}

void COMTDerivation::OnContextMenu(IGraficView* view, CDC* dc, UINT, int x, int y)
{
    TrackUseRelationMenu(view, dc, x, y);
}

BOOL COMTDerivation::PrepareToDelete()
{
    const BOOL result = CRelatieGraficaCompusa::PrepareToDelete();
    CNod* target = GetTarget();
    // A box that is already selected is left alone; otherwise it is selected before being
    // prepared. The returned result is the line's own, whatever the box answers.
    if (target != nullptr && !target->IsSelected())
    {
        target->Select();
        target->PrepareToDelete();
    }
    return result;
}

void COMTDerivation::Show(BOOL visible, BOOL withLines)
{
    // Calls the CObiectGrafic version directly, so the line's visibility is set before any early
    // return below.
    CObiectGrafic::Show(visible, withLines);
    QLMProjectEntity* entity = GetEntity();
    if (entity == nullptr)
    {
        AfxAssertFailedLine("Omtob", __LINE__, "the derivation's entity exists");
        return;
    }
    QLMKernelInterface* kernel = GetKernelInterface();
    IKernelApplication* application = kernel != nullptr ? kernel->GetApplication() : nullptr;
    auto* relation = dynamic_cast<QLMRelation*>(entity);
    QLMDiagramEntity* instantiation = relation != nullptr ? relation->GetSource() : nullptr;
    if (application == nullptr || instantiation == nullptr)
        return;
    // The walk object stays alive during the nested Show call; when it does not allow the step,
    // the box keeps its visibility.
    SymbolWalk walk;
    if (!walk.Allowed())
        return;
    if (CObiectGrafic* box = application->FindSymbol(instantiation->GetId()))
        box->Show(visible, withLines);
}
