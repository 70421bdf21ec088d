#pragma once
// Changes the actor an actor instance plays (code 38; the value is the actor
// or null for "Undefined").

#include "quilma/commands/CmdChange.h"

class QLMActor;
class QLMInstantiatedActor;

class CmdChgInstantiatedActor : public CmdChange
{
public:
    static constexpr int kActor = 38;

    CmdChgInstantiatedActor(QLMProjectEntity* entity, int code, INT_PTR value);
    CmdChgInstantiatedActor(QLMProjectEntity* entity, int code, const CString& text);
    ~CmdChgInstantiatedActor() override;

    int Execute() override;
    int Unexecute() override;
    CString GetDescription() override;

private:
    void Apply(QLMActor* actor);

    QLMInstantiatedActor* m_instance = nullptr;
    QLMActor* m_oldActor = nullptr;
};
