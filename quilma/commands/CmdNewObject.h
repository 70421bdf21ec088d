#pragma once
// Adds an object with the scenario's default object name ("Object" and the
// first free number) to the scenario.

#include "quilma/commands/CmdNew.h"

class QLMObjectScenario;

class CmdNewObject : public CmdNew
{
public:
    explicit CmdNewObject(QLMObjectScenario* scenario);
    int Execute() override;
    int Unexecute() override;
    CString GetDescription() override { return "add object"; }

private:
    QLMObjectScenario* m_scenario = nullptr;
};
