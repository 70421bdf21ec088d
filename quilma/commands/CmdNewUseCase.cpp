/*
 * Creates the use case up front with the model as its owner; each run adds it to the model and
 * registers it, and undo reverses both.
 */
#include "quilma/commands/CmdNewUseCase.h"

#include "quilma/kernel/QLMUseCase.h"
#include "quilma/kernel/QLMUseCaseModule.h"

CmdNewUseCase::CmdNewUseCase(QLMUseCaseModule* model) : m_model(model)
{
    if (model == nullptr)
    {
        SetError("Internal Error");
        return;
    }
    // The name is chosen here, not in Execute, so a redo keeps it.
    SetEntity(new QLMUseCase(model->MakeDefaultUseCaseName(), "", model));
}

int CmdNewUseCase::Execute()
{
    if (HasFailed())
        return 0;
    auto* created = static_cast<QLMUseCase*>(GetEntity());
    m_model->AddUseCase(created);
    Register(created);
    return SetExecuted();
}

int CmdNewUseCase::Unexecute()
{
    if (HasFailed())
        return 0;
    auto* created = static_cast<QLMUseCase*>(GetEntity());
    m_model->RemoveUseCase(created);
    Unregister(created);
    return ClearExecuted();
}
