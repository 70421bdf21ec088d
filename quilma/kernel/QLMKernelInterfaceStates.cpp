// The facade's rows for state machines: creation of states, regions and
// transitions, the state symbol's texts, regions, moves between regions and
// the state-chart check.

#include "quilma/kernel/QLMKernelInterface.h"

#include "framework/core/Assert.h"
#include "quilma/kernel/KernelPorts.h"
#include "quilma/kernel/QLMClass.h"
#include "quilma/kernel/QLMConcreteState.h"
#include "quilma/kernel/QLMOrtogonalStateMachine.h"
#include "quilma/kernel/QLMPseudoState.h"
#include "quilma/kernel/QLMTransition.h"
#include "quilma/kernel/QLMProject.h"

namespace
{
// Gate for the rows below: null for a null entity or one that fails either the name test or the
// cast, so an identifier can be looked up and passed in unchecked.
QLMConcreteState* AsConcreteState(QLMProjectEntity* entity)
{
    return entity != nullptr && entity->IsA("QLMConcreteState") ? dynamic_cast<QLMConcreteState*>(entity) : nullptr;
}
} // namespace

// The state's own pointer is handed on unchanged, and null means that the identifier names no
// concrete state. Callers have to test for null before using the array; the four text rows after
// this one work the same way.
CStringArray* QLMKernelInterface::GetStateEntryTexts(QLMKERNELID id)
{
    QLMConcreteState* state = AsConcreteState(GetEntity(id));
    return state != nullptr ? state->GetEntryTexts() : nullptr;
}

CStringArray* QLMKernelInterface::GetStateExitTexts(QLMKERNELID id)
{
    QLMConcreteState* state = AsConcreteState(GetEntity(id));
    return state != nullptr ? state->GetExitTexts() : nullptr;
}

CStringArray* QLMKernelInterface::GetStateVariableTexts(QLMKERNELID id)
{
    QLMConcreteState* state = AsConcreteState(GetEntity(id));
    return state != nullptr ? state->GetVariableTexts() : nullptr;
}

CStringArray* QLMKernelInterface::GetStateAllowedMessageTexts(QLMKERNELID id)
{
    QLMConcreteState* state = AsConcreteState(GetEntity(id));
    return state != nullptr ? state->GetAllowedMessageTexts() : nullptr;
}

CStringArray* QLMKernelInterface::GetStateInvariantTexts(QLMKERNELID id)
{
    QLMConcreteState* state = AsConcreteState(GetEntity(id));
    return state != nullptr ? state->GetInvariantTexts() : nullptr;
}

void QLMKernelInterface::RemoveOrtogonalRegion(QLMKERNELID id)
{
    // The identifier is that of the concrete state, not of a region. The state itself picks which
    // region goes, so the caller cannot name one and gets no word back on whether one went.
    if (QLMConcreteState* state = AsConcreteState(GetEntity(id)))
        state->RemoveLastEmptyRegion();
}

int QLMKernelInterface::MoveStateToRegion(QLMKERNELID state, QLMKERNELID concreteState, WORD region)
{
    QLMProjectEntity* moved = GetEntity(state);
    QLMProjectEntity* into = GetEntity(concreteState);
    // Each failed lookup is reported separately, which tells the two identifiers apart. The null
    // tests further down are still needed, as they turn the same failure into a result of 0.
    if (moved == nullptr)
        AfxAssertFailedLine(__FILE__, __LINE__, "the state's identifier names an entity");
    if (into == nullptr)
        AfxAssertFailedLine(__FILE__, __LINE__, "the concrete state's identifier names an entity");
    // Any QLMState can be moved, but the destination must be a concrete state. An entity of the
    // wrong kind gives 0 without an assertion, unlike an identifier that names nothing.
    auto* movedState = moved != nullptr && moved->IsA("QLMState") ? dynamic_cast<QLMState*>(moved) : nullptr;
    QLMConcreteState* target = AsConcreteState(into);
    if (movedState == nullptr || target == nullptr)
        return 0;
    // The region index is passed on without a range check in this row.
    return movedState->MoveToRegion(target, region);
}

int QLMKernelInterface::IsTopState(QLMKERNELID id)
{
    QLMConcreteState* state = AsConcreteState(GetEntity(id));
    // The answer 0 covers a nested state, an entity of another kind and an unknown identifier
    // alike.
    return state != nullptr && state->IsTopState() ? 1 : 0;
}

