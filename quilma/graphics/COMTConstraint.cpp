/*
 * Draws a constraint as a dotted line with two open wings at its end point and supplies its label
 * colour, label font and bounds. Both constructors make sure the relation record exists, and the
 * line and the label take the same relation colour.
 */
#include "quilma/graphics/COMTConstraint.h"

#include "framework/gdi/CDC.h"
#include "quilma/graphics/GraphicsPorts.h"
#include "quilma/graphics/RelationLineStyle.h"
#include "quilma/kernel/CGraphicalInfo.h"

IMPLEMENT_SERIAL(COMTConstraint, CRelatieGraficaSimpla, VERSIONABLE_SCHEMA | 37)

COMTConstraint::COMTConstraint()
{
    EnsureRelationRecord(this);
}

COMTConstraint::COMTConstraint(CNod* source, CNod* target) : CRelatieGraficaSimpla(source, target)
{
    EnsureRelationRecord(this);
}

COLORREF COMTConstraint::GetLabelColor()
{
    return RelationLineColor(this);
}

void COMTConstraint::GetLabelFont(LOGFONT& font)
{
    font = m_document != nullptr ? m_document->GetRelationLabelFont() : MakeRecordFont(-10);
}

CRect COMTConstraint::GetRect()
{
    CRect r(GetStart().x, GetStart().y, GetEnd().x, GetEnd().y);
    r.NormalizeRect();
    // The margin keeps a horizontal or vertical line from having an empty rectangle.
    r.InflateRect(5, 5);
    return r;
}

void COMTConstraint::Draw(CDC* dc, BOOL normal)
{
    if (!m_visible)
        return;
    CPen pen;
    if (!pen.CreatePen(PS_DOT, 0, RelationLineColor(this)))
        return;
    // Selected ahead of the base drawing and kept through both wings; it is put back before the
    // stereotype is drawn.
    CPen* old = dc->SelectObject(&pen);
    CRelatieGraficaSimpla::Draw(dc, normal);
    const auto wings = ConstraintWings(GetStart(), GetEnd());
    dc->MoveTo(GetEnd());
    dc->LineTo(wings[0]);
    dc->MoveTo(GetEnd());
    dc->LineTo(wings[1]);
    if (old != nullptr)
        dc->SelectObject(old);
    DrawStereotype(dc);
}
