/*
 * Draws an association line with the texts and symbols of both ends, and answers hits, menus and
 * tooltips on them. CreateDecorations measures the qualifiers, the end updates turn those sizes
 * into boxes, and Draw places the rest from the roles and stores the text rectangles that hit
 * testing and GetRect use later. The sides are crossed: the client's name and multiplicity stand
 * at the first point and the server's at the last, while each role's diamond and qualifier stand
 * at the opposite end. Coordinates have y upward, so a normalized rectangle's top is its lower
 * edge on screen.
 */
#include "quilma/graphics/COMTAssociation.h"

#include "framework/core/CArchive.h"
#include "framework/gdi/CDC.h"
#include "quilma/graphics/CPunct.h"
#include "quilma/graphics/CRelText.h"
#include "quilma/graphics/CVarf.h"
#include "quilma/graphics/ClassMeasure.h"
#include "quilma/graphics/Coordinates.h"
#include "quilma/graphics/GraphicsOptions.h"
#include "quilma/graphics/GraphicsPorts.h"
#include "quilma/kernel/QLMAssociation.h"
#include "quilma/kernel/QLMKernelInterface.h"
#include "quilma/kernel/CAssociationGraphicalInfo.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <utility>

IMPLEMENT_SERIAL(COMTAssociation, CRelatieGraficaCompusa, VERSIONABLE_SCHEMA | 37)

namespace
{
// The archived order is top, left, bottom, right, not the order of the CRect constructor; ReadRect
// has to match it.
void WriteRect(CArchive& ar, const CRect& r)
{
    ar << LONG(r.top) << LONG(r.left) << LONG(r.bottom) << LONG(r.right);
}

CRect ReadRect(CArchive& ar)
{
    LONG top = 0, left = 0, bottom = 0, right = 0;
    ar >> top >> left >> bottom >> right;
    // The values are put back into constructor order here, and each one from the file passes
    // through ClampCoordinate before it is used in any arithmetic.
    return CRect(ClampCoordinate(left), ClampCoordinate(top), ClampCoordinate(right), ClampCoordinate(bottom));
}

CSize ReadSize(CArchive& ar)
{
    LONG cx = 0, cy = 0;
    ar >> cx >> cy;
    return CSize(ClampCoordinate(cx), ClampCoordinate(cy));
}

// Copies what the drawing needs out of the role, which must not be null, nor may its multiplicity
// info.
AssociationEnd EndOf(QLMRole* role)
{
    AssociationEnd end;
    end.roleName = role->GetName();
    end.multiplicity = role->GetMultiplicityInfo()->GetExpression();
    end.aggregation = role->GetAggregation();
    end.navigable = role->IsNavigable();
    end.qualifier = role->GetParameterListText();
    return end;
}

// All four edges count as inside, and the rectangle must be normalized, with top no greater than
// bottom.
BOOL Inside(const CRect& r, int x, int y)
{
    return x >= r.left && x <= r.right && y >= r.top && y <= r.bottom;
}

// Text into a rectangle given with y upward, upper edge first.
void DrawLabelUpward(CDC* dc, const CString& text, CRect r, UINT format)
{
    // Normalized rectangles hold the smaller y in top, but DrawText starts at the upper edge,
    // which is the larger y here. The swap is made on a copy, so the caller's rectangle stays
    // normalized for hit testing.
    std::swap(r.top, r.bottom);
    dc->DrawText(text, &r, format);
}
} // namespace

COMTAssociation::COMTAssociation()
{
    GetAssociationInfo();
}

COMTAssociation::COMTAssociation(CNod* source, CNod* target) : CRelatieGraficaCompusa(source, target)
{
    GetAssociationInfo();
}

int COMTAssociation::GetShowNames()
{
    return GraphicsOptions::GetShowNames();
}

void COMTAssociation::SetShowNames(int value)
{
    GraphicsOptions::SetShowNames(value);
}

// Creates the info on first use and replaces one of another class, such as one the base may have
// set, so the cast below holds and callers need no null check.
CAssociationGraphicalInfo* COMTAssociation::GetAssociationInfo()
{
    if (m_graphicalInfo == nullptr || !m_graphicalInfo->IsKindOf(RUNTIME_CLASS(CAssociationGraphicalInfo)))
        SetGraphicalInfo(new CAssociationGraphicalInfo);
    return static_cast<CAssociationGraphicalInfo*>(m_graphicalInfo);
}

