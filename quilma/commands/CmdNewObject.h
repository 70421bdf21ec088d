#pragma once
// Adds an object with the scenario's default object name ("Object" and the
// first free number) to the scenario; given a communication, the new object
// becomes its interface object (undo gives back the one it had).

#include "quilma/commands/CmdNew.h"

class QLMObject;
class QLMObjectScenario;
class QLMUseCaseCommunicates;

class CmdNewObject : public CmdNew
{
public:
    explicit CmdNewObject(QLMObjectScenario* scenario, QLMUseCaseCommunicates* interfaceOf = nullptr);
    int Execute() override;
    int Unexecute() override;
    CString GetDescription() override { return "add object"; }

private:
    QLMObjectScenario* m_scenario = nullptr;
    QLMUseCaseCommunicates* m_interfaceOf = nullptr;
    QLMObject* m_previousObject = nullptr;
};
