/*
 * Keeps a state's place in its class's chart consistent and decides which transitions are legal.
 * Owner links are the one way upward: finding the class, testing containment and comparing two
 * states' positions all walk them, with a bounded number of steps. Renaming and moving change the
 * state only after their checks have passed. Names go through SetName, which keeps the class's
 * name index in step, while moves and deletions also update the project tree when a kernel exists.
 */
#include "quilma/kernel/QLMState.h"

#include "framework/core/Assert.h"
#include "framework/core/CArchive.h"
#include "quilma/kernel/KernelPorts.h"
#include "quilma/kernel/NamingRules.h"
#include "quilma/kernel/QLMClass.h"
#include "quilma/kernel/QLMConcreteState.h"
#include "quilma/kernel/QLMKernelInterface.h"
#include "quilma/kernel/QLMPseudoState.h"
#include "quilma/kernel/QLMTransition.h"

#include <algorithm>
#include <unordered_set>
#include <vector>

IMPLEMENT_SERIAL(QLMState, QLMDiagramEntity, VERSIONABLE_SCHEMA | 37)

namespace
{
// More owners than any chart a file can hold: a longer walk is a ring.
constexpr int kMaxOwnerWalk = 1 << 22;

// Compares exact class names, without IsA: an entity that reports another name, such as
// QLMSimpleClassDelegate, does not match and the owner walk goes on past it.
bool IsChartClass(QLMProjectEntity* entity)
{
    const CString name = entity->GetClassName();
    return name == "QLMSimpleClass" || name == "QLMTemplateClass" || name == "QLMAppFrameworkClass";
}

void ShowStateMessage(const CString& text)
{
    // Without a kernel or an application the text is dropped, and the caller's refusal still
    // stands.
    QLMKernelInterface* kernel = GetKernelInterface();
    if (IKernelApplication* application = kernel != nullptr ? kernel->GetApplication() : nullptr)
        application->ShowMessage(text);
}
} // namespace

QLMState::QLMState(const CString& name, const CString& description, QLMProjectEntity* owner)
    : QLMDiagramEntity(name, description, owner)
{
}

CString QLMState::GetClassName()
{
    return "QLMState";
}

BOOL QLMState::IsA(const CString& className)
{
    return className == "QLMState" || QLMDiagramEntity::IsA(className);
}

// Returns the first chart class met on the way up, starting at the owner. Null covers both a chain
// that ends without one and a walk stopped after 1 << 22, that is 4194304, steps. The static_cast
// rests on the name test in IsChartClass.
QLMClass* QLMState::FindOwnerClass()
{
    QLMProjectEntity* owner = GetOwner();
    for (int steps = 0; owner != nullptr && steps < kMaxOwnerWalk; ++steps)
    {
        if (IsChartClass(owner))
            return static_cast<QLMClass*>(owner);
        owner = owner->GetOwner();
    }
    return nullptr;
}

QLMClass* QLMState::GetOwnerClass()
{
    // Null is still returned after the report, so callers must test for it, as CreateTransitionTo
    // does.
    QLMClass* cls = FindOwnerClass();
    if (cls == nullptr)
        AfxAssertFailedLine("Kernel\\QLMStateModule", 297, "the state lies in a class's chart");
    return cls;
}

QLMOrtogonalStateMachine* QLMState::GetRegion()
{
    return dynamic_cast<QLMOrtogonalStateMachine*>(GetOwner());
}

QLMConcreteState* QLMState::GetEnclosingState()
{
    QLMOrtogonalStateMachine* region = GetRegion();
    return region != nullptr ? region->GetOwnerState() : nullptr;
}

// The test is strict: a state is not inside itself. With state B in region R of state A, B is
// inside R, inside A and inside whatever owns A.
bool QLMState::IsInside(QLMProjectEntity* entity)
{
    if (entity == nullptr)
        return false;
    QLMProjectEntity* owner = GetOwner();
    for (int steps = 0; owner != nullptr && steps < kMaxOwnerWalk; ++steps)
    {
        if (owner == entity)
            return true;
        owner = owner->GetOwner();
    }
    return false;
}

