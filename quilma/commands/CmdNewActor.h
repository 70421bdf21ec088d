#pragma once
// Adds a actor with the use-case model's default name ("Actor" and the
// first free number) to the model.

#include "quilma/commands/CmdNew.h"

class QLMUseCaseModule;

class CmdNewActor : public CmdNew
{
public:
    explicit CmdNewActor(QLMUseCaseModule* model);
    int Execute() override;
    int Unexecute() override;
    CString GetDescription() override { return "add actor"; }

private:
    QLMUseCaseModule* m_model = nullptr;
};
