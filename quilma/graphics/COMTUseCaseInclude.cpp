/*
 * Draws an inclusion as a dependency line in the diagram's include colour and gives it a caption.
 */
#include "quilma/graphics/COMTUseCaseInclude.h"

#include "quilma/graphics/UseCaseLines.h"

IMPLEMENT_SERIAL(COMTUseCaseInclude, CRelatieGraficaCompusa, VERSIONABLE_SCHEMA | 37)

COMTUseCaseInclude::COMTUseCaseInclude(CNod* source, CNod* target) : CRelatieGraficaCompusa(source, target)
{
}

void COMTUseCaseInclude::DrawOutline(CDC* dc)
{
    const COLORREF color = m_document != nullptr ? LookOfUseCaseDiagram(m_document).includeColor : 0;
    // The lambda names the base class, so the call does not come back to this override.
    DrawUseCaseDependency(this, dc, color, [&] { CRelatieGraficaCompusa::DrawOutline(dc); });
}

void COMTUseCaseInclude::CreateDecorations()
{
    CRelatieGraficaCompusa::CreateDecorations();
    // Without an entity no caption is made here.
    if (m_entityId == 0)
        return;
    if (m_label == nullptr)
    {
        const CPoint centre = GetCenter();
        m_label = new CRelText(this, "<<Include>>", centre.x, centre.y);
        return;
    }
    PlaceLabelBesideRoute();
}
