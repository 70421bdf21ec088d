#include "quilma/commands/UpdateDiagramsShowing.h"

#include "framework/ui/CDocument.h"
#include "quilma/commands/CommandPorts.h"
#include "quilma/graphics/GraphicsPorts.h"

void UpdateDiagramsShowing(QLMKERNELID id)
{
    ICommandApplication* application = GetCommandPorts().application;
    if (application == nullptr)
        return;
    const int templates = application->GetDocTemplateCount();
    for (int t = 0; t < templates; ++t)
        for (CDocument* document : application->GetDocuments(t))
        {
            auto* diagram = dynamic_cast<IGraficDoc*>(document);
            if (diagram == nullptr)
                continue;
            // A renamed method shows in the labels of the messages that call it.
            const BOOL relabelled = diagram->RefreshTextsOf(id);
            if (!relabelled && diagram->FindSymbolOf(id) == nullptr)
                continue;
            diagram->SetModifiedFlag(TRUE);
            diagram->UpdateAllViews(1);
        }
}
