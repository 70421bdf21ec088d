/*
 * Holds the contents of a state: variables, three message lists, an invariant and regions, whose
 * own states nest further. A state whose owner is a class is that class's top state, and this
 * decides how it is deleted, whether it shows in the tree and which invariant it reports.
 * AddRegion and RemoveRegion keep the class's name index in step with the tree. The collecting
 * methods return new arrays for the caller to delete, while the states and variables in them stay
 * owned by the model. Serialize writes and reads the lists in one fixed order.
 */
#include "quilma/kernel/QLMConcreteState.h"

#include "framework/core/CArchive.h"
#include "quilma/kernel/DefaultNames.h"
#include "quilma/kernel/GarbageCollector.h"
#include "quilma/kernel/KernelArchive.h"
#include "quilma/kernel/KernelVisitor.h"
#include "quilma/kernel/QLMClass.h"
#include "quilma/kernel/QLMKernelInterface.h"
#include "quilma/kernel/QLMProject.h"
#include "quilma/kernel/QLMPseudoState.h"
#include "quilma/kernel/QLMStateVariable.h"
#include "quilma/kernel/QLMTransition.h"

#include <unordered_set>
#include <utility>
#include <vector>

IMPLEMENT_SERIAL(QLMConcreteState, QLMState, VERSIONABLE_SCHEMA | 37)

namespace
{
template <class T> void FreeAll(CArray<T*, T*>& list)
{
    GarbageCollector* reclaimer = GarbageCollector::GetInstance();
    // The list is emptied before the first item is freed, so code that looks at it during the
    // freeing finds no half-freed entries.
    CArray<T*, T*> held;
    held.Copy(list);
    list.RemoveAll();
    for (int i = 0; i < int(held.GetSize()); ++i)
    {
        if (held[i] != nullptr)
            reclaimer->Free(held[i]);
    }
}

CStringArray* LabelsOf(QLMMessageArray& messages)
{
    auto* texts = new CStringArray;
    for (int i = 0; i < int(messages.GetSize()); ++i)
    {
        if (messages[i] != nullptr)
            texts->Add(messages[i]->GetLabel());
    }
    return texts;
}
} // namespace

QLMConcreteState::QLMConcreteState(const CString& name, const CString& description, QLMProjectEntity* owner)
    : QLMState(name, description, owner)
{
}

QLMConcreteState::~QLMConcreteState()
{
    QLMKernelInterface* kernel = GetKernelInterface();
    QLMProject* project = kernel != nullptr ? kernel->GetProject() : nullptr;
    // Must come before FreeAll, which empties the list that the identifiers are read from. Regions
    // that the project does not know are passed over.
    for (int i = 0; i < int(m_regions.GetSize()); ++i)
    {
        if (project != nullptr && m_regions[i] != nullptr && project->FindRegistered(m_regions[i]) != 0)
            project->UnregisterEntity(m_regions[i]->GetId());
    }
    FreeAll(m_regions);
    FreeAll(m_variables);
    FreeAll(m_allowed);
    FreeAll(m_entry);
    FreeAll(m_exit);
}

CString QLMConcreteState::GetClassName()
{
    return "QLMConcreteState";
}

BOOL QLMConcreteState::IsA(const CString& className)
{
    return className == "QLMConcreteState" || QLMState::IsA(className);
}

BOOL QLMConcreteState::ShowInTree()
{
    // A nested state always shows; a top state shows only once a region has content. The one that
    // GetStateMachine creates starts with a single empty region, so it stays hidden at first.
    if (!IsTopState())
        return TRUE;
    for (int i = 0; i < int(m_regions.GetSize()); ++i)
    {
        if (m_regions[i] != nullptr && !m_regions[i]->IsEmpty())
            return TRUE;
    }
    return FALSE;
}

bool QLMConcreteState::Accept(Visitor* visitor)
{
    KernelVisitor* kernelVisitor = AsKernelVisitor(visitor);
    return kernelVisitor != nullptr && kernelVisitor->VisitConcreteState(this);
}

