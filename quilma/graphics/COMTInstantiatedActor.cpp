/*
 * Shows an actor instance as a stick figure with a caption built from the kernel and the use case
 * model. Place and Draw take the same text and font, so the fitted bounds suit what is drawn.
 */
#include "quilma/graphics/COMTInstantiatedActor.h"

#include "framework/gdi/CDC.h"
#include "quilma/graphics/GraphicsPorts.h"
#include "quilma/graphics/UseCaseShapes.h"
#include "quilma/kernel/QLMKernelInterface.h"

IMPLEMENT_SERIAL(COMTInstantiatedActor, CNod, VERSIONABLE_SCHEMA | 37)

CString COMTInstantiatedActor::GetText()
{
    QLMKernelInterface* kernel = GetKernelInterface();
    IUseCaseModel* model = GetUseCaseModel();
    QLMKERNELID actor = 0;
    // An actor id still 0 after a successful lookup yields "name : Unknown".
    if (m_entityId == 0 || kernel == nullptr || GetEntity() == nullptr || model == nullptr ||
        !model->GetPlayedActor(m_entityId, actor))
        return "Unknown actor";
    return kernel->GetName(m_entityId) + " : " + (actor != 0 ? kernel->GetName(actor) : CString("Unknown"));
}

void COMTInstantiatedActor::DrawOutline(CDC* dc)
{
    DrawStickFigure(dc, (m_bounds.left + m_bounds.right) / 2, m_bounds.bottom);
}

void COMTInstantiatedActor::Draw(CDC* dc, BOOL normal)
{
    if (!m_visible)
        return;
    const ObjectDiagramLook look = LookOfObjectDiagram(m_document, FALSE);
    DrawActorSymbol(dc, normal, m_color, m_bounds, m_dragRect, GetText(), look.actorFont, look.actorFontColor,
                    m_height);
}

void COMTInstantiatedActor::Place(int x, int y)
{
    // Later placements skip this block and just refit the existing bounds.
    if (m_firstPlacement)
    {
        m_firstPlacement = FALSE;
        CNod::Place(x, y);
        // At (100,60) the start is 80 to 120 across and 40 to 80 down.
        m_bounds = CRect(x - m_width / 2, y - m_height / 2, x + m_width / 2, y + m_height / 2);
        m_bounds.NormalizeRect();
    }
    FitActorBounds(m_bounds, x, y, GetText(), LookOfObjectDiagram(m_document, FALSE).actorFont);
}
