#pragma once
// Adds a use case to a use-case model, named by the model's default use-case
// name ("UseCase" and the first free number) unless a name is given.

#include "quilma/commands/CmdNew.h"

class QLMUseCase;
class QLMUseCaseModule;

class CmdNewUseCase : public CmdNew
{
public:
    explicit CmdNewUseCase(QLMUseCaseModule* model, const CString& name = CString());
    int Execute() override;
    int Unexecute() override;
    CString GetDescription() override { return "add use case"; }
    QLMUseCase* GetUseCase() const;

private:
    QLMUseCaseModule* m_model = nullptr;
};
