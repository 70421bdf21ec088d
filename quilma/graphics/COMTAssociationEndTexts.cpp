// The texts an association draws at its ends, measured where a drawing
// would put them, for the placement of the diagram around them.

#include "quilma/graphics/COMTAssociation.h"

#include "quilma/graphics/CVarf.h"
#include "quilma/graphics/ClassMeasure.h"
#include "quilma/kernel/CAssociationGraphicalInfo.h"

std::vector<AssociationEndText> COMTAssociation::MeasureEndTexts()
{
    std::vector<AssociationEndText> texts;
    AssociationEnd server, client;
    if (!m_visible || GetPoints().size() < 2 || !GetRoles(server, client))
        return texts;
    const BOOL sourceVertex = GetSource() != nullptr && GetSource()->IsKindOf(RUNTIME_CLASS(CVarf));
    const BOOL targetVertex = GetTarget() != nullptr && GetTarget()->IsKindOf(RUNTIME_CLASS(CVarf));
    ClassMeasure measure;
    CDC* dc = measure.GetDC();
    auto extentIn = [dc](const LOGFONT& logFont, const CString& text, CSize& extent)
    {
        CFont font;
        if (!font.CreateFontIndirect(&logFont))
            return false;
        CFont* old = dc->SelectObject(&font);
        extent = dc->GetTextExtent(text);
        if (old != nullptr)
            dc->SelectObject(old);
        return true;
    };
    // As the drawing does: a navigable role's name and multiplicity at its
    // own end (the client's at the first point), nothing at a vertex.
    const struct
    {
        const AssociationEnd& role;
        const AssociationEnd& other;
        BOOL first;
    } ends[] = {{server, client, FALSE}, {client, server, TRUE}};
    for (const auto& end : ends)
    {
        if (!end.role.navigable || (end.first ? sourceVertex : targetVertex))
            continue;
        const int e = EndOffset(end.first, end.other.navigable && end.other.IsQualified());
        LOGFONT logFont{};
        COLORREF color = 0;
        CSize extent;
        if (!end.role.roleName.IsEmpty() && RoleNameFont(end.first, logFont, color) &&
            extentIn(logFont, end.role.roleName, extent))
            texts.push_back({end.role.roleName,
                             RoleNameRect(end.first, extent, e, IsRoleNameTurned(end.first)), end.first,
                             TRUE});
        GetAssociationInfo()->GetMultiplicityFont(&logFont);
        if (!end.role.multiplicity.IsEmpty() &&
            extentIn(TerminatedFont(logFont), end.role.multiplicity, extent))
            texts.push_back(
                {end.role.multiplicity, MultiplicityRect(end.first, extent, e), end.first, FALSE});
    }
    return texts;
}
