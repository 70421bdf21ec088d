#pragma once
// Adds a method to an actor's interface, typed "Undefined" and named as the
// actor's "<New Method>" entry proposes ("m" and the next number); the
// actor's method counter moves to that number, and back on undo.

#include "quilma/commands/CmdNew.h"

class QLMActor;
class QLMMethod;

class CmdNewInterfaceMethod : public CmdNew
{
public:
    explicit CmdNewInterfaceMethod(QLMActor* actor);
    int Execute() override;
    int Unexecute() override;
    CString GetDescription() override { return "add method"; }
    QLMMethod* GetMethod() const;

private:
    void Show();

    QLMActor* m_actor = nullptr;
    int m_oldCounter = 0;
    int m_number = 0;
};
