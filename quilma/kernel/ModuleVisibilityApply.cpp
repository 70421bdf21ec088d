// The actual-argument list of instantiations and the pass after a module
// became an implementation module.

#include "quilma/kernel/ModuleVisibility.h"

#include "quilma/kernel/QLMAssociationClass.h"
#include "quilma/kernel/QLMClass.h"
#include "quilma/kernel/QLMDummyType.h"
#include "quilma/kernel/QLMInstantiatedClass.h"
#include "quilma/kernel/QLMKernelInterface.h"
#include "quilma/kernel/QLMModule.h"
#include "quilma/kernel/QLMProject.h"
#include "quilma/kernel/QLMProperty.h"
#include "quilma/kernel/QLMStandardType.h"
#include "quilma/kernel/QLMTemplateClass.h"
#include "quilma/kernel/QLMTypeRelation.h"

#include <memory>

namespace
{

// The first basic module among the entity's owners, or null.
QLMBasicModule* BasicModuleOf(QLMProjectEntity* entity)
{
    // The walk starts at the owner, so an entity that is itself a basic module gets the one around
    // it, if there is one, and not itself. A null entity falls through to null.
    for (QLMProjectEntity* e = entity != nullptr ? entity->GetOwner() : nullptr; e != nullptr; e = e->GetOwner())
    {
        if (e->IsKindOf(RUNTIME_CLASS(QLMBasicModule)))
            return static_cast<QLMBasicModule*>(e);
    }
    return nullptr;
}

// The entity's owner when it is a module, or null.
QLMModule* OwningModule(QLMProjectEntity* entity)
{
    // Just the direct owner counts here, unlike in BasicModuleOf. An end of a relation owned by
    // something other than a module gives null, and ApplyVisibilityOfBasic then keeps that
    // relation.
    QLMProjectEntity* owner = entity != nullptr ? entity->GetOwner() : nullptr;
    return owner != nullptr && owner->IsKindOf(RUNTIME_CLASS(QLMModule)) ? static_cast<QLMModule*>(owner) : nullptr;
}

} // namespace

// Lets a temporary template stand in as the client of GetTypesForClassInTemplate, then filters
// that list in place. The caller deletes the returned array.
QLMTypeArray* ModuleVisibility::GetTemplateArgumentTypes(QLMBasicModule* module, QLMType* templateClass)
{
    // Without a module the result is an empty list, not null, so callers can loop over it and
    // delete it as usual.
    if (module == nullptr)
        return new QLMTypeArray;
    // A template of the module that holds every formal argument of the
    // project, so that no class is refused for its unbound arguments; it is
    // never registered.
    auto probe = std::make_unique<QLMTemplateClass>("babaluba", "babaluba class", module);
    QLMProject* project = module->GetProject();
    if (project != nullptr)
    {
        QLMDummyTypeArray& dummies = project->GetDummyTypeArray();
        // From here until ReleaseFormalArguments the probe holds the project's own objects. A
        // return added in between would destroy the probe while it still holds them.
        for (int i = 0; i < dummies.GetSize(); ++i)
            probe->AddFormalArgument(dummies[i]);
    }
    QLMTypeArray* types = GetTypesForClassInTemplate(module, probe.get());
    // Kept types move down within the same array; kept never passes i, so no unread entry is
    // overwritten. With A, T, B, C, where T is a template class and C involves templateClass, A
    // stays at 0, B moves to 1, and SetSize(2) cuts off the rest.
    int kept = 0;
    for (int i = 0; i < types->GetSize(); ++i)
    {
        QLMType* type = (*types)[i];
        if (type->IsA("QLMTemplateClass"))
            continue;
        // With a null templateClass this test is skipped and just the template classes are
        // dropped.
        if (templateClass != nullptr && type->Involves(templateClass))
            continue;
        (*types)[kept++] = type;
    }
    types->SetSize(kept);
    // The arguments are the project's; the probe lets go of them.
    probe->ReleaseFormalArguments();
    Sort(*types);
    return types;
}

// Goes down through composed modules to the basic ones, where the work is done. CanSee is asked
// afresh there, so the module's visibility must already be changed when this is called.
void ModuleVisibility::ApplyVisibility(QLMModule* module)
{
    if (module == nullptr)
        return;
    if (module->IsKindOf(RUNTIME_CLASS(QLMComposedModule)))
    {
        QLMModuleArray subs;
        subs.Copy(static_cast<QLMComposedModule*>(module)->GetSubModules());
        for (int i = 0; i < subs.GetSize(); ++i)
            ApplyVisibility(subs[i]);
        return;
    }
    if (module->IsKindOf(RUNTIME_CLASS(QLMBasicModule)))
        ApplyVisibilityOfBasic(static_cast<QLMBasicModule*>(module));
}

