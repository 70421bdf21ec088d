#pragma once
// Adds an actor to a use-case model, named by the model's default actor name
// ("Actor" and the first free number) unless a name is given.

#include "quilma/commands/CmdNew.h"

class QLMActor;
class QLMUseCaseModule;

class CmdNewActor : public CmdNew
{
public:
    explicit CmdNewActor(QLMUseCaseModule* model, const CString& name = CString());
    int Execute() override;
    int Unexecute() override;
    CString GetDescription() override { return "add actor"; }
    QLMActor* GetActor() const;

private:
    QLMUseCaseModule* m_model = nullptr;
};
