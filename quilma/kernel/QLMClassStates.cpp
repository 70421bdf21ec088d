// The state-machine half of a class: its top state, state lookups and
// default names, new states, and the check of a chart just read.

#include "quilma/kernel/QLMClass.h"

#include "framework/core/CArchive.h"
#include "quilma/kernel/QLMConcreteState.h"
#include "quilma/kernel/QLMKernelInterface.h"
#include "quilma/kernel/QLMProject.h"
#include "quilma/kernel/QLMPseudoState.h"
#include "quilma/kernel/QLMStateVariable.h"
#include "quilma/kernel/QLMTransition.h"

#include <functional>
#include <unordered_set>
#include <utility>

// The name index describes the tree under the old top state, so it is dropped here and the next
// GetStateNames call builds it from the new one. The previous pointer is overwritten without
// freeing what it points to.
void QLMClass::SetTopState(QLMConcreteState* state)
{
    m_topState = state;
    m_stateNames.Reset();
}

QLMTransition* QLMClass::FindTransitionByName(const CString& name)
{
    return OwnedList::FindByName(m_transitions, name);
}

QLMTransitionArray* QLMClass::FindTransitionsByName(const CString& name)
{
    return OwnedList::FindAllByName(m_transitions, name);
}

// Builds the index on first use. AddRegion and RemoveRegion of QLMConcreteState then update the
// same object in place, so adding a region needs no full rebuild.
StateNameIndex& QLMClass::GetStateNames()
{
    if (!m_stateNames.IsBuilt())
        m_stateNames.Build(m_topState);
    return m_stateNames;
}

QLMState* QLMClass::FindStateByName(const CString& name)
{
    if (m_topState == nullptr)
        return nullptr;
    // The class's own name means the top state, and this wins over an inner state that happens to
    // have the same name.
    if (GetName() == name)
        return m_topState;
    // A miss and a unique name are both settled by the index; the tree is walked only when several
    // states share the name.
    const std::vector<QLMState*>* found = GetStateNames().Find(name);
    if (found == nullptr)
        return nullptr;
    if (found->size() == 1)
        return found->front();
    // Namesakes (only a file makes them): the first depth first.
    QLMState* first = nullptr;
    m_topState->ForEachInside(
        [&](QLMState* state) {
            if (state->GetName() != name)
                return true;
            first = state;
            return false;
        },
        false);
    return first;
}

CString QLMClass::MakeDefaultStateName()
{
    return GetStateNames().NextName(StateNameIndex::prefixState, GetName());
}

CString QLMClass::MakeDefaultInitialStateName()
{
    return GetStateNames().NextName(StateNameIndex::prefixInitial, GetName());
}

CString QLMClass::MakeDefaultFinalStateName()
{
    return GetStateNames().NextName(StateNameIndex::prefixFinal, GetName());
}

CString QLMClass::MakeDefaultHistoryStateName()
{
    return GetStateNames().NextName(StateNameIndex::prefixHistory, GetName());
}

int QLMClass::RenameTopState(const CString& name)
{
    if (m_topState == nullptr)
        return 1;
    return m_topState->Rename(name);
}

// Creates the chart on demand, so calling this on a class without one changes the model. The top
// state takes the class's name and description as they are at that moment.
QLMConcreteState* QLMClass::GetStateMachine()
{
    if (m_topState != nullptr)
        return m_topState;
    auto* top = new QLMConcreteState(GetName(), GetDescription(), this);
    // Set before AddNewRegion, which reaches back to this class through AddRegion and
    // GetStateNames: the index has to be built from the new top state, not from a null one.
    SetTopState(top);
    if (QLMProject* project = GetProject())
        project->RegisterEntity(top);
    top->AddNewRegion();
    return top;
}

QLMConcreteState* QLMClass::CreateState(WORD region)
{
    QLMConcreteState* top = GetStateMachine();
    // The region number must be that of an existing region; for a chart that GetStateMachine has
    // just made, that is 0 alone.
    QLMOrtogonalStateMachine* machine = top->GetRegions()[region];
    auto* state = new QLMConcreteState(MakeDefaultStateName(), CString(), machine);
    // Asked before AddState, while the region does not yet hold the new state. Without a kernel
    // interface there is no tree link to tell, and the state is added all the same.
    if (!machine->ShowInTree())
    {
        if (QLMKernelInterface* kernel = GetKernelInterface())
            kernel->GetTreeLink().Append(machine->GetId());
    }
    machine->AddState(state);
    return state;
}

QLMPseudoState* QLMClass::CreatePseudoState(WORD region, int kind, const CString& name)
{
    QLMOrtogonalStateMachine* machine = GetStateMachine()->GetRegions()[region];
    auto* state = new QLMPseudoState(name, CString(), machine, kind);
    machine->AddState(state);
    return state;
}

QLMPseudoState* QLMClass::CreateInitialState(WORD region)
{
    // Run first so that the chart exists before the default name is made. Otherwise the name would
    // be drawn from an index built over a null top state, and creating the chart would then reset
    // that index. The final and history versions rely on the same order.
    GetStateMachine();
    return CreatePseudoState(region, QLMPseudoState::kindInitial, MakeDefaultInitialStateName());
}

