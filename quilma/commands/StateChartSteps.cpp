/*
 * Moves states out of and into their regions and keeps the registry and the methods' caller lists
 * in step. ChartEntities gathers what a state holds into one ordered list, which the registry
 * functions and TakeCalls walk. Place and Calls carry the old positions from the taking step to
 * the one that puts back, so they fit only while those lists are otherwise as they were left.
 */
#include "quilma/commands/StateChartSteps.h"

#include "quilma/commands/DeletionSupport.h"
#include "quilma/kernel/QLMConcreteState.h"
#include "quilma/kernel/QLMMethod.h"
#include "quilma/kernel/QLMOrtogonalStateMachine.h"
#include "quilma/kernel/QLMStateVariable.h"

#include <vector>

namespace StateChartSteps
{

// A null state, or one outside a region, gives a null region and -1, which Leave and Enter take as
// nothing to do.
Place PlaceOf(QLMState* state)
{
    Place place;
    place.region = state != nullptr ? state->GetRegion() : nullptr;
    if (place.region != nullptr)
        place.index = DeletionSupport::IndexIn(place.region->GetStates(), state);
    return place;
}

Place Leave(QLMState* state)
{
    // Read before the removal, after which the index could no longer be found.
    const Place place = PlaceOf(state);
    if (place.region != nullptr)
        place.region->RemoveState(state);
    return place;
}

void Enter(QLMState* state, const Place& place)
{
    if (state == nullptr || place.region == nullptr)
        return;
    state->SetOwner(place.region);
    place.region->AddState(state);
    // Added last; the same members, so the name index stays in step.
    QLMStateArray& states = place.region->GetStates();
    // A state with index 1 returning to a region of four is added at 4 and then moved to 1. An
    // index of -1, or one at or past the end, leaves it last.
    const int last = int(states.GetSize()) - 1;
    if (place.index >= 0 && place.index < last && states[last] == state)
    {
        states.RemoveAt(last);
        states.InsertAt(place.index, state);
    }
}

namespace
{
// Every entity the state holds, the state first, each region before its states.
std::vector<QLMProjectEntity*> ChartEntities(QLMState* state)
{
    std::vector<QLMProjectEntity*> entities;
    auto addOwned = [&entities](QLMState* each)
    {
        entities.push_back(each);
        auto* concrete = dynamic_cast<QLMConcreteState*>(each);
        if (concrete == nullptr)
            return;
        // Entries are copied unchecked here and below, so the functions that walk the result must
        // pass over nulls.
        for (QLMStateVariableArray* list : {&concrete->GetVariables()})
            for (int i = 0; i < int(list->GetSize()); ++i)
                entities.push_back((*list)[i]);
        for (QLMMessageArray* list :
             {&concrete->GetAllowedMessages(), &concrete->GetEntryMessages(), &concrete->GetExitMessages()})
            for (int i = 0; i < int(list->GetSize()); ++i)
                entities.push_back((*list)[i]);
        // Only the region itself is added; its states arrive through ForEachInside, each with its
        // own call of addOwned.
        for (int i = 0; i < int(concrete->GetRegions().GetSize()); ++i)
            entities.push_back(concrete->GetRegions()[i]);
    };
    if (auto* concrete = dynamic_cast<QLMConcreteState*>(state))
        concrete->ForEachInside([&addOwned](QLMState* each) {
            addOwned(each);
            return true;
        });
    else if (state != nullptr)
        addOwned(state);
    return entities;
}
} // namespace

void UnregisterChart(QLMState* state)
{
    const std::vector<QLMProjectEntity*> entities = ChartEntities(state);
    // Backwards, so that contents leave the registry before the state or region holding them;
    // RegisterChart goes forwards for the opposite reason.
    for (auto it = entities.rbegin(); it != entities.rend(); ++it)
        if (*it != nullptr)
            DeletionSupport::Unregister(*it);
}

void RegisterChart(QLMState* state)
{
    for (QLMProjectEntity* entity : ChartEntities(state))
        if (entity != nullptr)
            DeletionSupport::Register(entity);
}

Calls TakeCalls(QLMState* state)
{
    Calls calls;
    for (QLMProjectEntity* entity : ChartEntities(state))
    {
        auto* message = dynamic_cast<QLMMessage*>(entity);
        if (message == nullptr)
            continue;
        QLMMethod* operation = message->GetOperation();
        // The message keeps its operation, which PutBackCalls reads to find the list again.
        calls.emplace_back(message,
                           operation != nullptr ? DeletionSupport::TakeOut(operation->GetMessages(), message) : -1);
    }
    return calls;
}

void PutBackCalls(const Calls& calls)
{
    // If a method lists M1 and M2 at 0 and 1, taking them in that order notes 0 and 0. Backwards,
    // M2 goes in at 0, then M1 at 0, which restores the order.
    for (auto it = calls.rbegin(); it != calls.rend(); ++it)
    {
        QLMMethod* operation = it->first->GetOperation();
        if (operation != nullptr && it->second >= 0)
            DeletionSupport::PutBack(operation->GetMessages(), it->second, it->first);
    }
}

} // namespace StateChartSteps
