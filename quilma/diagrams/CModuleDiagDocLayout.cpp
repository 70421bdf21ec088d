// The module diagram's use lines after its automatic layout: each kept
// apart from the others, so that who uses whom stays readable.

#include "quilma/diagrams/CModuleDiagDoc.h"

#include "quilma/diagrams/DiagramPlacement.h"
#include "quilma/graphics/COMTUse.h"

#include <vector>

void CModuleDiagDoc::KeepUseLinesApart()
{
    std::vector<CRelatieGraficaCompusa*> uses;
    for (CObiectGrafic* object : m_objects)
        if (auto* use = dynamic_cast<COMTUse*>(object))
            uses.push_back(use);
    if (RouteLinesApart(m_objects, uses))
        UpdateAllViews(LPARAM(1));
}
