#include "quilma/graphics/COMTClassAsoc.h"

#include "framework/gdi/CDC.h"
#include "quilma/graphics/GraphicsPorts.h"
#include "quilma/graphics/RelationLineStyle.h"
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
    if (!pen.CreatePen(PS_DOT, 0, RelationLineColor(this)))
        return;
    CPen* old = dc->SelectObject(&pen);
    dc->MoveTo(GetStart());
    dc->LineTo(GetEnd());
    DrawStereotype(dc);
    if (old != nullptr)
        dc->SelectObject(old);
}
