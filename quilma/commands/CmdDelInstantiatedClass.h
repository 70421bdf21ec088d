#pragma once
// Deletes an instantiated class: as a type deletion.

#include "quilma/commands/CmdDelType.h"

class QLMInstantiatedClass;

class CmdDelInstantiatedClass : public CmdDelType
{
public:
    explicit CmdDelInstantiatedClass(QLMInstantiatedClass* cls);
    // Nothing when failed.
    int Unexecute() override;
    CString GetDescription() override { return "delete instantiated class"; }
};
