#include "quilma/commands/UpdateDiagramsShowing.h"

#include "framework/ui/CDocument.h"
#include "quilma/commands/CommandPorts.h"
#include "quilma/commands/MacroProgress.h"
#include "quilma/graphics/GraphicsPorts.h"

#include <vector>

void UpdateDiagramsShowing(QLMKERNELID id)
{
    ICommandApplication* application = GetCommandPorts().application;
    if (application == nullptr)
        return;
    const int templates = application->GetDocTemplateCount();
    std::vector<CDocument*> documents;
    for (int t = 0; t < templates; ++t)
        for (CDocument* document : application->GetDocuments(t))
            documents.push_back(document);
    // Many large diagrams take a while: their progress shows.
    MacroProgress progress(int(documents.size()));
    for (CDocument* document : documents)
    {
        progress.PartDone();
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
