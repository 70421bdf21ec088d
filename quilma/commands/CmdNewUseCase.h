#pragma once
// Adds a use case with the use-case model's default name ("UseCase" and the
// first free number) to the model.

#include "quilma/commands/CmdNew.h"

class QLMUseCaseModule;

class CmdNewUseCase : public CmdNew
{
public:
    explicit CmdNewUseCase(QLMUseCaseModule* model);
    int Execute() override;
    int Unexecute() override;
    CString GetDescription() override { return "add use case"; }

private:
    QLMUseCaseModule* m_model = nullptr;
};
