#include "quilma/commands/CmdNewUseCase.h"

#include "quilma/kernel/QLMUseCase.h"
#include "quilma/kernel/QLMUseCaseModule.h"

CmdNewUseCase::CmdNewUseCase(QLMUseCaseModule* model, const CString& name) : m_model(model)
{
    if (model == nullptr)
    {
        SetError("Internal Error");
        return;
    }
    SetEntity(new QLMUseCase(name.IsEmpty() ? model->MakeDefaultUseCaseName() : name, "", model));
}

QLMUseCase* CmdNewUseCase::GetUseCase() const
{
    return static_cast<QLMUseCase*>(GetEntity());
}

int CmdNewUseCase::Execute()
{
    if (HasFailed())
        return 0;
    m_model->AddUseCase(GetUseCase());
    Register(GetUseCase());
    return SetExecuted();
}

int CmdNewUseCase::Unexecute()
{
    if (HasFailed())
        return 0;
    m_model->RemoveUseCase(GetUseCase());
    Unregister(GetUseCase());
    return ClearExecuted();
}
