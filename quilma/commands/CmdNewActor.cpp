/*
 * Creates the actor once, in the constructor, and lets Execute and Unexecute only link and unlink
 * that object, so a redo brings back the same actor.
 */
#include "quilma/commands/CmdNewActor.h"

#include "quilma/kernel/QLMActor.h"
#include "quilma/kernel/QLMUseCaseModule.h"

CmdNewActor::CmdNewActor(QLMUseCaseModule* model) : m_model(model)
{
    if (model == nullptr)
    {
        SetError("Internal Error");
        return;
    }
    SetEntity(new QLMActor(model->MakeDefaultActorName(), "", model));
}

int CmdNewActor::Execute()
{
    // Without a model there is no entity, and both methods answer 0 before touching m_model.
    if (HasFailed())
        return 0;
    auto* created = static_cast<QLMActor*>(GetEntity());
    m_model->AddActor(created);
    Register(created);
    return SetExecuted();
}

int CmdNewActor::Unexecute()
{
    if (HasFailed())
        return 0;
    auto* created = static_cast<QLMActor*>(GetEntity());
    m_model->RemoveActor(created);
    Unregister(created);
    return ClearExecuted();
}
