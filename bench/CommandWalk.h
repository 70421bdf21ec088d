#pragma once
// A plain walk over a command's saved state, the floor of the growth bounds
// of undo and redo: every part of its macros once, through the lists undo
// and redo run them from, with the entity each part acts on (looked up in the
// registry as a step's undo does, and its members for a class) and the
// symbol it acts on.

#include "bench/ClassWalk.h"
#include "quilma/commands/CmdCommand.h"
#include "quilma/commands/CmdDelGraficDoc.h"
#include "quilma/commands/CmdDelType.h"
#include "quilma/commands/CmdMacro.h"
#include "quilma/graphics/CObiectGrafic.h"
#include "quilma/kernel/QLMClass.h"
#include "quilma/kernel/QLMKernelInterface.h"

#include <cstddef>

namespace bench
{

inline std::size_t WalkCommand(QLMKernelInterface& kernel, CmdCommand& command);

inline std::size_t WalkMacro(QLMKernelInterface& kernel, const CmdMacro& macro)
{
    std::size_t sum = 0;
    const CmdCommandList& parts = macro.GetCommands();
    for (POSITION at = parts.GetHeadPosition(); at != nullptr;)
        sum += WalkCommand(kernel, *parts.GetNext(at));
    return sum;
}

inline std::size_t WalkCommand(QLMKernelInterface& kernel, CmdCommand& command)
{
    std::size_t sum = std::size_t(command.IsExecuted());
    if (QLMProjectEntity* entity = command.GetEntity())
    {
        const QLMKERNELID id = entity->GetId();
        sum += std::size_t(id) + std::size_t(kernel.GetEntity(id) != nullptr);
        if (auto* cls = dynamic_cast<QLMClass*>(entity))
            sum += WalkMembers(*cls);
    }
    if (CObiectGrafic* symbol = command.GetGraphicObject())
        sum += std::size_t(symbol->GetEntityId());
    if (auto* macro = dynamic_cast<CmdMacro*>(&command))
        sum += WalkMacro(kernel, *macro);
    else if (auto* type = dynamic_cast<CmdDelType*>(&command))
        sum += WalkMacro(kernel, type->GetMemberDeletions());
    else if (auto* selection = dynamic_cast<CmdDelGraficDoc*>(&command))
    {
        if (selection->GetRecordedMacro() != nullptr)
            sum += WalkMacro(kernel, *selection->GetRecordedMacro());
        for (CObiectGrafic* symbol : selection->GetRemovedSymbols())
            sum += std::size_t(symbol->GetEntityId());
    }
    for (CmdCommand* started : command.GetStartedCommands())
        sum += WalkCommand(kernel, *started);
    return sum;
}

} // namespace bench
