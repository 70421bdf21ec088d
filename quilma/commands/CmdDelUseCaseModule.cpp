/*
 * Deletes a whole use-case model by running one deletion command per relation, actor and use case,
 * then detaching the model from its module. The first Execute creates these parts, and later ones
 * run the same objects again. Undo attaches the model, undoes the parts in reverse and rebuilds
 * the browser branch.
 */
#include "quilma/commands/CmdDelUseCaseModule.h"

#include "quilma/commands/CmdDelActor.h"
#include "quilma/commands/CmdDelUseCase.h"
#include "quilma/commands/CmdDelUseCaseRelation.h"
#include "quilma/commands/DeletionSupport.h"
#include "quilma/kernel/GarbageCollector.h"
#include "quilma/kernel/QLMActor.h"
#include "quilma/kernel/QLMKernelInterface.h"
#include "quilma/kernel/QLMModule.h"
#include "quilma/kernel/QLMUseCase.h"
#include "quilma/kernel/QLMUseCaseModule.h"
#include "quilma/kernel/TreeMakerVisitor.h"

using namespace DeletionSupport;

CmdDelUseCaseModule::CmdDelUseCaseModule(QLMUseCaseModule* model)
{
    m_module = model != nullptr ? model->GetOwnerModule() : nullptr;
    // The module must also name this model as its own. On failure no entity is set, so Execute and
    // Unexecute both test HasFailed before using it.
    if (m_module == nullptr || m_module->GetUseCaseModule() != model)
    {
        SetError("Internal Error");
        return;
    }
    SetEntity(model);
}

CmdDelUseCaseModule::~CmdDelUseCaseModule() = default;

int CmdDelUseCaseModule::Execute()
{
    if (HasFailed())
        return 0;
    auto* model = static_cast<QLMUseCaseModule*>(GetEntity());
    if (!m_partsMade)
    {
        // Each list is copied first: the deletions shrink them. The
        // relations go first, so no actor or use case meets one.
        auto run = [this](CmdCommand* part)
        {
            m_parts.emplace_back(part);
            // This command frees its parts, not the reclaimer.
            GarbageCollector::GetInstance()->Release(part);
            // Parts do not update views one by one; Unexecute rebuilds the tree once for all of
            // them.
            part->SetUpdateViews(0);
            part->Execute();
        };
        QLMRelationArray relations;
        relations.Copy(model->GetModuleRelations());
        for (int i = int(relations.GetSize()) - 1; i >= 0; --i)
            if (relations[i] != nullptr)
                run(new CmdDelUseCaseRelation(relations[i]));
        QLMActorArray actors;
        actors.Copy(model->GetActors());
        // Goes from last to first: three actors leave at 2, 1 and 0, and the reversed undo inserts
        // them at 0, 1 and 2, each into a list already long enough.
        for (int i = int(actors.GetSize()) - 1; i >= 0; --i)
            if (actors[i] != nullptr)
                run(new CmdDelActor(actors[i]));
        QLMUseCaseArray useCases;
        useCases.Copy(model->GetUseCases());
        for (int i = int(useCases.GetSize()) - 1; i >= 0; --i)
            if (useCases[i] != nullptr)
                run(new CmdDelUseCase(useCases[i]));
        m_partsMade = true;
    }
    else
    {
        // A redo keeps the original order, relations first, and makes no new commands.
        for (auto& part : m_parts)
            part->Execute();
    }
    Unregister(model);
    m_module->SetUseCaseModule(nullptr);
    return SetExecuted();
}

int CmdDelUseCaseModule::Unexecute()
{
    if (HasFailed())
        return 0;
    auto* model = static_cast<QLMUseCaseModule*>(GetEntity());
    m_module->SetUseCaseModule(model);
    Register(model);
    for (auto it = m_parts.rbegin(); it != m_parts.rend(); ++it)
        (*it)->Unexecute();
    // Runs after every part is back, because the visitor walks the model's restored contents.
    RebuildTreeItems();
    return ClearExecuted();
}

void CmdDelUseCaseModule::RebuildTreeItems()
{
    QLMKernelInterface* kernel = GetKernelInterface();
    IProjectList* tree = kernel != nullptr ? kernel->GetTreeLink().GetTree() : nullptr;
    if (tree == nullptr)
        return;
    auto* model = static_cast<QLMUseCaseModule*>(GetEntity());
    // The old branch goes first, so the model's items are not listed twice. If the module has no
    // tree item, there is nowhere to build and the method stops.
    tree->Delete(model->GetId());
    QLMTreeItem parent = kernel->GetTreeLink().FindItem(m_module->GetId());
    if (parent == nullptr)
        return;
    TreeMakerVisitor maker(tree, parent);
    model->Accept(&maker);
}
