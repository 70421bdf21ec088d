// The module diagram's use lines after its automatic layout: each kept
// apart from the others, so that who uses whom stays readable.

#include "quilma/diagrams/CModuleDiagDoc.h"

#include "quilma/diagrams/DiagramPlacement.h"
#include "quilma/graphics/COMTUse.h"

#include <vector>

void CModuleDiagDoc::KeepUseLinesApart()
{
    std::vector<COMTUse*> uses;
    for (CObiectGrafic* object : m_objects)
        if (auto* use = dynamic_cast<COMTUse*>(object))
            uses.push_back(use);
    // A line moved clear of all the others keeps those before it clear of
    // it too: the test is the same both ways.
    bool moved = false;
    for (COMTUse* use : uses)
        moved = RouteApart(m_objects, use) || moved;
    if (moved)
        UpdateAllViews(LPARAM(1));
}
