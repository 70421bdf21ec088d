#pragma once
// Adds an actor instance with the scenario's default instance name ("IA" and
// the first free number) to the scenario; it plays no actor yet.

#include "quilma/commands/CmdNew.h"

class QLMObjectScenario;

class CmdNewActorInstance : public CmdNew
{
public:
    explicit CmdNewActorInstance(QLMObjectScenario* scenario);
    int Execute() override;
    int Unexecute() override;
    CString GetDescription() override { return "add actor instance"; }

private:
    QLMObjectScenario* m_scenario = nullptr;
};