// Reading must follow the writing order value by value. Writing puts out every field; only reading
// looks at the schema, because older files end earlier.
void COMTAssociation::Serialize(CArchive& ar)
{
    CRelatieGraficaCompusa::Serialize(ar);
    if (ar.IsStoring())
    {
        WriteRect(ar, m_serverMultiplicity);
        WriteRect(ar, m_serverRoleRect);
        ar << LONG(m_serverQualifierSize.cx) << LONG(m_serverQualifierSize.cy);
        WriteRect(ar, m_firstQualifierBox);
        WriteRect(ar, m_clientMultiplicity);
        WriteRect(ar, m_clientRoleRect);
        ar << LONG(m_clientQualifierSize.cx) << LONG(m_clientQualifierSize.cy);
        WriteRect(ar, m_lastQualifierBox);
        ar << LONG(GetShowNames()) << LONG(m_firstVertical) << LONG(m_lastVertical);
        return;
    }
    m_serverMultiplicity = ReadRect(ar);
    m_serverRoleRect = ReadRect(ar);
    m_serverQualifierSize = ReadSize(ar);
    m_firstQualifierBox = ReadRect(ar);
    m_clientMultiplicity = ReadRect(ar);
    m_clientRoleRect = ReadRect(ar);
    m_clientQualifierSize = ReadSize(ar);
    m_lastQualifierBox = ReadRect(ar);
    if (SchemaAtLeast(GetSchema(), 2))
    {
        LONG showNames = 0;
        ar >> showNames;
        SetShowNames(showNames);
    }
    // Cleared first, so that an object read from a file older than schema 37 has both role names
    // unturned.
    m_firstVertical = FALSE;
    m_lastVertical = FALSE;
    if (SchemaAtLeast(GetSchema(), 37))
    {
        LONG first = 0, last = 0;
        ar >> first >> last;
        m_firstVertical = first;
        m_lastVertical = last;
    }
}

// Returns pointers to the members themselves, so MoveBy can shift them in place. A rectangle added
// to this list takes part in moving, hit testing and GetRect at once, but not in Serialize or
// CopyGeometry, which name their fields.
std::vector<CRect*> COMTAssociation::Rectangles()
{
    return {&m_serverMultiplicity, &m_clientMultiplicity, &m_firstQualifierBox,
            &m_lastQualifierBox,   &m_serverRoleRect,     &m_clientRoleRect};
}

// On FALSE neither output is touched, so callers must test the result before using the ends.
BOOL COMTAssociation::GetRoles(AssociationEnd& server, AssociationEnd& client)
{
    QLMProjectEntity* entity = GetEntity();
    if (entity == nullptr || !entity->IsKindOf(RUNTIME_CLASS(QLMAssociation)))
        return FALSE;
    auto* association = static_cast<QLMAssociation*>(entity);
    server = EndOf(association->GetServerRole());
    client = EndOf(association->GetClientRole());
    return TRUE;
}

// The drawing methods compare the two points to learn which way the line leaves its end. Equal x
// counts as vertical; anything else is treated as horizontal, to the left or right by x alone. On
// FALSE the outputs keep their values.
BOOL COMTAssociation::EndPoints(BOOL first, CPoint& p1, CPoint& p2)
{
    const PointList& points = GetPoints();
    if (points.size() < 2)
        return FALSE;
    if (first)
    {
        auto it = points.begin();
        p1 = CPoint((*it)->x, (*it)->y);
        p2 = CPoint((*std::next(it))->x, (*std::next(it))->y);
    }
    else
    {
        auto it = points.rbegin();
        p1 = CPoint((*it)->x, (*it)->y);
        p2 = CPoint((*std::next(it))->x, (*std::next(it))->y);
    }
    return TRUE;
}