BOOL QLMState::Rename(const CString& name)
{
    if (!IsCppIdentifier(name))
        return FALSE;
    // The lookup covers the whole chart, not just the state's own region, so two states in
    // different regions cannot share a name. A state outside a chart has nothing to clash with and
    // takes any valid identifier.
    QLMClass* cls = FindOwnerClass();
    QLMState* found = cls != nullptr ? cls->FindStateByName(name) : nullptr;
    // The class's name stands for its top state: the top state given back
    // that name takes it, not just an answer that nothing needed doing.
    if (found == this)
    {
        if (GetName() != name)
            SetName(name);
        return TRUE;
    }
    if (found != nullptr)
        return FALSE;
    SetName(name);
    return TRUE;
}

void QLMState::SetName(const CString& name)
{
    // The old name must be copied before the base call overwrites it, because the index needs both
    // names to move its entry.
    const CString old = GetName();
    QLMDiagramEntity::SetName(name);
    if (old == name)
        return;
    if (QLMClass* cls = FindOwnerClass())
        cls->GetStateNames().Renamed(this, old, name);
}

BOOL QLMState::Delete()
{
    // The top state is owned by the class directly, so it has no region to leave.
    QLMProjectEntity* owner = GetOwner();
    if (owner != nullptr && owner->IsKindOf(RUNTIME_CLASS(QLMClass)))
        return TRUE; // the class frees its top state with itself
    if (QLMOrtogonalStateMachine* region = GetRegion())
    {
        region->RemoveState(this);
        // Asked after the removal, so the last state to leave takes the region's tree item with
        // it; the region object is not deleted here.
        if (region->IsEmpty())
        {
            if (QLMKernelInterface* kernel = GetKernelInterface())
                kernel->GetTreeLink().RemoveItem(region->GetId());
        }
    }
    return TRUE;
}

void QLMState::Serialize(CArchive& ar)
{
    QLMDiagramEntity::Serialize(ar);
    if (ar.IsLoading())
    {
        // Done after the base part has been read, so the kernel is given an entity that already
        // has that data.
        if (QLMKernelInterface* kernel = GetKernelInterface())
            kernel->AddLoadedEntity(this);
    }
}

BOOL QLMState::MoveToRegion(QLMConcreteState* state, int index)
{
    // All refusals come before the first change, so a move that returns FALSE leaves owner,
    // regions and tree as they were.
    if (IsPseudoState(QLMPseudoState::kindFinal) || state == nullptr)
        return FALSE;
    // A state with two regions accepts index 0 and 1; one without regions accepts none.
    if (index < 0 || index >= int(state->GetRegions().GetSize()))
        return FALSE;
    // A state cannot go into itself or into a state it holds.
    if (state == this || state->IsInside(this))
        return FALSE;
    QLMKernelInterface* kernel = GetKernelInterface();
    // Yields null when there is no kernel, in which case the move changes the model and skips the
    // tree.
    auto tree = [kernel]() -> ProjectTreeLink* { return kernel != nullptr ? &kernel->GetTreeLink() : nullptr; };
    if (ProjectTreeLink* link = tree())
        link->RemoveItem(GetId());
    if (QLMOrtogonalStateMachine* old = GetRegion())
    {
        // GetRegion finds the old region through the owner link, so that link is cleared only
        // after the region has been fetched and has let go of the state.
        old->RemoveState(this);
        SetOwner(nullptr);
        if (old->IsEmpty())
        {
            if (ProjectTreeLink* link = tree())
                link->RemoveItem(old->GetId());
        }
    }
    QLMOrtogonalStateMachine* region = state->GetRegions()[index];
    // The region's tree item is brought up to date before that of the state, which goes below it.
    if (!region->ShowInTree())
    {
        if (ProjectTreeLink* link = tree())
            link->Update(region->GetId());
    }
    // The owner is set before the region takes the state, so the state already reports its new
    // place while it is being added.
    SetOwner(region);
    region->AddState(this);
    if (ProjectTreeLink* link = tree())
        link->Update(GetId());
    return TRUE;
}

QLMTransition* QLMState::CreateTransitionTo(QLMState* target)
{
    // CheckTransition has shown any message by the time null is returned, so the caller need not
    // report the refusal again.
    if (target == nullptr || !CheckTransition(target))
        return nullptr;
    QLMClass* cls = GetOwnerClass();
    if (cls == nullptr)
        return nullptr;
    auto* transition = new QLMTransition(CString(), CString(), cls);
    transition->SetSource(this);
    transition->SetTarget(target);
    // Both ends and the class's list hold the same object, so whoever removes a transition has to
    // take it out of all three places.
    AddRelation(transition);
    target->AddRelation(transition);
    cls->AddTransition(transition);
    return transition;
}

