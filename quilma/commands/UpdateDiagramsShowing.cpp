#include "quilma/commands/UpdateDiagramsShowing.h"

#include "framework/ui/CDocument.h"
#include "quilma/commands/CommandPorts.h"
#include "quilma/graphics/GraphicsPorts.h"
#include "quilma/kernel/QLMInstantiatedClass.h"
#include "quilma/kernel/QLMProject.h"
#include "quilma/kernel/QLMProperty.h"
#include "quilma/kernel/QLMType.h"

#include <vector>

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

void UpdateDiagramsShowingTypeName(QLMType* type)
{
    ICommandApplication* application = GetCommandPorts().application;
    if (application == nullptr || type == nullptr)
        return;
    const QLMKERNELID id = type->GetId();
    std::vector<QLMKERNELID> shown{id};
    for (QLMProperty* property : QLMProperty::TypedWith(type))
        if (property->GetId() != 0)
            shown.push_back(property->GetId());
    if (QLMProject* project = type->GetProject())
        for (QLMProjectEntity* entity : project->GetRegisteredInstantiations())
            if (auto* instantiation = dynamic_cast<QLMInstantiatedClass*>(entity))
            {
                QLMTypeArray& arguments = instantiation->GetActualArguments();
                for (int i = 0; i < int(arguments.GetSize()); ++i)
                    if (arguments[i] == type)
                    {
                        shown.push_back(instantiation->GetId());
                        break;
                    }
            }
    const int templates = application->GetDocTemplateCount();
    for (int t = 0; t < templates; ++t)
        for (CDocument* document : application->GetDocuments(t))
        {
            auto* diagram = dynamic_cast<IGraficDoc*>(document);
            if (diagram == nullptr)
                continue;
            const BOOL relabelled = diagram->RefreshTextsOf(id);
            if (!relabelled && diagram->FindSymbolOf(id) == nullptr)
                continue;
            diagram->SetModifiedFlag(TRUE);
            diagram->RelayoutSymbolsOf(shown);
        }
}