// Builds the box along the line from the end point, overlapping it by 1, and centred across the
// line. A size of 20 x 12 at (100, 50) with the next point to the right gives x 99 to 120 and y 43
// to 57. With fewer than two points the present box is returned, so the update methods change
// nothing.
CRect COMTAssociation::QualifierBox(BOOL first)
{
    CPoint p1, p2;
    if (!EndPoints(first, p1, p2))
        return first ? m_firstQualifierBox : m_lastQualifierBox;
    const CSize size = first ? m_serverQualifierSize : m_clientQualifierSize;
    const int cx = size.cx, cy = size.cy;
    const int b = cx / 2 + 1;
    const int c = cy / 2 + 1;
    const int x1 = p1.x, y1 = p1.y;
    CRect box;
    if (p1.x == p2.x && p2.y < y1)
        box = CRect(x1 - b, y1 + 1, x1 + b, y1 - cy);
    else if (p1.x == p2.x)
        box = CRect(x1 - b, y1 + cy, x1 + b, y1 - 1);
    else if (p2.x < x1)
        box = CRect(x1 - cx, y1 + c, x1 + 1, y1 - c);
    else
        box = CRect(x1 - 1, y1 + c, x1 + cx, y1 - c);
    box.NormalizeRect();
    return box;
}

void COMTAssociation::UpdateSourceEnd()
{
    CRelatieGraficaCompusa::UpdateSourceEnd();
    // Computed after the base call, so that the box follows the end point as the base leaves it.
    m_firstQualifierBox = QualifierBox(TRUE);
}

void COMTAssociation::UpdateTargetEnd()
{
    CRelatieGraficaCompusa::UpdateTargetEnd();
    m_lastQualifierBox = QualifierBox(FALSE);
}

void COMTAssociation::MoveBy(int dx, int dy)
{
    CRelatieGraficaCompusa::MoveBy(dx, dy);
    // The rectangles are held in absolute coordinates and would stay behind if only the points
    // moved.
    for (CRect* r : Rectangles())
        r->OffsetRect(dx, dy);
}

BOOL COMTAssociation::HitTest(int x, int y)
{
    if (CRelatieGraficaCompusa::HitTest(x, y))
        return TRUE;
    for (CRect* r : Rectangles())
        if (Inside(*r, x, y))
            return TRUE;
    return FALSE;
}

// Later tests overwrite earlier ones, so where areas overlap a role name wins over a qualifier
// box, and a qualifier box over a multiplicity: a point in both a multiplicity and a qualifier box
// gives 2.
int COMTAssociation::HitTestPart(int x, int y)
{
    int part = 0;
    if (Inside(m_serverMultiplicity, x, y) || Inside(m_clientMultiplicity, x, y))
        part = 1;
    if (Inside(m_firstQualifierBox, x, y) || Inside(m_lastQualifierBox, x, y))
        part = 2;
    if (Inside(m_serverRoleRect, x, y))
        part = 1;
    if (Inside(m_clientRoleRect, x, y))
        part = 1;
    return part;
}

CRect COMTAssociation::GetRect()
{
    CRect united = CRelatieGraficaCompusa::GetRect();
    for (CRect* r : Rectangles())
    {
        // Texts not yet drawn and absent qualifiers have rectangles without area, which must not
        // stretch the result.
        if (r->IsRectEmpty())
            continue;
        const CRect before = united;
        united.UnionRect(&before, r);
    }
    united.NormalizeRect();
    return united;
}

CRect COMTAssociation::GetBoundingRect()
{
    CRect united = CRelatieGraficaCompusa::GetBoundingRect();
    const CRect own = GetRect();
    const CRect before = united;
    united.UnionRect(&before, &own);
    united.NormalizeRect();
    return united;
}

// The end rectangles and qualifier sizes are taken only from another association; the base copies
// its share, and decides the result, for any source.
BOOL COMTAssociation::CopyGeometry(const CObiectGrafic* from)
{
    const auto* other = dynamic_cast<const COMTAssociation*>(from);
    if (other != nullptr)
    {
        m_serverMultiplicity = other->m_serverMultiplicity;
        m_clientMultiplicity = other->m_clientMultiplicity;
        m_firstQualifierBox = other->m_firstQualifierBox;
        m_lastQualifierBox = other->m_lastQualifierBox;
        m_serverRoleRect = other->m_serverRoleRect;
        m_clientRoleRect = other->m_clientRoleRect;
        m_serverQualifierSize = other->m_serverQualifierSize;
        m_clientQualifierSize = other->m_clientQualifierSize;
    }
    return CRelatieGraficaCompusa::CopyGeometry(from);
}

