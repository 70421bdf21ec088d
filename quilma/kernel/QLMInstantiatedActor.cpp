/*
 * Keeps an actor instance's reference to the actor it plays: saves and loads it, warns in the
 * model check when it is null, and works out which actors can be offered for it. The choices are
 * not stored; each request walks from the owning scenario through its realised use cases and their
 * relations to the ends of those relations.
 */
#include "quilma/kernel/QLMInstantiatedActor.h"

#include "framework/core/CArchive.h"
#include "quilma/kernel/QLMActor.h"
#include "quilma/kernel/QLMObjectScenario.h"
#include "quilma/kernel/QLMUseCase.h"

#include <unordered_set>

IMPLEMENT_SERIAL(QLMInstantiatedActor, QLMInstance, VERSIONABLE_SCHEMA | 37)

QLMInstantiatedActor::QLMInstantiatedActor(const CString& name, const CString& description,
                                           QLMProjectEntity* owner)
    : QLMInstance(name, description, owner)
{
}

CString QLMInstantiatedActor::GetClassName()
{
    return "QLMInstantiatedActor";
}

BOOL QLMInstantiatedActor::IsA(const CString& className)
{
    return className == "QLMInstantiatedActor" || QLMInstance::IsA(className);
}

BOOL QLMInstantiatedActor::Rename(const CString& name)
{
    SetName(name);
    return TRUE;
}

int QLMInstantiatedActor::Check(SCheckResultArray& results)
{
    // Findings travel only through the results array; the answer is 0 with or without the warning.
    QLMInstance::Check(results);
    if (m_actor == nullptr)
        results.Add(SCheckResult(SCheckResult::kindWarning,
                                 "Actor " + GetName() + " is not an instance of an actor category", 0,
                                 GetId()));
    return 0;
}

CString QLMInstantiatedActor::GetActorNameText()
{
    return m_actor != nullptr ? m_actor->GetName() : CString("Unknown");
}

CArray<QLMActor*, QLMActor*>* QLMInstantiatedActor::GetActorChoices()
{
    auto* actors = new CArray<QLMActor*, QLMActor*>;
    QLMProjectEntity* owner = GetOwner();
    // Without a scenario as owner the array is empty but not null, so the caller can use and
    // delete it untested.
    if (owner == nullptr || !owner->IsKindOf(RUNTIME_CLASS(QLMObjectScenario)))
        return actors;
    QLMUseCaseArray* useCases = static_cast<QLMObjectScenario*>(owner)->GetRealisedUseCases();
    std::unordered_set<QLMActor*> listed;
    for (int i = 0; i < int(useCases->GetSize()); ++i)
    {
        QLMRelationArray& relations = (*useCases)[i]->GetRelations();
        for (int k = 0; k < int(relations.GetSize()); ++k)
        {
            QLMRelation* relation = relations[k];
            if (relation == nullptr)
                continue;
            QLMDiagramEntity* ends[] = {relation->GetSource(), relation->GetTarget()};
            for (QLMDiagramEntity* end : ends)
            {
                if (end == nullptr || !end->IsKindOf(RUNTIME_CLASS(QLMActor)))
                    continue;
                auto* actor = static_cast<QLMActor*>(end);
                // The set answers true only at an actor's first appearance, while the array keeps
                // the order: relations with the actors A, B and A again give A, B.
                if (listed.insert(actor).second)
                    actors->Add(actor);
            }
        }
    }
    // Only the array made for this call goes; the use cases in it stay.
    delete useCases;
    return actors;
}

void QLMInstantiatedActor::Serialize(CArchive& ar)
{
    QLMInstance::Serialize(ar);
    if (ar.IsStoring())
    {
        // Only the reference is stored behind the base part; null is a valid value.
        ar.WriteObject(m_actor);
        return;
    }
    m_actor = static_cast<QLMActor*>(ar.ReadObject(RUNTIME_CLASS(QLMActor)));
}