void ModuleVisibility::ApplyVisibilityOfBasic(QLMBasicModule* module)
{
    QLMKernelInterface* kernel = GetKernelInterface();
    QLMProject* project = kernel != nullptr ? kernel->GetProject() : nullptr;
    if (project == nullptr)
        return;
    // Each of these three may be null on its own; the steps below then change the model directly
    // or leave out the message.
    IKernelCommands* commands = kernel->GetCommands();
    IKernelDocuments* documents = kernel->GetDocuments();
    IKernelApplication* application = kernel->GetApplication();

    // The module's four lists are gathered before anything is changed, so the main loop does not
    // index into lists the commands might alter.
    QLMEntityArray collected;
    for (int i = 0; i < module->GetStandardTypes().GetSize(); ++i)
        collected.Add(module->GetStandardTypes()[i]);
    for (int i = 0; i < module->GetClasses().GetSize(); ++i)
        collected.Add(module->GetClasses()[i]);
    for (int i = 0; i < module->GetInstantiatedClasses().GetSize(); ++i)
        collected.Add(module->GetInstantiatedClasses()[i]);
    for (int i = 0; i < module->GetAssociationClasses().GetSize(); ++i)
        collected.Add(module->GetAssociationClasses()[i]);

    for (int t = 0; t < collected.GetSize(); ++t)
    {
        QLMProjectEntity* entity = collected[t];
        // The cast to QLMDiagramEntity further down relies on this check.
        if (entity == nullptr || !entity->IsKindOf(RUNTIME_CLASS(QLMDiagramEntity)))
            continue;
        // Members of modules that lost sight of the type become "Undefined".
        if (entity->IsKindOf(RUNTIME_CLASS(QLMType)))
        {
            auto* type = static_cast<QLMType*>(entity);
            QLMEntityArray clients;
            CDWordArray kinds;
            type->GetClients(clients, kinds);
            for (int c = 0; c < clients.GetSize(); ++c)
            {
                QLMProjectEntity* client = clients[c];
                if (client == nullptr || !client->IsKindOf(RUNTIME_CLASS(QLMProperty)))
                    continue;
                auto* property = static_cast<QLMProperty*>(client);
                QLMBasicModule* clientModule = BasicModuleOf(property);
                // The last test spares a property that is a client other than through its direct
                // type, and one already retyped in an earlier turn.
                if (clientModule == nullptr || CanSee(clientModule, module) || property->GetType() != type)
                    continue;
                QLMType* undefined = project->GetUndefinedType();
                if (commands != nullptr)
                {
                    // The name is stored before the type is replaced, so the property is not left
                    // "Undefined" without it. RebindUndefinedTypes later looks up a visible type
                    // by this name.
                    commands->SetFutureType(property, type->GetName());
                    commands->SetPropertyType(property, undefined);
                }
                else
                {
                    property->SetFutureType(type->GetName());
                    property->SetType(undefined);
                }
            }
        }
        // Type relations towards it from modules that cannot see it go.
        QLMRelationArray relations;
        // Deleting a relation may shorten the entity's own list, so the loop runs over a copy.
        relations.Copy(static_cast<QLMDiagramEntity*>(entity)->GetRelations());
        for (int r = 0; r < relations.GetSize(); ++r)
        {
            QLMRelation* relation = relations[r];
            // Just relations that point at the entity are candidates; its own outgoing ones stay.
            if (relation == nullptr || !relation->IsKindOf(RUNTIME_CLASS(QLMTypeRelation)) ||
                relation->GetTarget() != entity)
                continue;
            QLMModule* from = OwningModule(relation->GetSource());
            QLMModule* to = OwningModule(relation->GetTarget());
            if (from == nullptr || to == nullptr || CanSee(from, to))
                continue;
            // The source's id and the message text are taken now, because the relation must not be
            // read once it is deleted.
            const QLMKERNELID sourceId = relation->GetSource() != nullptr ? relation->GetSource()->GetId() : 0;
            const CString text =
                relation->GetName() + " was removed due to the change of visibility property in module " +
                module->GetName();
            // A relation no open diagram draws is deleted by its own deletion.
            if (documents == nullptr || !documents->DeleteRelationLine(relation->GetId(), entity->GetId()))
                relation->Delete();
            if (application != nullptr)
            {
                application->ShowOutputBar();
                application->AddOutputLine(2, text, 1, sourceId);
            }
        }
    }
}