void COMTAssociation::GetLabelFont(LOGFONT& font)
{
    font = m_document != nullptr ? m_document->GetRelationLabelFont() : LOGFONT{};
    if (m_document == nullptr)
        CRelatieGraficaCompusa::GetLabelFont(font);
}

COLORREF COMTAssociation::GetLabelColor()
{
    return COLORREF(GetAssociationInfo()->GetLineColor());
}

// Needs an entity with roles; without one it stops after the base's work and leaves the qualifier
// sizes alone. The sizes must be measured before the end updates and Draw, which read them for
// boxes and offsets.
void COMTAssociation::CreateDecorations()
{
    CRelatieGraficaCompusa::CreateDecorations();
    AssociationEnd server, client;
    if (m_entityId != 0 && GetRoles(server, client))
    {
        QLMKernelInterface* kernel = GetKernelInterface();
        const CString name = kernel != nullptr ? kernel->GetName(m_entityId) : CString();
        if (m_label != nullptr)
        {
            m_label->SetText(name);
            // An existing label is laid out again around its own centre, so new text does not pull
            // it back to the middle of the line.
            const CPoint centre = m_label->GetCenter();
            m_label->Place(centre.x, centre.y);
        }
        else
        {
            const CRect r = GetRect();
            const int x = (r.right - r.left) / 2 + r.left;
            const int y = (r.bottom - r.top) / 2 + r.top;
            m_label = new CRelText(this, name, x, y);
            // Laid out at once, so that a later refresh keeps it where it is.
            m_label->Place(x, y);
        }
    }
    else
    {
        return;
    }
    if (m_document != nullptr && m_label != nullptr)
        m_label->SetVisible(GetShowNames());
    LOGFONT font{};
    GetAssociationInfo()->GetQualifierFont(&font);
    ClassMeasure measure;
    const AssociationEnd* ends[2] = {&server, &client};
    CSize* sizes[2] = {&m_serverQualifierSize, &m_clientQualifierSize};
    // Each qualified end gets its text extent plus 4 in width and the font's external leading in
    // height: a text of 30 x 12 with a leading of 2 gives 34 x 14. An unqualified end gets zero,
    // so EndOffset adds nothing there. If the font can't be selected, the sizes not yet reached
    // keep their old values.
    for (int i = 0; i < 2; ++i)
    {
        if (!ends[i]->IsQualified())
        {
            *sizes[i] = CSize(0, 0);
            continue;
        }
        if (!measure.SelectFont(font))
            return;
        const CSize e = measure.Extent(ends[i]->qualifier);
        *sizes[i] = CSize(e.cx + 4, e.cy + measure.ExternalLeading());
    }
}

// Tells how far texts and diamonds must move inward to clear a qualifier box at this end. The box
// extends along the line by its height on a vertical segment and by its width otherwise: a size of
// 34 x 14 gives 14 or 34. The caller passes in `asked` whether a box is to be reckoned with.
int COMTAssociation::EndOffset(BOOL first, BOOL asked)
{
    if (!asked)
        return 0;
    CPoint p1, p2;
    if (!EndPoints(first, p1, p2))
        return 0;
    // The qualifier standing at this end: the server one at the first point.
    const CSize size = first ? m_serverQualifierSize : m_clientQualifierSize;
    return p1.x == p2.x ? size.cy : size.cx;
}