QLMPseudoState* QLMClass::CreateFinalState(WORD region)
{
    GetStateMachine();
    return CreatePseudoState(region, QLMPseudoState::kindFinal, MakeDefaultFinalStateName());
}

QLMPseudoState* QLMClass::CreateHistoryState(WORD region)
{
    GetStateMachine();
    return CreatePseudoState(region, QLMPseudoState::kindHistory, MakeDefaultHistoryStateName());
}

void QLMClass::CollectStateMachineEntities(QLMEntityArray& entities)
{
    if (m_topState != nullptr)
    {
        m_topState->ForEachInside([&entities](QLMState* state) {
            entities.Add(state);
            // A pseudo-state adds only itself; a concrete state is followed by its regions, its
            // variables and its three message lists.
            auto* concrete = dynamic_cast<QLMConcreteState*>(state);
            if (concrete == nullptr)
                return true;
            for (int i = 0; i < int(concrete->GetRegions().GetSize()); ++i)
                entities.Add(concrete->GetRegions()[i]);
            for (int i = 0; i < int(concrete->GetVariables().GetSize()); ++i)
                entities.Add(concrete->GetVariables()[i]);
            for (QLMMessageArray* messages :
                 {&concrete->GetAllowedMessages(), &concrete->GetEntryMessages(), &concrete->GetExitMessages()})
            {
                for (int i = 0; i < int(messages->GetSize()); ++i)
                    entities.Add((*messages)[i]);
            }
            return true;
        });
    }
    // A transition's effects (read from older files) are registered too.
    for (int i = 0; i < int(m_transitions.GetSize()); ++i)
    {
        entities.Add(m_transitions[i]);
        QLMEntityArray& effects = m_transitions[i]->GetChildren();
        for (int k = 0; k < int(effects.GetSize()); ++k)
            entities.Add(effects[k]);
    }
}

// Checks that ownership and links agree in both directions and throws a CArchiveException at the
// first mismatch. It gathers the states reachable from the top state, then the relations on each
// state's list, and tests the transitions against both. Without a top state the chart is empty, so
// any transition is refused.
void QLMClass::CheckStateChartRead()
{
    auto refuse = []() { throw CArchiveException(CArchiveException::generic); };
    std::unordered_set<QLMState*> chart;
    if (m_topState != nullptr)
    {
        if (m_topState->GetOwner() != this)
            refuse();
        chart.insert(m_topState);
        // Each region names the state listing it, each state the region.
        m_topState->ForEachInside(
            [&](QLMState* state) {
                if (auto* concrete = dynamic_cast<QLMConcreteState*>(state))
                {
                    QLMOrtogonalStateMachineArray& regions = concrete->GetRegions();
                    for (int i = 0; i < int(regions.GetSize()); ++i)
                    {
                        if (regions[i] == nullptr || regions[i]->GetOwner() != concrete)
                            refuse();
                        QLMStateArray& states = regions[i]->GetStates();
                        for (int k = 0; k < int(states.GetSize()); ++k)
                        {
                            // A state has one owner, so a state listed by two regions fails this
                            // test in at least one of them.
                            if (states[k] == nullptr || states[k]->GetOwner() != regions[i])
                                refuse();
                        }
                    }
                }
                if (state != m_topState)
                    chart.insert(state);
                return true;
            });
    }
    // Which state lists which relation, read once.
    struct PairHash
    {
        std::size_t operator()(const std::pair<QLMState*, QLMRelation*>& p) const
        {
            return std::hash<const void*>()(p.first) * 31u + std::hash<const void*>()(p.second);
        }
    };
    std::unordered_set<std::pair<QLMState*, QLMRelation*>, PairHash> attached;
    for (QLMState* state : chart)
    {
        QLMRelationArray& relations = state->GetRelations();
        for (int i = 0; i < int(relations.GetSize()); ++i)
            attached.emplace(state, relations[i]);
    }
    std::unordered_set<QLMRelation*> listed;
    for (int i = 0; i < int(m_transitions.GetSize()); ++i)
    {
        QLMTransition* transition = m_transitions[i];
        if (transition->GetOwnerClass() != this)
            refuse();
        QLMState* source = transition->GetSourceState();
        QLMState* target = transition->GetTargetState();
        // Both ends must lie in this chart and must list the transition themselves. One going from
        // a state Idle to a state Busy needs the pairs (Idle, transition) and (Busy, transition);
        // one that returns to its own state needs a single pair.
        if (source == nullptr || target == nullptr || chart.count(source) == 0 || chart.count(target) == 0 ||
            attached.count({source, transition}) == 0 || attached.count({target, transition}) == 0)
            refuse();
        listed.insert(transition);
    }
    // A transition on a state's list is one of the class's.
    for (const auto& [state, relation] : attached)
    {
        // Other kinds of relation, and null entries, make the cast yield null and pass.
        if (dynamic_cast<QLMTransition*>(relation) != nullptr && listed.count(relation) == 0)
            refuse();
    }
}
