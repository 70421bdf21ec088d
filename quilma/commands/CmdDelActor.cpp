/*
 * Removes an actor from its model and brings it back without destroying the object. Execute works
 * from the outside in: relations, scenario instances, the model's list, then the registry.
 * Unexecute goes the other way, so the actor is listed and registered again before its instances
 * and relations are restored.
 */
#include "quilma/commands/CmdDelActor.h"

#include "quilma/commands/DeletionSupport.h"
#include "quilma/kernel/QLMActor.h"
#include "quilma/kernel/QLMMethod.h"
#include "quilma/kernel/QLMParameter.h"
#include "quilma/kernel/QLMUseCaseModule.h"

using namespace DeletionSupport;

namespace
{
// The interface methods and their parameters follow the actor in and out of
// the registry.
template <class Step> void EachInterfaceEntity(QLMActor* actor, Step step)
{
    // Parameters are visited before their method, and null entries are skipped, so a step can use
    // its argument unchecked.
    QLMMethodArray& methods = actor->GetInterfaceMethods();
    for (int i = 0; i < int(methods.GetSize()); ++i)
    {
        if (methods[i] == nullptr)
            continue;
        QLMParameterArray& parameters = methods[i]->GetParameters();
        for (int k = 0; k < int(parameters.GetSize()); ++k)
            if (parameters[k] != nullptr)
                step(parameters[k]);
        step(methods[i]);
    }
}
} // namespace

CmdDelActor::CmdDelActor(QLMActor* actor)
{
    SetEntity(actor);
}

CmdDelActor::~CmdDelActor() = default;

int CmdDelActor::Execute()
{
    auto* actor = static_cast<QLMActor*>(GetEntity());
    m_relations.Delete(actor, GetUpdateViews() != 0);
    QLMUseCaseModule* model = actor->GetUseCaseModule();
    m_forgotten.Forget(model, actor);
    // The index is what undo needs to restore the position: an actor taken from place 3 is put
    // back at 3. Without a model it is -1, and undo skips the list.
    m_modelIndex = model != nullptr ? TakeOut(model->GetActors(), actor) : -1;
    if (model != nullptr)
        model->ListsEdited();
    EachInterfaceEntity(actor, [](QLMProjectEntity* entity) { Unregister(entity); });
    Unregister(actor);
    if (GetUpdateViews())
        RedrawDiagramsShowing(actor->GetId());
    return SetExecuted();
}

int CmdDelActor::Unexecute()
{
    auto* actor = static_cast<QLMActor*>(GetEntity());
    // The actor still knows its module while deleted, so no separate pointer is kept.
    if (QLMUseCaseModule* model = actor->GetUseCaseModule())
    {
        PutBack(model->GetActors(), m_modelIndex, actor);
        model->ListsEdited();
    }
    Register(actor);
    EachInterfaceEntity(actor, [](QLMProjectEntity* entity) { Register(entity); });
    m_forgotten.Restore();
    m_relations.Restore(actor);
    if (GetUpdateViews())
        RedrawDiagramsShowing(actor->GetId());
    return ClearExecuted();
}