// Draws a rhombus 15 long and 10 across lying on the line, e units in from the end, filled with
// whatever brush the caller has selected. For an end at (100, 50) with the line going right and e
// = 0, the corners are (101, 50), (108, 55), (116, 50) and (108, 45).
void COMTAssociation::DrawDiamond(CDC* dc, BOOL first, int e)
{
    CPoint p1, p2;
    if (!EndPoints(first, p1, p2))
        return;
    const int x1 = p1.x, y1 = p1.y;
    CPoint d[4];
    if (p1.x == p2.x && p2.y < y1)
        d[0] = {x1, y1 - e}, d[1] = {x1 + 5, y1 - e - 7}, d[2] = {x1, y1 - e - 15}, d[3] = {x1 - 5, y1 - e - 7};
    else if (p1.x == p2.x)
        d[0] = {x1, y1 + e + 1}, d[1] = {x1 + 5, y1 + e + 8}, d[2] = {x1, y1 + e + 16}, d[3] = {x1 - 5, y1 + e + 8};
    else if (p2.x < x1)
        d[0] = {x1 - e, y1}, d[1] = {x1 - e - 7, y1 + 5}, d[2] = {x1 - e - 15, y1}, d[3] = {x1 - e - 7, y1 - 5};
    else
        d[0] = {x1 + e + 1, y1}, d[1] = {x1 + e + 8, y1 + 5}, d[2] = {x1 + e + 16, y1}, d[3] = {x1 + e + 8, y1 - 5};
    dc->Polygon(d, 4);
}

// Two strokes run from the end point to 10 units back along the line and 3 to each side: at (100,
// 50) with the line going right they end at (110, 47) and (110, 53). There is no offset parameter,
// so the tip sits on the end point itself.
void COMTAssociation::DrawArrow(CDC* dc, BOOL first)
{
    CPoint p1, p2;
    if (!EndPoints(first, p1, p2))
        return;
    const int x1 = p1.x, y1 = p1.y;
    CPoint a, b;
    if (p1.x == p2.x && p2.y < y1)
        a = {x1 + 3, y1 - 10}, b = {x1 - 3, y1 - 10};
    else if (p1.x == p2.x)
        a = {x1 + 3, y1 + 10}, b = {x1 - 3, y1 + 10};
    else if (p2.x < x1)
        a = {x1 - 10, y1 - 3}, b = {x1 - 10, y1 + 3};
    else
        a = {x1 + 10, y1 - 3}, b = {x1 + 10, y1 + 3};
    dc->MoveTo(p1);
    dc->LineTo(a);
    dc->MoveTo(p1);
    dc->LineTo(b);
}

// Puts the text left of a vertical segment and below a horizontal one, the sides RoleNameRect
// leaves free. An extent of 10 x 12 at (100, 50) with the line going right and e = 0 gives x 102
// to 112 and y 33 to 45.
CRect COMTAssociation::MultiplicityRect(BOOL first, CSize extent, int e)
{
    CPoint p1, p2;
    if (!EndPoints(first, p1, p2))
        return CRect();
    const int w = extent.cx, h = extent.cy, x1 = p1.x, y1 = p1.y;
    CRect r;
    if (p1.x == p2.x)
    {
        const int d = x1 - 6;
        r = p2.y < y1 ? CRect(d - w, y1 - e, d, y1 - h - e) : CRect(d - w, y1 + h + e, d, y1 + e);
    }
    else if (p2.x < x1)
    {
        r = CRect(x1 - w - e - 3, y1 - 5 - h, x1 - e - 3, y1 - 5);
    }
    else
    {
        r = CRect(x1 + e + 2, y1 - 5 - h, x1 + w + e + 2, y1 - 5);
    }
    r.NormalizeRect();
    return r;
}

// Takes the side opposite the multiplicity: right of a vertical segment, above a horizontal one. A
// turned name swaps its extent: 40 x 12 at (100, 200) with the line going down and e = 0 takes x
// 100 to 112 and y 160 to 200. `turned` may be set only for a vertical segment, since that branch
// doesn't check.
CRect COMTAssociation::RoleNameRect(BOOL first, CSize extent, int e, BOOL turned)
{
    CPoint p1, p2;
    if (!EndPoints(first, p1, p2))
        return CRect();
    const BOOL vertical = p1.x == p2.x;
    const int w = extent.cx, h = extent.cy, x1 = p1.x, y1 = p1.y;
    const BOOL up = p2.y < y1;
    CRect r;
    if (turned)
        r = up ? CRect(x1, y1 - e, x1 + h, y1 - w - e) : CRect(x1, y1 + w + e, x1 + h, y1 + e);
    else if (vertical)
        r = up ? CRect(x1 + 4, y1 - e, x1 + w + 4, y1 - h - e)
               : CRect(x1 + 4, y1 + h + e, x1 + w + 4, y1 + e);
    else if (p2.x < x1)
        r = CRect(x1 - w - e - 3, y1 + 5, x1 - e - 3, y1 + 5 + h);
    else
        r = CRect(x1 + e + 2, y1 + 5, x1 + w + e + 2, y1 + 5 + h);
    r.NormalizeRect();
    return r;
}

