#pragma once
// What the state commands share: a state leaving its region and coming back
// at the very place it had, and the registry entries of everything a state
// holds (regions, inner states, variables, messages) leaving and coming back
// together.

#include "quilma/kernel/QLMState.h"

#include <utility>
#include <vector>

class QLMMessage;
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

// A message of a state with its place in its method's list of callers
// (-1: the method did not list it).
using Calls = std::vector<std::pair<QLMMessage*, int>>;
// The messages of the state and every state inside leave their methods'
// lists, as the state leaves the chart: no method lists a message of a
// state outside the model.
Calls TakeCalls(QLMState* state);
// They come back at their places, the last taken first; one its method did
// not list stays unlisted.
void PutBackCalls(const Calls& calls);
} // namespace StateChartSteps
