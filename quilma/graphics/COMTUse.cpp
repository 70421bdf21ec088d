/*
 * Draws, stores and guards the deletion of a use between two modules. The constructors, Serialize
 * and GetUseInfo see to it that the symbol holds a CModuleUseGraphicalInfo, from which
 * GetLineColor picks the colour by the implied flag. DrawOutline brings the ends up to date before
 * it reads the points, then draws route, arrow head and caption. PrepareToDelete consults the
 * kernel entity behind the symbol and may refuse.
 */
#include "quilma/graphics/COMTUse.h"

#include "framework/core/CArchive.h"
#include "framework/gdi/CDC.h"
#include "quilma/graphics/CPunct.h"
#include "quilma/graphics/GraphicsPorts.h"
#include "quilma/graphics/RelationLineStyle.h"
#include "quilma/kernel/QLMModule.h"
#include "quilma/kernel/QLMModuleUse.h"
#include "quilma/kernel/QLMProject.h"
#include "quilma/kernel/CModuleUseGraphicalInfo.h"

#include <iterator>

IMPLEMENT_SERIAL(COMTUse, CRelatieGraficaCompusa, VERSIONABLE_SCHEMA | 37)

namespace
{
// "You can't delete this use relation,because one class from the source
// module makes use of one class from the target module."
const char* const kUseStillNeeded = "You can't delete this use relation,because one class from the source module "
                                    "makes use of one class from the target module.";
} // namespace

COMTUse::COMTUse()
{
    if (m_graphicalInfo == nullptr)
        SetGraphicalInfo(new CModuleUseGraphicalInfo);
}

COMTUse::COMTUse(CNod* source, CNod* target, BOOL userCreated) : CRelatieGraficaCompusa(source, target)
{
    // The member is a BYTE, so a BOOL such as 256 would be cut to 0 if it were stored unconverted.
    m_userCreated = userCreated ? TRUE : FALSE;
    if (m_graphicalInfo == nullptr)
        SetGraphicalInfo(new CModuleUseGraphicalInfo);
}

void COMTUse::Serialize(CArchive& ar)
{
    CRelatieGraficaCompusa::Serialize(ar);
    if (ar.IsStoring())
    {
        ar << LONG(m_implied ? 1 : 0) << LONG(m_userCreated ? 1 : 0);
        return;
    }
    // A record of schema 33 ends before the two flags, so reading them there would eat into the
    // data that follows.
    if (SchemaAtLeast(GetSchema(), 34))
    {
        LONG implied = 0, userCreated = 0;
        ar >> implied >> userCreated;
        m_implied = implied != 0;
        m_userCreated = userCreated != 0;
    }
    else
    {
        m_implied = FALSE;
        m_userCreated = TRUE;
    }
    // Called for its side effect: the archive may have held no drawing attributes, or some of
    // another kind.
    GetUseInfo();
}

CModuleUseGraphicalInfo* COMTUse::GetUseInfo()
{
    // A record of another kind is replaced and freed, so a pointer to it must not be kept across
    // this call.
    if (m_graphicalInfo == nullptr || !m_graphicalInfo->IsKindOf(RUNTIME_CLASS(CModuleUseGraphicalInfo)))
        SetGraphicalInfo(new CModuleUseGraphicalInfo);
    return static_cast<CModuleUseGraphicalInfo*>(m_graphicalInfo);
}

COLORREF COMTUse::GetLabelColor()
{
    return m_document != nullptr ? m_document->GetUseColor() : CRelatieGraficaCompusa::GetLabelColor();
}

COLORREF COMTUse::GetLineColor()
{
    if (m_document == nullptr)
        return CRelatieGraficaCompusa::GetLabelColor();
    CModuleUseGraphicalInfo* info = GetUseInfo();
    return COLORREF(m_implied ? info->GetEffectiveUseColor() : info->GetLineColor());
}

void COMTUse::DrawOutline(CDC* dc)
{
    if (m_source != nullptr && m_target != nullptr)
    {
        // The ends are settled on each draw, before the points are read, so the route fits the
        // present boxes.
        RecomputeEnds();
        KeepControlVertexInTheMiddle();
    }
    const PointList& points = GetPoints();
    if (points.empty())
        return;
    const COLORREF color = GetLineColor();
    CPen pen;
    // GDI draws dotted lines only with thin pens; width 0 stays one pixel wide under any mapping.
    if (!pen.CreatePen(PS_DOT, 0, color))
        return;
    CPen* oldPen = dc->SelectObject(&pen);
    // In opaque mode GDI fills the gaps between the dots with the background colour, hence its
    // restoration right after the route.
    const COLORREF oldBackground = dc->SetBkColor(0);
    dc->MoveTo(points.front()->x, points.front()->y);
    for (auto it = std::next(points.begin()); it != points.end(); ++it)
        dc->LineTo((*it)->x, (*it)->y);
    dc->SetBkColor(oldBackground);
    if (points.size() >= 2)
    {
        const int x = points.back()->x, y = points.back()->y;
        const int px = (*std::next(points.rbegin()))->x, py = (*std::next(points.rbegin()))->y;
        POINT head[4];
        // The head points along an axis, and any difference in x makes it horizontal. From (100,
        // 50) to (100, 80) its base runs from (95, 75) to (105, 75); from (0, 0) to (3, 90) it
        // points right, with its base at x = -2.
        if (x == px && y > py)
            head[0] = {x - 5, y - 5}, head[1] = {x, y}, head[2] = {x + 5, y - 5};
        else if (x == px)
            head[0] = {x - 5, y + 5}, head[1] = {x, y}, head[2] = {x + 5, y + 5};
        else if (x > px)
            head[0] = {x - 5, y - 5}, head[1] = {x, y}, head[2] = {x - 5, y + 5};
        else
            head[0] = {x + 5, y - 5}, head[1] = {x, y}, head[2] = {x + 5, y + 5};
        head[3] = head[0];
        CBrush brush;
        if (brush.CreateSolidBrush(color))
        {
            // The old brush goes back before this block ends, since the new one is destroyed there
            // and must not be selected then.
            CGdiObject* oldBrush = dc->SelectObject(&brush);
            dc->Polygon(head, 4);
            if (oldBrush != nullptr)
                dc->SelectObject(oldBrush);
        }
    }
    if (oldPen != nullptr)
        dc->SelectObject(oldPen);
    DrawStereotype(dc);
}

BOOL COMTUse::PrepareToDelete()
{
    QLMProjectEntity* entity = GetEntity();
    if (entity != nullptr && entity->IsKindOf(RUNTIME_CLASS(QLMModuleUse)))
    {
        auto* use = static_cast<QLMModuleUse*>(entity);
        QLMDiagramEntity* client = use->GetSource();
        QLMDiagramEntity* supplier = use->GetTarget();
        // Just the references from client to supplier count; those in the other direction do not
        // hold the use.
        if (client != nullptr && supplier != nullptr && client->IsKindOf(RUNTIME_CLASS(QLMModule)) &&
            supplier->IsKindOf(RUNTIME_CLASS(QLMModule)) &&
            static_cast<QLMModule*>(client)->HasReferencesTo(supplier->GetId()))
        {
            // Without a project the message is lost, but the refusal stands.
            if (QLMProject* project = use->GetProject())
                project->SetPendingMessage(kUseStillNeeded);
            return FALSE;
        }
    }
    CRelatieGraficaCompusa::PrepareToDelete();
    return TRUE;
}

void COMTUse::OnContextMenu(IGraficView* view, CDC* dc, UINT, int x, int y)
{
    TrackUseRelationMenu(view, dc, x, y);
}