BOOL QLMConcreteState::Delete()
{
    if (IsTopState())
        return TRUE; // the class frees its top state with itself
    QLMState::Delete();
    GarbageCollector::GetInstance()->Free(this);
    return TRUE;
}

QLMStateVariable* QLMConcreteState::FindVariableByName(const CString& name)
{
    return OwnedList::FindByName(m_variables, name);
}

QLMStateVariableArray* QLMConcreteState::FindVariablesByName(const CString& name)
{
    return OwnedList::FindAllByName(m_variables, name);
}

QLMMessage* QLMConcreteState::FindAllowedMessageByName(const CString& name)
{
    return OwnedList::FindByName(m_allowed, name);
}

QLMMessageArray* QLMConcreteState::FindAllowedMessagesByName(const CString& name)
{
    return OwnedList::FindAllByName(m_allowed, name);
}

QLMMessage* QLMConcreteState::FindEntryMessageByName(const CString& name)
{
    return OwnedList::FindByName(m_entry, name);
}

QLMMessageArray* QLMConcreteState::FindEntryMessagesByName(const CString& name)
{
    return OwnedList::FindAllByName(m_entry, name);
}

QLMMessage* QLMConcreteState::FindExitMessageByName(const CString& name)
{
    return OwnedList::FindByName(m_exit, name);
}

QLMMessageArray* QLMConcreteState::FindExitMessagesByName(const CString& name)
{
    return OwnedList::FindAllByName(m_exit, name);
}

int QLMConcreteState::AddRegion(QLMOrtogonalStateMachine* region)
{
    QLMClass* cls = IsTopState() ? dynamic_cast<QLMClass*>(GetOwner()) : FindOwnerClass();
    // Fetched before the region is added. If the index were first built after the Add, it would
    // already hold the region's states, and the loop below would count them a second time.
    StateNameIndex* names = cls != nullptr ? &cls->GetStateNames() : nullptr;
    const int index = int(m_regions.Add(region));
    if (names != nullptr && region != nullptr)
    {
        QLMStateArray& states = region->GetStates();
        for (int i = 0; i < int(states.GetSize()); ++i)
            names->Added(states[i]);
    }
    return index;
}

void QLMConcreteState::RemoveRegion(QLMOrtogonalStateMachine* region)
{
    QLMClass* cls = IsTopState() ? dynamic_cast<QLMClass*>(GetOwner()) : FindOwnerClass();
    // Fetched while the region is still in the tree, so that an index built at this moment
    // contains the states that the loop below takes out.
    StateNameIndex* names = cls != nullptr ? &cls->GetStateNames() : nullptr;
    OwnedList::RemoveEvery(m_regions, region);
    if (names != nullptr && region != nullptr)
    {
        QLMStateArray& states = region->GetStates();
        for (int i = 0; i < int(states.GetSize()); ++i)
            names->Removed(states[i]);
    }
}

QLMOrtogonalStateMachine* QLMConcreteState::FindRegionByName(const CString& name)
{
    return OwnedList::FindByName(m_regions, name);
}

QLMOrtogonalStateMachineArray* QLMConcreteState::FindRegionsByName(const CString& name)
{
    return OwnedList::FindAllByName(m_regions, name);
}

BOOL QLMConcreteState::IsTopState()
{
    QLMProjectEntity* owner = GetOwner();
    return owner != nullptr && owner->IsKindOf(RUNTIME_CLASS(QLMClass));
}

// Several regions make a state composite even when all of them are empty; a single region has to
// have content.
BOOL QLMConcreteState::IsComposite()
{
    return HasSeveralRegions() || (m_regions.GetSize() == 1 && m_regions[0] != nullptr && !m_regions[0]->IsEmpty());
}

QLMOrtogonalStateMachine* QLMConcreteState::AddNewRegion()
{
    CString name;
    // Takes the lowest free number, so gaps are filled: with Machine1 and Machine3 present the new
    // region is Machine2.
    for (int n = 1;; ++n)
    {
        name.Format("Machine%d", n);
        if (FindRegionByName(name) == nullptr)
            break;
    }
    auto* region = new QLMOrtogonalStateMachine(name, CString(), this);
    AddRegion(region);
    if (QLMProject* project = GetProject())
        project->RegisterEntity(region);
    return region;
}

