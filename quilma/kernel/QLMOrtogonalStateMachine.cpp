/*
 * Holds the states of one region, frees them with it and keeps the state-name index of the owning
 * class in step. That class is found by going from the region to its concrete state and onwards,
 * so a region without such an owner still takes states but updates no index. Loading fills the
 * list directly and then queues the region with the kernel for registration.
 */
#include "quilma/kernel/QLMOrtogonalStateMachine.h"

#include "framework/core/CArchive.h"
#include "quilma/kernel/GarbageCollector.h"
#include "quilma/kernel/KernelArchive.h"
#include "quilma/kernel/KernelVisitor.h"
#include "quilma/kernel/QLMClass.h"
#include "quilma/kernel/QLMConcreteState.h"
#include "quilma/kernel/QLMKernelInterface.h"
#include "quilma/kernel/QLMProject.h"
#include "quilma/kernel/QLMPseudoState.h"

IMPLEMENT_SERIAL(QLMOrtogonalStateMachine, QLMProjectEntity, VERSIONABLE_SCHEMA | 37)

QLMOrtogonalStateMachine::QLMOrtogonalStateMachine(const CString& name, const CString& description,
                                                   QLMProjectEntity* owner)
    : QLMProjectEntity(name, description, owner)
{
}

QLMOrtogonalStateMachine::~QLMOrtogonalStateMachine()
{
    QLMKernelInterface* kernel = GetKernelInterface();
    QLMProject* project = kernel != nullptr ? kernel->GetProject() : nullptr;
    GarbageCollector* reclaimer = GarbageCollector::GetInstance();
    QLMStateArray states;
    states.Copy(m_states);
    // The member list is emptied first, so anything that looks at the region while its states are
    // being freed finds it empty.
    m_states.RemoveAll();
    for (int i = 0; i < int(states.GetSize()); ++i)
    {
        if (states[i] == nullptr)
            continue;
        // FindRegistered answers only if the registry maps the identifier to this very state. If
        // identifier 57 belongs to another entity, that entity stays registered. Without a current
        // project, as when the project itself is being destroyed, the states are just freed.
        if (project != nullptr && project->FindRegistered(states[i]) != 0)
            project->UnregisterEntity(states[i]->GetId());
        reclaimer->Free(states[i]);
    }
}

CString QLMOrtogonalStateMachine::GetClassName()
{
    return "QLMOrtogonalStateMachine";
}

BOOL QLMOrtogonalStateMachine::IsA(const CString& className)
{
    return className == "QLMOrtogonalStateMachine" || QLMProjectEntity::IsA(className);
}

BOOL QLMOrtogonalStateMachine::Rename(const CString& name)
{
    SetName(name);
    return TRUE;
}

bool QLMOrtogonalStateMachine::Accept(Visitor* visitor)
{
    KernelVisitor* kernelVisitor = AsKernelVisitor(visitor);
    return kernelVisitor != nullptr && kernelVisitor->VisitOrtogonalStateMachine(this);
}

QLMConcreteState* QLMOrtogonalStateMachine::GetOwnerState()
{
    return dynamic_cast<QLMConcreteState*>(GetOwner());
}

QLMClass* QLMOrtogonalStateMachine::FindOwnerClass()
{
    QLMConcreteState* state = GetOwnerState();
    if (state == nullptr)
        return nullptr;
    // The state's own owner walk, reached through the state.
    if (state->IsTopState())
    {
        QLMProjectEntity* owner = state->GetOwner();
        const CString name = owner->GetClassName();
        // A top state is owned by the class directly. GetClassName gives the exact class, so the
        // cast is made for these three kinds only and any other owner gives null.
        return name == "QLMSimpleClass" || name == "QLMTemplateClass" || name == "QLMAppFrameworkClass"
                   ? static_cast<QLMClass*>(owner)
                   : nullptr;
    }
    return state->FindOwnerClass();
}

int QLMOrtogonalStateMachine::AddState(QLMState* state)
{
    // The index is built (when it is first asked) before the state joins.
    QLMClass* cls = FindOwnerClass();
    StateNameIndex* names = cls != nullptr ? &cls->GetStateNames() : nullptr;
    const int index = int(m_states.Add(state));
    // Had the index been built after the state joined, it would already contain the state and this
    // call would enter it a second time.
    if (names != nullptr)
        names->Added(state);
    return index;
}

void QLMOrtogonalStateMachine::RemoveState(QLMState* state)
{
    bool held = false;
    for (int i = 0; i < int(m_states.GetSize()) && !held; ++i)
        held = m_states[i] == state;
    // The index serves the whole class, so it must hear only of states this region really held.
    if (!held)
        return;
    QLMClass* cls = FindOwnerClass();
    // Fetched before the removal: an index first built afterwards would lack the state that
    // Removed is about to take out.
    StateNameIndex* names = cls != nullptr ? &cls->GetStateNames() : nullptr;
    OwnedList::RemoveEvery(m_states, state);
    if (names != nullptr)
        names->Removed(state);
}

QLMState* QLMOrtogonalStateMachine::FindStateByName(const CString& name)
{
    return OwnedList::FindByName(m_states, name);
}

QLMStateArray* QLMOrtogonalStateMachine::FindStatesByName(const CString& name)
{
    return OwnedList::FindAllByName(m_states, name);
}

BOOL QLMOrtogonalStateMachine::HasInitialState()
{
    // Looks at the region's own states only; an initial state nested inside one of them does not
    // count.
    for (int i = 0; i < int(m_states.GetSize()); ++i)
    {
        if (m_states[i] != nullptr && m_states[i]->IsPseudoState(QLMPseudoState::kindInitial))
            return TRUE;
    }
    return FALSE;
}

BOOL QLMOrtogonalStateMachine::HasFinalState()
{
    for (int i = 0; i < int(m_states.GetSize()); ++i)
    {
        if (m_states[i] != nullptr && m_states[i]->IsPseudoState(QLMPseudoState::kindFinal))
            return TRUE;
    }
    return FALSE;
}

void QLMOrtogonalStateMachine::Serialize(CArchive& ar)
{
    QLMProjectEntity::Serialize(ar);
    if (ar.IsStoring())
    {
        WriteObjectList(ar, m_states);
        return;
    }
    ReadObjectList(ar, m_states, RUNTIME_CLASS(QLMState), true, this);
    // The project being read registers the queued entities once its module tree has been read and
    // checked.
    if (QLMKernelInterface* kernel = GetKernelInterface())
        kernel->AddLoadedEntity(this);
}
