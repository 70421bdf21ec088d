/*
 * Draws the dotted link between an association and its class box, and keeps the visibility of the
 * symbols around it in step. Label colour and font come from the document, with defaults for a
 * link that has none. Show goes from the link's entity to the class and the association and finds
 * their symbols through the application; since those symbols can call the link again, the order of
 * its steps matters.
 */
#include "quilma/graphics/COMTClassAsoc.h"

#include "framework/gdi/CDC.h"
#include "quilma/graphics/GraphicsPorts.h"
#include "quilma/graphics/RelationLineStyle.h"
#include "quilma/graphics/SymbolWalk.h"
#include "framework/core/Assert.h"
#include "quilma/kernel/QLMAssociation.h"
#include "quilma/kernel/QLMAssociationClass.h"
#include "quilma/kernel/QLMKernelInterface.h"
#include "quilma/kernel/QLMSimpleClass.h"
#include "quilma/kernel/CGraphicalInfo.h"

IMPLEMENT_SERIAL(COMTClassAsoc, CRelatieGraficaSimpla, VERSIONABLE_SCHEMA | 37)

COMTClassAsoc::COMTClassAsoc()
{
    EnsureRelationRecord(this);
}

COMTClassAsoc::COMTClassAsoc(CNod* source, CNod* target) : CRelatieGraficaSimpla(source, target)
{
    EnsureRelationRecord(this);
}

COLORREF COMTClassAsoc::GetLabelColor()
{
    return m_document != nullptr ? m_document->GetAssociationColor() : 0;
}

void COMTClassAsoc::GetLabelFont(LOGFONT& font)
{
    font = m_document != nullptr ? m_document->GetRelationLabelFont() : MakeRecordFont(-10);
}

CRect COMTClassAsoc::GetRect()
{
    // The end may lie left of or below the start, and inflating such a reversed rectangle would
    // shrink it. From (100, -40) to (60, -90) the result is 55 to 105 across and -95 to -35 in
    // height.
    CRect r(GetStart().x, GetStart().y, GetEnd().x, GetEnd().y);
    r.NormalizeRect();
    r.InflateRect(5, 5);
    return r;
}

void COMTClassAsoc::Draw(CDC* dc, BOOL)
{
    if (!m_visible)
        return;
    CPen pen;
    // GDI draws a dotted pen only at a width of one pixel, which 0 gives at any scale.
    if (!pen.CreatePen(PS_DOT, 0, RelationLineColor(this)))
        return;
    CPen* old = dc->SelectObject(&pen);
    dc->MoveTo(GetStart());
    dc->LineTo(GetEnd());
    DrawStereotype(dc);
    if (old != nullptr)
        dc->SelectObject(old);
}

void COMTClassAsoc::Show(BOOL visible, BOOL withLines)
{
    CObiectGrafic::Show(visible, withLines);
    auto* link = dynamic_cast<QLMAssociationClass*>(GetEntity());
    if (link == nullptr)
    {
        AfxAssertFailedLine("Omtob", __LINE__, "the link's entity exists");
        return;
    }
    QLMKernelInterface* kernel = GetKernelInterface();
    IKernelApplication* application = kernel != nullptr ? kernel->GetApplication() : nullptr;
    if (application == nullptr)
        return;
    SymbolWalk walk;
    if (!walk.Allowed())
        return;
    auto symbolOf = [application](QLMProjectEntity* entity)
    { return entity != nullptr ? application->FindSymbol(entity->GetId()) : nullptr; };
    // The visibility tests end the calls back from the class box and the line.
    if (visible)
    {
        if (CObiectGrafic* box = symbolOf(link->GetTarget()); box != nullptr && box->IsVisible() != visible)
            box->Show(visible, withLines);
    }
    QLMAssociation* association = link->GetSource();
    if (CObiectGrafic* line = symbolOf(association); line != nullptr && line->IsVisible() != visible)
        line->Show(visible, withLines);
    if (!visible || association == nullptr)
        return;
    // The ends only get their flag set; their Show, with its further effects on other symbols,
    // does not run. Hiding the link leaves them as they are.
    for (QLMDiagramEntity* end : {association->GetSource(), association->GetTarget()})
        if (CObiectGrafic* box = symbolOf(end))
            box->SetVisible(TRUE);
}
