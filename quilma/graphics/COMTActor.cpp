/*
 * Shows a named stick figure whose name, font, colours and sizing rules are looked up afresh on
 * each call, so a renamed entity or changed diagram setting takes effect at the next Draw or
 * Place.
 */
#include "quilma/graphics/COMTActor.h"

#include "framework/gdi/CDC.h"
#include "quilma/graphics/GraphicsPorts.h"
#include "quilma/graphics/UseCaseShapes.h"
#include "quilma/kernel/QLMKernelInterface.h"

IMPLEMENT_SERIAL(COMTActor, CNod, VERSIONABLE_SCHEMA | 37)

CString COMTActor::GetShownName()
{
    QLMKernelInterface* kernel = GetKernelInterface();
    if (m_entityId != 0 && kernel != nullptr && GetEntity() != nullptr)
        return kernel->GetName(m_entityId);
    return m_name;
}

void COMTActor::DrawOutline(CDC* dc)
{
    DrawStickFigure(dc, (m_bounds.left + m_bounds.right) / 2, m_bounds.bottom);
}

void COMTActor::Draw(CDC* dc, BOOL normal)
{
    if (!m_visible)
        return;
    const UseCaseDiagramLook look = LookOfUseCaseDiagram(m_document);
    DrawActorSymbol(dc, normal, m_color, m_bounds, m_dragRect, GetShownName(), look.actorFont, look.actorTextColor,
                    m_height);
}

void COMTActor::Place(int x, int y)
{
    if (m_firstPlacement)
    {
        m_firstPlacement = FALSE;
        CNod::Place(x, y);
        m_bounds = CRect(x - m_width / 2, y - m_height / 2, x + m_width / 2, y + m_height / 2);
        m_bounds.NormalizeRect();
    }
    const UseCaseDiagramLook look = LookOfUseCaseDiagram(m_document);
    if (!look.automaticSize)
        return;
    // The bounds are fitted to the name's text, so an empty name is measured as "Actor".
    CString name = GetShownName();
    if (name.IsEmpty())
        name = "Actor";
    FitActorBounds(m_bounds, x, y, name, look.actorFont);
}

int COMTActor::HitTestSizeHandle(int x, int y)
{
    if (LookOfUseCaseDiagram(m_document).actorFixedSize)
        return 0;
    // The table is indexed by handle number, which must stay within 0 to 8; 0 means no handle.
    // Handles four apart share a kind: 1 and 5 both give 3.
    static const int kinds[9] = {0, 3, 2, 4, 1, 3, 2, 4, 1};
    return kinds[HitTestHandle(x, y)];
}
