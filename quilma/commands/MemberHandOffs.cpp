/*
 * Each function wraps a new command for the given class and hands it to the manager; without a
 * class it creates nothing and answers 0.
 */
#include "quilma/commands/MemberHandOffs.h"

#include "quilma/commands/CmdNewAttribute.h"
#include "quilma/commands/CmdNewMethod.h"
#include "quilma/commands/CommandManager.h"

int RunNewAttribute(CommandManager& manager, QLMClass* cls)
{
    return cls != nullptr ? manager.ExecuteOrFree(new CmdNewAttribute(cls, 1)) : 0;
}

int RunNewMethod(CommandManager& manager, QLMClass* cls)
{
    return cls != nullptr ? manager.ExecuteOrFree(new CmdNewMethod(cls, 1)) : 0;
}