int QLMConcreteState::RemoveLastEmptyRegion()
{
    // At least one region is kept. The result -1 means that nothing was removed.
    if (m_regions.GetSize() <= 1)
        return -1;
    // Searches from the end. With regions filled, empty, filled, it passes over index 2, removes
    // index 1 and returns 1.
    for (int i = int(m_regions.GetSize()) - 1; i >= 0; --i)
    {
        QLMOrtogonalStateMachine* region = m_regions[i];
        if (region == nullptr || !region->IsEmpty())
            continue;
        if (QLMProject* project = GetProject())
            project->UnregisterEntity(region->GetId());
        // An empty region has no states in the name index, so the list is changed directly without
        // RemoveRegion. The identifier was read above, before the region is freed.
        m_regions.RemoveAt(i);
        GarbageCollector::GetInstance()->Free(region);
        return i;
    }
    return -1;
}

CStringArray* QLMConcreteState::GetEntryTexts()
{
    return LabelsOf(m_entry);
}

CStringArray* QLMConcreteState::GetExitTexts()
{
    return LabelsOf(m_exit);
}

CStringArray* QLMConcreteState::GetAllowedMessageTexts()
{
    return LabelsOf(m_allowed);
}

CStringArray* QLMConcreteState::GetVariableTexts()
{
    auto* texts = new CStringArray;
    for (int i = 0; i < int(m_variables.GetSize()); ++i)
    {
        if (m_variables[i] != nullptr)
            texts->Add(m_variables[i]->GetDeclarationText());
    }
    return texts;
}

CStringArray* QLMConcreteState::GetInvariantTexts()
{
    auto* texts = new CStringArray;
    CString text;
    // A top state reports the class's invariant and ignores its own m_invariant. The static_cast
    // relies on IsTopState having just confirmed the owner's type. An empty expression gives an
    // empty array, not an empty text.
    if (IsTopState())
        text = static_cast<QLMClass*>(GetOwner())->GetInvariant()->GetExpression();
    else
        text = m_invariant.GetExpression();
    if (!text.IsEmpty())
        texts->Add(text);
    return texts;
}

// Only this state's own variables count, so the result may equal the name of a variable in an
// enclosing state.
CString QLMConcreteState::MakeDefaultVariableName()
{
    NumberedNames names("v");
    for (int i = 0; i < int(m_variables.GetSize()); ++i)
    {
        if (m_variables[i] != nullptr)
            names.Use(m_variables[i]->GetName());
    }
    return names.Next();
}

QLMStateVariableArray* QLMConcreteState::GetVisibleStateVariables()
{
    std::vector<QLMConcreteState*> chain;
    for (QLMConcreteState* state = this; state != nullptr; state = state->GetEnclosingState())
        chain.push_back(state);
    auto* visible = new QLMStateVariableArray;
    // The chain runs from this state outwards and is read backwards, so the outermost variables
    // come first and this state's come last. Variables of the same name are all kept.
    for (auto at = chain.rbegin(); at != chain.rend(); ++at)
        visible->Append((*at)->m_variables);
    return visible;
}

QLMStateVariableArray* QLMConcreteState::CopyVariables()
{
    auto* copy = new QLMStateVariableArray;
    copy->Copy(m_variables);
    return copy;
}

QLMStateArray* QLMConcreteState::CollectLeafStates()
{
    auto* leaves = new QLMStateArray;
    if (!IsComposite())
    {
        leaves->Add(this);
        return leaves;
    }
    ForEachInside(
        [leaves](QLMState* state) {
            auto* concrete = dynamic_cast<QLMConcreteState*>(state);
            // Pseudo-states fail the cast and count as leaves. A composite state is left out, and
            // the walk goes on to the states inside it.
            if (concrete == nullptr || !concrete->IsComposite())
                leaves->Add(state);
            return true;
        },
        false);
    return leaves;
}

