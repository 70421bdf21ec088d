/*
 * The first successful run chooses a region and remembers it with its index; from then on redo and
 * undo work on that same object. Execute takes it off the state and out of the registry, and
 * Unexecute lists and registers it again. A refusal answers 0 and leaves the state unchanged.
 */
#include "quilma/commands/CmdRemoveRegion.h"

#include "quilma/commands/DeletionSupport.h"
#include "quilma/kernel/GarbageCollector.h"
#include "quilma/kernel/QLMConcreteState.h"
#include "quilma/kernel/QLMOrtogonalStateMachine.h"

using namespace DeletionSupport;

CmdRemoveRegion::CmdRemoveRegion(QLMConcreteState* state) : m_state(state)
{
    if (state == nullptr)
        SetError("Internal Error");
}

CmdRemoveRegion::~CmdRemoveRegion()
{
    // While the command is executed the region is in no state's list, so nothing but this command
    // can free it; after an undo the state holds it again.
    if (IsExecuted() && m_region != nullptr)
        GarbageCollector::GetInstance()->Free(m_region);
}

int CmdRemoveRegion::Execute()
{
    if (HasFailed())
        return 0;
    QLMOrtogonalStateMachineArray& regions = m_state->GetRegions();
    if (m_region == nullptr)
    {
        // The only region stays; else the last empty one goes.
        if (regions.GetSize() <= 1)
            return 0;
        for (int i = int(regions.GetSize()) - 1; i >= 0 && m_region == nullptr; --i)
            if (regions[i] != nullptr && regions[i]->IsEmpty())
            {
                m_region = regions[i];
                m_index = i;
            }
        if (m_region == nullptr)
            return 0;
        SetEntity(m_region);
    }
    m_state->RemoveRegion(m_region);
    Unregister(m_region);
    return SetExecuted();
}

int CmdRemoveRegion::Unexecute()
{
    if (HasFailed() || m_region == nullptr)
        return 0;
    m_region->SetOwner(m_state);
    m_state->AddRegion(m_region);
    QLMOrtogonalStateMachineArray& regions = m_state->GetRegions();
    const int last = int(regions.GetSize()) - 1;
    // With three regions and the one at 1 removed, it is added back at 2 and moved to 1. A region
    // that was last stays where it was added.
    if (m_index < last && regions[last] == m_region)
    {
        regions.RemoveAt(last);
        regions.InsertAt(m_index, m_region);
    }
    Register(m_region);
    return ClearExecuted();
}
