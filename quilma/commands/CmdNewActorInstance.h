#pragma once
// Adds an actor instance to a scenario, named by the scenario's default
// instance name ("IA" and the first number no instance carries).

#include "quilma/commands/CmdNew.h"

class QLMInstantiatedActor;
class QLMObjectScenario;

class CmdNewActorInstance : public CmdNew
{
public:
    explicit CmdNewActorInstance(QLMObjectScenario* scenario);
    int Execute() override;
    int Unexecute() override;
    CString GetDescription() override { return "add actor instance"; }
    QLMInstantiatedActor* GetInstance() const;

private:
    QLMObjectScenario* m_scenario = nullptr;
};
