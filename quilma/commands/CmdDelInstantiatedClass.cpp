#include "quilma/commands/CmdDelInstantiatedClass.h"

#include "quilma/kernel/QLMInstantiatedClass.h"

CmdDelInstantiatedClass::CmdDelInstantiatedClass(QLMInstantiatedClass* cls) : CmdDelType(cls)
{
}

int CmdDelInstantiatedClass::Unexecute()
{
    if (HasFailed())
        return 0;
    return CmdDelType::Unexecute();
}