BOOL COMTAssociation::RoleNameFont(BOOL first, LOGFONT& font, COLORREF& color)
{
    CAssociationGraphicalInfo* info = GetAssociationInfo();
    // The first point shows the client role, the last the server role.
    if (!(first ? info->GetClientRole() : info->GetServerRole()))
        return FALSE;
    // Each role name in its own role's font and colour.
    if (first)
    {
        info->GetClientRoleFont(&font);
        color = COLORREF(info->GetClientRoleColor());
    }
    else
    {
        info->GetServerRoleFont(&font);
        color = COLORREF(info->GetServerRoleColor());
    }
    // Escapement is in tenths of a degree, so this is 270 degrees and the text reads downward.
    if (IsRoleNameTurned(first))
        font.lfEscapement = 2700;
    font = TerminatedFont(font);
    return TRUE;
}

// The stored flag counts only while the end segment is vertical; it is kept when the line is
// rerouted and takes effect again once the segment is vertical.
BOOL COMTAssociation::IsRoleNameTurned(BOOL first)
{
    CPoint p1, p2;
    return EndPoints(first, p1, p2) && p1.x == p2.x && IsRoleNameVertical(first ? 1 : 2);
}

void COMTAssociation::DrawMultiplicity(CDC* dc, BOOL first, const CString& text, int e)
{
    CPoint p1, p2;
    if (!EndPoints(first, p1, p2))
        return;
    CAssociationGraphicalInfo* info = GetAssociationInfo();
    LOGFONT logFont{};
    info->GetMultiplicityFont(&logFont);
    logFont = TerminatedFont(logFont);
    CFont font;
    if (!font.CreateFontIndirect(&logFont))
        return;
    // The font has to be selected before the extent is taken, or the rectangle would be measured
    // in another font.
    CFont* old = dc->SelectObject(&font);
    const CRect r = MultiplicityRect(first, dc->GetTextExtent(text), e);
    (first ? m_clientMultiplicity : m_serverMultiplicity) = r;
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(COLORREF(info->GetMultiplicityColor()));
    DrawLabelUpward(dc, text, r, DT_NOPREFIX);
    if (old != nullptr)
        dc->SelectObject(old);
}

void COMTAssociation::DrawRoleName(CDC* dc, BOOL first, const CString& text, int e)
{
    CPoint p1, p2;
    LOGFONT logFont{};
    COLORREF color = 0;
    if (!EndPoints(first, p1, p2) || !RoleNameFont(first, logFont, color))
        return;
    const BOOL turned = IsRoleNameTurned(first);
    CFont font;
    if (!font.CreateFontIndirect(&logFont))
        return;
    CFont* old = dc->SelectObject(&font);
    // The extent is measured as for level text even when the font is turned, which is why
    // RoleNameRect swaps width and height itself.
    const CRect r = RoleNameRect(first, dc->GetTextExtent(text), e, turned);
    (first ? m_clientRoleRect : m_serverRoleRect) = r;
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(color);
    if (turned)
    {
        // A turned name gets the rectangle without the swap of edges, and no clipping, as its
        // glyphs don't run along the rectangle's width.
        CRect plain = r;
        dc->DrawText(text, &plain, DT_NOPREFIX | DT_NOCLIP);
    }
    else
    {
        DrawLabelUpward(dc, text, r, DT_NOPREFIX);
    }
    if (old != nullptr)
        dc->SelectObject(old);
}

