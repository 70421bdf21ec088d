#include "quilma/commands/CmdNewActor.h"

#include "quilma/kernel/QLMActor.h"
#include "quilma/kernel/QLMUseCaseModule.h"

CmdNewActor::CmdNewActor(QLMUseCaseModule* model, const CString& name) : m_model(model)
{
    if (model == nullptr)
    {
        SetError("Internal Error");
        return;
    }
    SetEntity(new QLMActor(name.IsEmpty() ? model->MakeDefaultActorName() : name, "", model));
}

QLMActor* CmdNewActor::GetActor() const
{
    return static_cast<QLMActor*>(GetEntity());
}

int CmdNewActor::Execute()
{
    if (HasFailed())
        return 0;
    m_model->AddActor(GetActor());
    Register(GetActor());
    return SetExecuted();
}

int CmdNewActor::Unexecute()
{
    if (HasFailed())
        return 0;
    m_model->RemoveActor(GetActor());
    Unregister(GetActor());
    return ClearExecuted();
}
