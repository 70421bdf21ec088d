/*
 * Draws an extension as a dependency line in the diagram's extends colour and gives it a caption.
 */
#include "quilma/graphics/COMTUseCaseExtends.h"

#include "quilma/graphics/UseCaseLines.h"

IMPLEMENT_SERIAL(COMTUseCaseExtends, CRelatieGraficaCompusa, VERSIONABLE_SCHEMA | 37)

COMTUseCaseExtends::COMTUseCaseExtends(CNod* source, CNod* target) : CRelatieGraficaCompusa(source, target)
{
}

void COMTUseCaseExtends::DrawOutline(CDC* dc)
{
    const COLORREF color = m_document != nullptr ? LookOfUseCaseDiagram(m_document).extendsColor : 0;
    // The base's outline is passed as a callback, for the helper to run within its own drawing.
    DrawUseCaseDependency(this, dc, color, [&] { CRelatieGraficaCompusa::DrawOutline(dc); });
}

void COMTUseCaseExtends::CreateDecorations()
{
    CRelatieGraficaCompusa::CreateDecorations();
    if (m_entityId == 0)
        return;
    // A label made earlier is kept and just placed again.
    if (m_label == nullptr)
    {
        const CPoint centre = GetCenter();
        m_label = new CRelText(this, "<<Extends>>", centre.x, centre.y);
        return;
    }
    PlaceLabelBesideRoute();
}