// Relies on the box from the last end update and the size from CreateDecorations; neither is
// worked out again here.
void COMTAssociation::DrawQualifier(CDC* dc, BOOL first, const CString& text)
{
    const CRect box = first ? m_firstQualifierBox : m_lastQualifierBox;
    const CSize size = first ? m_serverQualifierSize : m_clientQualifierSize;
    dc->Rectangle(box.left, box.top, box.right, box.bottom);
    CAssociationGraphicalInfo* info = GetAssociationInfo();
    LOGFONT logFont{};
    info->GetQualifierFont(&logFont);
    logFont = TerminatedFont(logFont);
    CFont font;
    if (!font.CreateFontIndirect(&logFont))
        return;
    CFont* old = dc->SelectObject(&font);
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(COLORREF(info->GetQualifierColor()));
    // The box's bottom is its upper edge on screen, so the text hangs from there: a box with y 43
    // to 57 and a text height of 12 gives 44 to 56, and the next step lowers the bottom edge to
    // 43.
    CRect r(box.left + 1, box.bottom - 1, box.right - 1, box.bottom - size.cy - 1);
    r.NormalizeRect();
    r.top -= 1;
    DrawLabelUpward(dc, text, r, DT_CENTER | DT_NOCLIP | DT_NOPREFIX);
    if (old != nullptr)
        dc->SelectObject(old);
}

// A navigable role draws its name, multiplicity and (when the other role is not
// navigable) the arrow at its own end, `nameFirst` telling which; its diamond
// and qualifier sit at the opposite end. Ends on vertices draw nothing there.
void COMTAssociation::DrawNavigableEnd(CDC* dc, const AssociationEnd& role, const AssociationEnd& other,
                                       BOOL nameFirst, BOOL sourceVertex, BOOL targetVertex)
{
    const BOOL nameEndVertex = nameFirst ? sourceVertex : targetVertex;
    const BOOL diamondEndVertex = nameFirst ? targetVertex : sourceVertex;
    if (!nameEndVertex)
    {
        // The other role's qualifier stands at this end, but is drawn only when that role is
        // navigable; only then must the name and multiplicity move inward to clear it.
        const int e = EndOffset(nameFirst, other.navigable && other.IsQualified());
        DrawRoleName(dc, nameFirst, role.roleName, e);
        DrawMultiplicity(dc, nameFirst, role.multiplicity, e);
        // The offset above is 0 in this case, so the arrow at the bare end point needs none.
        if (!other.navigable)
            DrawArrow(dc, nameFirst);
    }
    if (!diamondEndVertex && role.aggregation != 0)
    {
        // Black fills a composition, white an aggregation. White is selected again afterwards so
        // that a qualifier box drawn next is not filled black.
        dc->SelectStockObject(role.aggregation == 2 ? BLACK_BRUSH : WHITE_BRUSH);
        // At the far end it is this role's own qualifier box that the diamond has to clear.
        DrawDiamond(dc, !nameFirst, EndOffset(!nameFirst, role.IsQualified()));
        dc->SelectStockObject(WHITE_BRUSH);
    }
    // Stricter than the diamond's test: a vertex at either end suppresses the qualifier box.
    if (role.IsQualified() && !sourceVertex && !targetVertex)
        DrawQualifier(dc, !nameFirst, role.qualifier);
}

void COMTAssociation::Draw(CDC* dc, BOOL normal)
{
    if (!m_visible)
        return;
    CPen pen;
    if (!pen.CreatePen(PS_SOLID, 0, COLORREF(GetAssociationInfo()->GetLineColor())))
        return;
    CPen* oldPen = dc->SelectObject(&pen);
    // Nothing is drawn without points or while a segment is being dragged in normal drawing, but
    // the pen must still be deselected before it is destroyed.
    if (GetPoints().empty() || (normal && IsSegmentDragging()))
    {
        if (oldPen != nullptr)
            dc->SelectObject(oldPen);
        return;
    }
    CRelatieGraficaCompusa::Draw(dc, normal);
    AssociationEnd server, client;
    if (normal && GetRoles(server, client))
    {
        const BOOL sourceVertex = GetSource() != nullptr && GetSource()->IsKindOf(RUNTIME_CLASS(CVarf));
        const BOOL targetVertex = GetTarget() != nullptr && GetTarget()->IsKindOf(RUNTIME_CLASS(CVarf));
        // The flag tells where the role's name goes: FALSE puts the server's at the last point,
        // TRUE the client's at the first. A role that isn't navigable draws nothing of its own,
        // not even its diamond or qualifier.
        if (server.navigable)
            DrawNavigableEnd(dc, server, client, FALSE, sourceVertex, targetVertex);
        if (client.navigable)
            DrawNavigableEnd(dc, client, server, TRUE, sourceVertex, targetVertex);
        // The end texts leave a transparent background and their own colour in the context; both
        // are reset before the stereotype is drawn.
        dc->SetBkMode(OPAQUE);
        dc->SetTextColor(0);
        DrawStereotype(dc);
    }
    if (oldPen != nullptr)
        dc->SelectObject(oldPen);
}