QLMStateArray* QLMConcreteState::CollectDefaultEntryStates()
{
    auto* entries = new QLMStateArray;
    // Work in order: (state, expand) pairs; an expansion pushes its targets
    // so that each target and its own entries come before the next target.
    std::vector<std::pair<QLMConcreteState*, bool>> work{{this, true}};
    std::unordered_set<QLMConcreteState*> expanded;
    while (!work.empty())
    {
        auto [state, expand] = work.back();
        work.pop_back();
        if (!expand)
        {
            entries->Add(state);
            continue;
        }
        if (!expanded.insert(state).second)
            continue; // a ring of initial transitions: each state expands once
        std::vector<QLMConcreteState*> targets;
        QLMOrtogonalStateMachineArray& regions = state->GetRegions();
        for (int r = 0; r < int(regions.GetSize()); ++r)
        {
            QLMStateArray& states = regions[r]->GetStates();
            for (int s = 0; s < int(states.GetSize()); ++s)
            {
                QLMState* initial = states[s];
                if (initial == nullptr || !initial->IsPseudoState(QLMPseudoState::kindInitial))
                    continue;
                QLMRelationArray& relations = initial->GetRelations();
                for (int k = 0; k < int(relations.GetSize()); ++k)
                {
                    // Relations that end at the initial state are skipped; those that leave it
                    // count, provided they lead to a concrete state.
                    if (relations[k] == nullptr || relations[k]->GetSource() != initial)
                        continue;
                    if (auto* target = dynamic_cast<QLMConcreteState*>(relations[k]->GetTarget()))
                        targets.push_back(target);
                }
            }
        }
        // The last pair pushed is taken first, hence the reverse order. With targets First and
        // Second, First is listed, then everything First enters, then Second. A state reached
        // twice is listed twice but expanded once. The starting state is listed only if an initial
        // transition leads back to it.
        for (auto at = targets.rbegin(); at != targets.rend(); ++at)
        {
            work.emplace_back(*at, true);
            work.emplace_back(*at, false);
        }
    }
    return entries;
}

// Walks the tree instead of asking the class's name index, which covers the whole class and would
// also find states outside this one.
QLMState* QLMConcreteState::FindStateByNameRecursive(const CString& name)
{
    QLMState* found = nullptr;
    ForEachInside([&](QLMState* state) {
        if (state->GetName() != name)
            return true;
        found = state;
        return false;
    });
    return found;
}

void QLMConcreteState::Serialize(CArchive& ar)
{
    QLMState::Serialize(ar);
    if (ar.IsStoring())
    {
        // The archive is read back by position, so a list moved or added in this half needs the
        // same change in the reading half.
        WriteObjectList(ar, m_variables);
        WriteObjectList(ar, m_allowed);
        WriteObjectList(ar, m_entry);
        WriteObjectList(ar, m_exit);
        m_invariant.SerializeWithSchema(ar, GetSchema());
        WriteObjectList(ar, m_regions);
        return;
    }
    ReadObjectList(ar, m_variables, RUNTIME_CLASS(QLMStateVariable), true, this);
    // Variables register with the rest of the load.
    if (QLMKernelInterface* kernel = GetKernelInterface())
    {
        for (int i = 0; i < int(m_variables.GetSize()); ++i)
            kernel->AddLoadedEntity(m_variables[i]);
    }
    ReadObjectList(ar, m_allowed, RUNTIME_CLASS(QLMMessage), true, this);
    ReadObjectList(ar, m_entry, RUNTIME_CLASS(QLMMessage), true, this);
    ReadObjectList(ar, m_exit, RUNTIME_CLASS(QLMMessage), true, this);
    m_invariant.SerializeWithSchema(ar, GetSchema());
    // Regions present before the read are freed, so that the ones from the archive do not join
    // them.
    FreeAll(m_regions);
    ReadObjectList(ar, m_regions, RUNTIME_CLASS(QLMOrtogonalStateMachine), true, this);
}
