#pragma once
// What the state commands share: a state leaving its region and coming back
// at the very place it had, and the registry entries of everything a state
// holds (regions, inner states, variables, messages) leaving and coming back
// together.

#include "quilma/kernel/QLMState.h"

class QLMOrtogonalStateMachine;

namespace StateChartSteps
{
// Where a state sits: its region and its index there.
struct Place
{
    QLMOrtogonalStateMachine* region = nullptr;
    int index = -1;
};

Place PlaceOf(QLMState* state);
// The state leaves its region; answers where it was.
Place Leave(QLMState* state);
// The state goes into the region at the index (appended past the end).
void Enter(QLMState* state, const Place& place);
// The state and everything it holds leave the registry (innermost last) or
// come back under the same identifiers.
void UnregisterChart(QLMState* state);
void RegisterChart(QLMState* state);
} // namespace StateChartSteps