// A line with one segment is split into thirds, measured along y if vertical and along x
// otherwise: from x 0 to 90, up to 30 gives 1, from 60 on gives 2, and between them 0. With more
// points only the first and last segments count, so four points leave segment 1 as the middle, and
// three points have none.
int COMTAssociation::EndAt(int x, int y)
{
    const PointList& points = GetPoints();
    if (points.size() == 2)
    {
        const CPunct* a = points.front();
        const CPunct* b = points.back();
        float len = 0, pos = 0;
        if (a->x == b->x)
        {
            len = float(std::abs(a->y - b->y));
            pos = float(std::abs(y - a->y));
        }
        else
        {
            len = float(std::abs(a->x - b->x));
            pos = float(std::abs(x - a->x));
        }
        if (pos <= len / 3)
            return 1;
        if (pos >= 2 * len / 3)
            return 2;
        return 0;
    }
    const int segment = SegmentIndexAt(x, y);
    if (segment < 0)
        return 0;
    if (segment == 0)
        return 1;
    if (segment == int(points.size()) - 2)
        return 2;
    return 0;
}

void COMTAssociation::OnContextMenu(IGraficView* view, CDC* dc, UINT, int x, int y)
{
    if (view == nullptr || dc == nullptr)
        return;
    constexpr UINT ID_VERTICAL_ROLE_NAME = 32992;
    std::vector<UINT> grayed;
    std::vector<UINT> checked;
    const int end = EndAt(x, y);
    AssociationEnd server, client;
    const BOOL roles = GetRoles(server, client);
    if (end != 0)
    {
        // Kept for the command that follows the menu, read through GetMenuEnd. A click in the
        // middle leaves the old value, but the command is then grayed.
        m_menuEnd = end;
        CAssociationGraphicalInfo* info = GetAssociationInfo();
        const BOOL shown = end == 1 ? info->GetClientRole() : info->GetServerRole();
        const BOOL navigable = roles && (end == 1 ? client.navigable : server.navigable);
        // Role names are drawn only for navigable roles and when switched on, so turning one that
        // can't be seen is not offered.
        if (!shown || !navigable)
            grayed.push_back(ID_VERTICAL_ROLE_NAME);
        if (IsRoleNameVertical(end))
            checked.push_back(ID_VERTICAL_ROLE_NAME);
    }
    else
    {
        grayed.push_back(ID_VERTICAL_ROLE_NAME);
    }
    CPoint point(x, y);
    // The click comes in logical coordinates, while the menu needs screen ones; the conversion to
    // device units must come first.
    dc->LPtoDP(&point);
    view->ClientToScreen(point);
    view->TrackPopupMenu(4, point, grayed, checked);
}

// Near an end whose role name is switched off, the tooltip supplies that name instead. Elsewhere,
// or when the name is already shown or its role isn't navigable, it gives the association's name;
// without a kernel or an association it is empty.
CString COMTAssociation::GetToolTipText(CPoint point)
{
    QLMKernelInterface* kernel = GetKernelInterface();
    AssociationEnd server, client;
    if (kernel == nullptr || !GetRoles(server, client))
        return CString();
    CAssociationGraphicalInfo* info = GetAssociationInfo();
    const int end = EndAt(point.x, point.y);
    if (end == 1 && !info->GetClientRole() && client.navigable)
        return client.roleName;
    if (end == 2 && !info->GetServerRole() && server.navigable)
        return server.roleName;
    return kernel->GetName(m_entityId);
}