int QLMKernelInterface::VerifyStateMachine(QLMKERNELID id)
{
    QLMProjectEntity* entity = GetEntity(id);
    if (entity == nullptr)
        AfxAssertFailedLine(__FILE__, __LINE__, "the identifier names an entity");
    // Clearing has to come before the check. Done afterwards, it would wipe whatever the check had
    // written to the output.
    if (m_application != nullptr)
        m_application->ClearOutput();
    QLMConcreteState* state = AsConcreteState(entity);
    int errors = 0, warnings = 0;
    // The result is a pair of flags, 1 for errors and 2 for warnings, while the counts come back
    // through the two references. An entity that is no concrete state counts as 0 and produces
    // neither summary nor message box.
    const int result = state != nullptr ? state->CheckStateChartCounted(errors, warnings) : 0;
    if (m_application == nullptr)
        return result;
    // The check ends with what it examined and what it found, a clean chart
    // included, as the model check does.
    const bool checked = state != nullptr && state->IsTopState();
    // A top state brings up the output bar even when nothing was found, because its summary is
    // written there. A nested state brings it up only when the result is not 0.
    if (checked || result != 0)
        m_application->ShowOutputBar();
    if (checked)
    {
        CString summary;
        // The summary names the owner of the top state, which must exist here since it is used
        // without a test.
        summary.Format("State diagram of %s:   %d Errors   %d Warnnings", state->GetOwner()->GetName().GetString(),
                       errors, warnings);
        m_application->AddOutputLine(1, summary, 0, 0);
    }
    if (result == 0)
        return result;
    // The index is the pair of flags: 1 picks the errors text, 2 the warnings text and 3 the text
    // for both. Entry 0 only fills the place, as a zero result has already returned; the mask
    // below keeps the index inside the four entries.
    static const char* const boxes[] = {"", "There are errors. See Output for details!",
                                        "There are warnings. See Output for details!",
                                        "There are errors and warnings. See Output for details!"};
    m_application->ShowMessage(boxes[result & 3]);
    return result;
}

QLMKERNELID QLMKernelInterface::GetClassStateMachine(QLMKERNELID cls)
{
    auto* owner = dynamic_cast<QLMClass*>(Resolve(cls, "QLMClass", false));
    if (owner == nullptr)
        return 0;
    QLMConcreteState* top = owner->GetStateMachine();
    // A class without a state machine gives 0, the same answer as an identifier that names no
    // class.
    return top != nullptr ? top->GetId() : 0;
}

QLMKERNELID QLMKernelInterface::AddState(QLMKERNELID cls, WORD region, int kind)
{
    auto* owner = dynamic_cast<QLMClass*>(Resolve(cls, "QLMClass"));
    if (owner == nullptr)
        return 0;
    // The class takes the region's index on trust; a caller from outside may not.
    if (kind < 0 || kind > 3 || region >= owner->GetStateMachine()->GetRegions().GetSize())
        return RegisterCreated(nullptr);
    QLMState* state = nullptr;
    switch (kind)
    {
    case 0: state = owner->CreateState(region); break;
    case 1: state = owner->CreateInitialState(region); break;
    case 2: state = owner->CreateFinalState(region); break;
    // The range check above leaves only 3 for this branch.
    default: state = owner->CreateHistoryState(region); break;
    }
    const QLMKERNELID id = RegisterCreated(state);
    // Only the plain state, kind 0, receives a first region. It must be registered beforehand,
    // because AddOrtogonalRegion finds the state again by its identifier; without one the step is
    // skipped.
    if (kind == 0 && id != 0)
        AddOrtogonalRegion(id);
    return id;
}

QLMKERNELID QLMKernelInterface::AddOrtogonalRegion(QLMKERNELID state)
{
    QLMConcreteState* concrete = AsConcreteState(Resolve(state, "QLMConcreteState"));
    if (concrete == nullptr)
        return 0;
    QLMOrtogonalStateMachine* region = concrete->AddNewRegion();
    // The identifier is read from the region itself, with no RegisterCreated call in this row.
    return region != nullptr ? region->GetId() : 0;
}

QLMKERNELID QLMKernelInterface::AddTransition(QLMKERNELID source, QLMKERNELID target)
{
    auto* from = dynamic_cast<QLMState*>(Resolve(source, "QLMState", false));
    auto* to = dynamic_cast<QLMState*>(Resolve(target, "QLMState", false));
    if (from == nullptr || to == nullptr)
        return 0;
    QLMTransition* transition = from->CreateTransitionTo(to);
    // A transition the source state declines to create returns 0 here and never reaches the
    // registration, whereas AddState passes its null on.
    return transition != nullptr ? RegisterCreated(transition) : 0;
}