BOOL QLMState::CheckExistingTransition(QLMTransition* transition)
{
    if (transition == nullptr)
        return FALSE;
    // Tests this state as the source towards the transition's present target; the source the
    // transition has now plays no part.
    QLMState* target = transition->GetTargetState();
    return target != nullptr ? CheckTransition(target) : FALSE;
}

BOOL QLMState::CheckTransition(QLMState* target)
{
    bool silent = false;
    const CString refusal = TransitionRefusal(target, silent);
    // An empty text alone does not mean legal: a silent refusal is empty too, so both values are
    // needed.
    if (refusal.IsEmpty() && !silent)
        return TRUE;
    if (!silent)
        ShowStateMessage(refusal);
    return FALSE;
}

CString QLMState::TransitionRefusal(QLMState* target, bool& silent)
{
    silent = false;
    if (target == nullptr)
    {
        silent = true;
        return CString();
    }
    QLMProjectEntity* owner = GetOwner();
    // Only the top state has a class as its direct owner; other states may have self transitions.
    if (owner != nullptr && owner->IsA("QLMClass") && target == this)
        return "Self transitions are not allowed!";
    if (target->IsPseudoState(QLMPseudoState::kindInitial))
        return "Transitions towards initial state are not allowed!";
    if (IsPseudoState(QLMPseudoState::kindFinal))
        return "Transitions from the final state are not allowed!";
    if (IsPseudoState(QLMPseudoState::kindHistory))
        return "Transitions from the history state are not allowed!";
    if (IsPseudoState(QLMPseudoState::kindInitial) && target->IsPseudoState(QLMPseudoState::kindFinal))
        return "Transitions from the initial state towards a final state are not allowed!";
    // An initial state leads to a history state of its own composite: left
    // allowed, as for any other state there.
    if (IsPseudoState(QLMPseudoState::kindInitial) && !target->IsInside(GetEnclosingState()))
        return "Transitions from the initial state of a composed state towards the outside states are not allowed!";
    // A self transition that got this far is legal, and the position tests below have nothing to
    // compare.
    if (target == this)
        return CString();
    // The nearest common owner below the class: a composite state means the
    // two lie in different orthogonal regions of it.
    QLMClass* cls = FindOwnerClass();
    // Charts are shallow: the target's owners are searched in a list, and
    // put in a set only when a deep chart makes the list long.
    std::vector<QLMProjectEntity*> targetOwners;
    // Collects the target's owners from the nearest outward and stops before the class, since the
    // class is common to the whole chart and would say nothing.
    QLMProjectEntity* walk = target->GetOwner();
    for (int steps = 0; walk != nullptr && walk != cls && steps < kMaxOwnerWalk; ++steps)
    {
        targetOwners.push_back(walk);
        walk = walk->GetOwner();
    }
    std::unordered_set<QLMProjectEntity*> deep;
    constexpr std::size_t kListed = 32;
    if (targetOwners.size() > kListed)
        deep.insert(targetOwners.begin(), targetOwners.end());
    // Exactly one container is searched: up to 32 owners use the vector, 33 or more the set.
    auto ownsTarget = [&](QLMProjectEntity* owner) {
        if (targetOwners.size() > kListed)
            return deep.count(owner) != 0;
        return std::find(targetOwners.begin(), targetOwners.end(), owner) != targetOwners.end();
    };
    // Walking outward from this state makes the first hit the nearest common owner. With A in
    // region R1 and B in region R2 of composite C, R1 misses and C hits, so the transition is
    // refused silently. If both lie in R1, the region itself is the hit and the loop ends without
    // a refusal.
    walk = GetOwner();
    for (int steps = 0; walk != nullptr && walk != cls && steps < kMaxOwnerWalk; ++steps)
    {
        if (ownsTarget(walk))
        {
            if (walk->IsKindOf(RUNTIME_CLASS(QLMConcreteState)))
            {
                silent = true;
                return CString();
            }
            break;
        }
        walk = walk->GetOwner();
    }
    // Reached when the states are not in parallel regions; what remains to be refused is a link
    // between a state and one that contains it, in either direction.
    if (IsInside(target))
        return "Transitions from a state towards its parent states are not allowed!";
    if (target->IsInside(this))
        return "Transitions towards child states are not allowed";
    return CString();
}
