/*
 * Finds the open diagrams that a changed entity affects and refreshes them. The function for an id
 * updates all views of each such diagram; the one for a type name first lists the ids of all
 * entities showing the name, then lays out only those with a symbol in the diagram at hand. Both
 * have the diagram refresh its texts before looking for symbols, since a changed label is reason
 * enough to update a diagram without a matching symbol.
 */
#include "quilma/commands/UpdateDiagramsShowing.h"

#include "framework/ui/CDocument.h"
#include "quilma/commands/CommandPorts.h"
#include "quilma/commands/MacroProgress.h"
#include "quilma/graphics/GraphicsPorts.h"
#include "quilma/kernel/QLMDiagramEntity.h"
#include "quilma/kernel/QLMInheritableType.h"
#include "quilma/kernel/QLMInstantiatedClass.h"
#include "quilma/kernel/QLMProject.h"
#include "quilma/kernel/QLMProperty.h"
#include "quilma/kernel/QLMType.h"

#include <unordered_set>

#include <vector>

void UpdateDiagramsShowing(QLMKERNELID id)
{
    ICommandApplication* application = GetCommandPorts().application;
    if (application == nullptr)
        return;
    const int templates = application->GetDocTemplateCount();
    // Gathered before any work, because the progress needs the total number of parts at its start.
    std::vector<CDocument*> documents;
    for (int t = 0; t < templates; ++t)
        for (CDocument* document : application->GetDocuments(t))
            documents.push_back(document);
    // Many large diagrams take a while: their progress shows.
    MacroProgress progress(int(documents.size()));
    for (CDocument* document : documents)
    {
        // Told before the checks, so that skipped documents count too and the parts add up to the
        // total.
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

namespace
{
// The entity whose symbol shows a property's text: its class (a parameter's
// through its method) or its association.
QLMProjectEntity* ShowingEntity(QLMProperty* property)
{
    // A parameter's owner is a method, which is not a diagram entity, so one more step up reaches
    // the class. Without an owner the answer is null, which the caller's add drops.
    QLMProjectEntity* owner = property->GetOwner();
    if (owner != nullptr && !owner->IsKindOf(RUNTIME_CLASS(QLMDiagramEntity)))
        owner = owner->GetOwner();
    return owner;
}

// The type and the entities whose symbols show its name, each once.
std::vector<QLMKERNELID> EntitiesShowingName(QLMType* type)
{
    std::vector<QLMKERNELID> ids{type->GetId()};
    // The 0 counts as seen from the start, so an entity with id 0 is never listed.
    std::unordered_set<QLMKERNELID> seen{type->GetId(), 0};
    auto add = [&](QLMProjectEntity* entity)
    {
        if (entity != nullptr && seen.insert(entity->GetId()).second)
            ids.push_back(entity->GetId());
    };
    for (QLMProperty* property : QLMProperty::TypedWith(type))
        add(ShowingEntity(property));
    if (QLMProject* project = type->GetProject())
    {
        for (QLMProjectEntity* entity : project->GetRegisteredInstantiations())
            if (auto* instantiation = dynamic_cast<QLMInstantiatedClass*>(entity))
            {
                // An instantiation naming the type twice, as in Map<T, T>, matches twice here, but
                // add lists it once.
                QLMTypeArray& arguments = instantiation->GetActualArguments();
                for (int i = 0; i < int(arguments.GetSize()); ++i)
                    if (arguments[i] == type)
                        add(instantiation);
            }
        for (QLMProjectEntity* entity : project->GetRegisteredObjects())
            if (auto* instance = dynamic_cast<QLMInstance*>(entity); instance != nullptr &&
                                                                     instance->GetInstanceClass() == type)
                add(instance);
    }
    return ids;
}
} // namespace

void UpdateDiagramsShowingTypeName(QLMType* type)
{
    ICommandApplication* application = GetCommandPorts().application;
    if (application == nullptr || type == nullptr)
        return;
    // Worked out once, as it depends on the type alone; each diagram then picks its own share.
    const std::vector<QLMKERNELID> shown = EntitiesShowingName(type);
    const int templates = application->GetDocTemplateCount();
    for (int t = 0; t < templates; ++t)
        for (CDocument* document : application->GetDocuments(t))
        {
            auto* diagram = dynamic_cast<IGraficDoc*>(document);
            if (diagram == nullptr)
                continue;
            const BOOL relabelled = diagram->RefreshTextsOf(type->GetId());
            // With 5, 8 and 9 shown and symbols of 5 and 9 in this diagram, only those two are
            // laid out again.
            std::vector<QLMKERNELID> here;
            for (QLMKERNELID id : shown)
                if (diagram->FindSymbolOf(id) != nullptr)
                    here.push_back(id);
            // A diagram with neither a symbol nor a changed label is not marked modified.
            if (here.empty() && !relabelled)
                continue;
            diagram->SetModifiedFlag(TRUE);
            // A label that changed alone may be anywhere: the whole diagram.
            if (here.empty())
                diagram->UpdateAllViews(1);
            else
                diagram->RelayoutSymbolsOf(here);
        }
}
