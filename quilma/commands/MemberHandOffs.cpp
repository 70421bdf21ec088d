#include "quilma/commands/MemberHandOffs.h"

#include "quilma/commands/CmdNewAttribute.h"
#include "quilma/commands/CmdNewMethod.h"
#include "quilma/commands/CommandManager.h"
#include "quilma/kernel/GarbageCollector.h"

namespace
{
int Run(CommandManager& manager, CmdCommand* command)
{
    const int result = manager.Execute(command);
    if (!result)
        GarbageCollector::GetInstance()->Free(command);
    return result;
}
} // namespace

int RunNewAttribute(CommandManager& manager, QLMClass* cls)
{
    return cls != nullptr ? Run(manager, new CmdNewAttribute(cls, 1)) : 0;
}

int RunNewMethod(CommandManager& manager, QLMClass* cls)
{
    return cls != nullptr ? Run(manager, new CmdNewMethod(cls, 1)) : 0;
}
