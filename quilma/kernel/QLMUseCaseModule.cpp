/*
 * Keeps the actors, use cases and relations of one model in three owned lists, each paired with a
 * name index and a number index that the add and remove methods keep in step with it. Operations
 * on the whole model walk these lists: checking, registering, forgetting an entity about to go and
 * rebinding undefined types. The archive stores the lists in a fixed order, and a separate
 * consistency test verifies that owners, lists and relation ends agree with each other.
 */
#include "quilma/kernel/QLMUseCaseModule.h"

#include "framework/core/CArchive.h"
#include "quilma/kernel/GarbageCollector.h"
#include "quilma/kernel/KernelArchive.h"
#include "quilma/kernel/KernelVisitor.h"
#include "quilma/kernel/QLMActor.h"
#include "quilma/kernel/QLMBasicModule.h"
#include "quilma/kernel/QLMInstantiatedActor.h"
#include "quilma/kernel/QLMMethod.h"
#include "quilma/kernel/QLMModule.h"
#include "quilma/kernel/QLMObject.h"
#include "quilma/kernel/QLMObjectScenario.h"
#include "quilma/kernel/QLMParameter.h"
#include "quilma/kernel/QLMProject.h"
#include "quilma/kernel/QLMStandardType.h"
#include "quilma/kernel/QLMType.h"
#include "quilma/kernel/QLMUseCase.h"
#include "quilma/kernel/QLMUseCaseCommunicates.h"

#include <unordered_set>

IMPLEMENT_SERIAL(QLMUseCaseModule, QLMDiagramEntity, VERSIONABLE_SCHEMA | 37)

QLMUseCaseModule::QLMUseCaseModule(const CString& name, const CString& description, QLMProjectEntity* owner)
    : QLMDiagramEntity(name, description, owner)
{
}

QLMUseCaseModule::~QLMUseCaseModule()
{
    // Relations refer to actors and use cases as their ends, so they go while those still exist.
    // Each list is emptied once its elements are handed over, so that it holds no stale pointers.
    GarbageCollector* reclaimer = GarbageCollector::GetInstance();
    for (int i = int(m_relations.GetSize()) - 1; i >= 0; --i)
        reclaimer->Free(m_relations[i]);
    m_relations.RemoveAll();
    for (int i = int(m_actors.GetSize()) - 1; i >= 0; --i)
        reclaimer->Free(m_actors[i]);
    m_actors.RemoveAll();
    for (int i = int(m_useCases.GetSize()) - 1; i >= 0; --i)
        reclaimer->Free(m_useCases[i]);
    m_useCases.RemoveAll();
}

CString QLMUseCaseModule::GetClassName()
{
    return "QLMUseCaseModule";
}

BOOL QLMUseCaseModule::IsA(const CString& className)
{
    return className == "QLMUseCaseModule" || QLMDiagramEntity::IsA(className);
}

BOOL QLMUseCaseModule::Rename(const CString& name)
{
    SetName(name);
    return TRUE;
}

bool QLMUseCaseModule::Accept(Visitor* visitor)
{
    KernelVisitor* kernelVisitor = AsKernelVisitor(visitor);
    // A visitor that is not a kernel visitor yields false. The elements are not visited from here;
    // the visitor receives only the model.
    return kernelVisitor != nullptr && kernelVisitor->VisitUseCaseModule(this);
}

int QLMUseCaseModule::Check(SCheckResultArray& results)
{
    // The results of the single checks are dropped and the method returns 0 whatever they find:
    // findings travel in the results array alone.
    QLMDiagramEntity::Check(results);
    for (int i = 0; i < int(m_actors.GetSize()); ++i)
        if (m_actors[i] != nullptr)
            m_actors[i]->Check(results);
    for (int i = 0; i < int(m_useCases.GetSize()); ++i)
        if (m_useCases[i] != nullptr)
            m_useCases[i]->Check(results);
    for (int i = 0; i < int(m_relations.GetSize()); ++i)
        if (m_relations[i] != nullptr)
            m_relations[i]->Check(results);
    return 0;
}

QLMIdArray* QLMUseCaseModule::GetContents()
{
    // The array is allocated here and passes to the caller. It holds the identifiers of the
    // elements, not that of the model itself.
    auto* ids = new QLMIdArray;
    for (int i = 0; i < int(m_actors.GetSize()); ++i)
        ids->Add(m_actors[i]->GetId());
    for (int i = 0; i < int(m_useCases.GetSize()); ++i)
        ids->Add(m_useCases[i]->GetId());
    for (int i = 0; i < int(m_relations.GetSize()); ++i)
        ids->Add(m_relations[i]->GetId());
    return ids;
}

// ---- lists ---------------------------------------------------------------------

int QLMUseCaseModule::AddActor(QLMActor* actor)
{
    // The indexes are told of the actor along with the list. Duplicates are not looked for: an
    // actor added twice stands in the list twice, which IsConsistent rejects. The result is the
    // position of the new entry.
    m_actorNames.Added(actor);
    m_actorNumbers.Added(actor);
    return int(m_actors.Add(actor));
}

void QLMUseCaseModule::RemoveActor(QLMActor* actor)
{
    // The list and both indexes must change together, or later lookups and default names would
    // work from different contents. Ownership returns to the caller, since the destructor no
    // longer reaches the actor.
    OwnedList::RemoveEvery(m_actors, actor);
    m_actorNames.Removed(actor);
    m_actorNumbers.Removed(actor);
}

QLMActor* QLMUseCaseModule::FindActor(const CString& name)
{
    // The index receives the list with each lookup, so it needs no link back to the model.
    return m_actorNames.FindFirst(m_actors, name);
}

QLMActorArray* QLMUseCaseModule::FindActors(const CString& name)
{
    return m_actorNames.FindAll(m_actors, name);
}

int QLMUseCaseModule::AddUseCase(QLMUseCase* useCase)
{
    m_useCaseNames.Added(useCase);
    m_useCaseNumbers.Added(useCase);
    return int(m_useCases.Add(useCase));
}

void QLMUseCaseModule::RemoveUseCase(QLMUseCase* useCase)
{
    OwnedList::RemoveEvery(m_useCases, useCase);
    m_useCaseNames.Removed(useCase);
    m_useCaseNumbers.Removed(useCase);
}

QLMUseCase* QLMUseCaseModule::FindUseCase(const CString& name)
{
    return m_useCaseNames.FindFirst(m_useCases, name);
}

QLMUseCaseArray* QLMUseCaseModule::FindUseCases(const CString& name)
{
    return m_useCaseNames.FindAll(m_useCases, name);
}

int QLMUseCaseModule::AddModuleRelation(QLMRelation* relation)
{
    // Relations of all kinds share one list and one pair of indexes, so a lookup by name can
    // return an extension as well as a communication; callers must test the class before casting.
    m_relationNames.Added(relation);
    m_relationNumbers.Added(relation);
    return int(m_relations.Add(relation));
}

void QLMUseCaseModule::RemoveModuleRelation(QLMRelation* relation)
{
    OwnedList::RemoveEvery(m_relations, relation);
    m_relationNames.Removed(relation);
    m_relationNumbers.Removed(relation);
}

QLMRelation* QLMUseCaseModule::FindModuleRelation(const CString& name)
{
    return m_relationNames.FindFirst(m_relations, name);
}

QLMRelationArray* QLMUseCaseModule::FindModuleRelations(const CString& name)
{
    return m_relationNames.FindAll(m_relations, name);
}

// ---- default names ----------------------------------------------------------------

CString QLMUseCaseModule::MakeDefaultUseCaseName()
{
    // With UseCase1 and UseCase3 in use, the lowest free number gives UseCase2. The name is only
    // proposed, not reserved: until an element bearing it is added, a second call may propose it
    // again.
    return m_useCaseNumbers.Next(m_useCases, "UseCase");
}

CString QLMUseCaseModule::MakeDefaultActorName()
{
    return m_actorNumbers.Next(m_actors, "Actor");
}

CString QLMUseCaseModule::MakeDefaultCommunicatesName()
{
    // The four relation prefixes are numbered within the same list through one index, but each
    // prefix is asked for separately.
    return m_relationNumbers.Next(m_relations, "Communicates");
}

CString QLMUseCaseModule::MakeDefaultExtendsName()
{
    return m_relationNumbers.Next(m_relations, "Extends");
}

CString QLMUseCaseModule::MakeDefaultIncludeName()
{
    return m_relationNumbers.Next(m_relations, "Include");
}

CString QLMUseCaseModule::MakeDefaultInheritanceName()
{
    return m_relationNumbers.Next(m_relations, "Inheritance");
}

// ---- model-wide operations ----------------------------------------------------------

void QLMUseCaseModule::ForgetActorInScenarios(QLMActor* actor)
{
    // Null is an expected argument: a communication that has no actor at either end passes it when
    // it is deleted.
    if (actor == nullptr)
        return;
    // A scenario realising several use cases forgets once.
    std::unordered_set<QLMObjectScenario*> done;
    for (int i = 0; i < int(m_useCases.GetSize()); ++i)
    {
        QLMObjectScenario* scenario = m_useCases[i] != nullptr ? m_useCases[i]->GetScenario() : nullptr;
        // The second member of the insert result is true only the first time a scenario is seen.
        // For three use cases with scenarios A, A and B, ForgetActor is called twice, once on A
        // and once on B.
        if (scenario != nullptr && done.insert(scenario).second)
            scenario->ForgetActor(actor);
    }
}

void QLMUseCaseModule::TypeDeleted(QLMProjectEntity* type)
{
    // This test makes the cast below valid and lets ForgetReferences pass on any entity without
    // sorting out types first.
    if (type == nullptr || !type->IsKindOf(RUNTIME_CLASS(QLMType)))
        return;
    for (int i = 0; i < int(m_actors.GetSize()); ++i)
        if (m_actors[i] != nullptr)
            m_actors[i]->TypeDeleted(static_cast<QLMType*>(type));
}

void QLMUseCaseModule::RegisterContents()
{
    QLMProject* project = GetProject();
    // Without a project there is no registry to enter, so the call has no effect.
    if (project == nullptr)
        return;
    for (int i = 0; i < int(m_actors.GetSize()); ++i)
        project->RegisterOldEntity(m_actors[i]);
    for (int i = 0; i < int(m_useCases.GetSize()); ++i)
        project->RegisterOldEntity(m_useCases[i]);
    for (int i = 0; i < int(m_relations.GetSize()); ++i)
        project->RegisterOldEntity(m_relations[i]);
}

void QLMUseCaseModule::ForgetReferences(QLMProjectEntity* entity)
{
    if (entity == nullptr)
        return;
    // The three steps are independent, each guarded by its own class test. The entity must still
    // be alive, as its runtime class is asked, and it is neither freed nor changed here; only
    // pointers to it are cleared.
    TypeDeleted(entity);
    if (entity->IsKindOf(RUNTIME_CLASS(QLMObjectScenario)))
    {
        for (int i = 0; i < int(m_useCases.GetSize()); ++i)
            if (m_useCases[i] != nullptr && m_useCases[i]->GetScenario() == entity)
                m_useCases[i]->SetScenario(nullptr);
    }
    if (entity->IsKindOf(RUNTIME_CLASS(QLMObject)))
    {
        for (int i = 0; i < int(m_relations.GetSize()); ++i)
        {
            QLMRelation* relation = m_relations[i];
            // The list mixes several relation kinds and only a communication carries an object, so
            // the others are passed over before the cast.
            if (relation == nullptr || !relation->IsKindOf(RUNTIME_CLASS(QLMUseCaseCommunicates)))
                continue;
            auto* communication = static_cast<QLMUseCaseCommunicates*>(relation);
            if (communication->GetObject() == entity)
                communication->SetObject(nullptr);
        }
    }
}

void QLMUseCaseModule::UnregisterContents()
{
    QLMProject* project = GetProject();
    if (project == nullptr)
        return;
    // Identifiers leave from the inside out: a method's parameters before the method, the methods
    // before their actor, and the model itself at the very end. Nothing is freed, so the elements
    // can still be asked for their identifiers throughout.
    for (int i = 0; i < int(m_relations.GetSize()); ++i)
        project->UnregisterEntity(m_relations[i]->GetId());
    for (int i = 0; i < int(m_actors.GetSize()); ++i)
    {
        QLMMethodArray& methods = m_actors[i]->GetInterfaceMethods();
        for (int k = 0; k < int(methods.GetSize()); ++k)
        {
            QLMParameterArray& parameters = methods[k]->GetParameters();
            for (int p = 0; p < int(parameters.GetSize()); ++p)
                project->UnregisterEntity(parameters[p]->GetId());
            project->UnregisterEntity(methods[k]->GetId());
        }
        project->UnregisterEntity(m_actors[i]->GetId());
    }
    for (int i = 0; i < int(m_useCases.GetSize()); ++i)
        project->UnregisterEntity(m_useCases[i]->GetId());
    project->UnregisterEntity(GetId());
}

QLMModule* QLMUseCaseModule::GetOwnerModule()
{
    QLMProjectEntity* owner = GetOwner();
    // Null also stands for an owner that exists but is not a module, so callers have one case to
    // test.
    return owner != nullptr && owner->IsKindOf(RUNTIME_CLASS(QLMModule)) ? static_cast<QLMModule*>(owner)
                                                                         : nullptr;
}

QLMTypeArray* QLMUseCaseModule::GetVisibleTypes()
{
    auto* types = new QLMTypeArray;
    // The order matters to Rebind, which lets the last match stay: module classes are added first
    // and standard types after them. A model without an owning module still gets the standard
    // types.
    if (QLMModule* module = GetOwnerModule())
    {
        QLMInheritableTypeArray* classes = module->GetConcreteClasses();
        if (classes != nullptr)
        {
            for (int i = 0; i < int(classes->GetSize()); ++i)
                types->Add((*classes)[i]);
            // Only the temporary array goes; the classes it pointed to stay with their modules,
            // and the result holds plain pointers to them.
            delete classes;
        }
    }
    QLMProject* project = GetProject();
    QLMModule* basic = project != nullptr ? project->GetBasicTypesModule() : nullptr;
    // GetBasicTypesModule returns a general module pointer, so the class is tested before the
    // standard types are read through the cast.
    if (basic != nullptr && basic->IsKindOf(RUNTIME_CLASS(QLMBasicModule)))
    {
        QLMStandardTypeArray& standard = static_cast<QLMBasicModule*>(basic)->GetStandardTypes();
        for (int i = 0; i < int(standard.GetSize()); ++i)
            types->Add(standard[i]);
    }
    return types;
}

namespace
{
// A property typed "Undefined" with a future type takes each visible type of
// that name in turn: the last one stays.
void Rebind(QLMProperty* property, QLMType* undefined, QLMTypeArray& visible)
{
    // Only a property still bound to the given undefined type is touched; a type chosen meanwhile
    // is left alone.
    if (property == nullptr || property->GetType() != undefined)
        return;
    const CString future = property->GetFutureType();
    if (future.IsEmpty())
        return;
    // The loop does not stop at a match. If a module class and a standard type are both named T,
    // the class is set first and then replaced by the standard type, which GetVisibleTypes lists
    // later.
    for (int i = 0; i < int(visible.GetSize()); ++i)
    {
        if (visible[i] != nullptr && visible[i]->GetName() == future)
            property->SetType(visible[i]);
    }
}
} // namespace

void QLMUseCaseModule::RebindUndefinedTypes()
{
    QLMType* undefined = GetUndefinedType();
    if (undefined == nullptr)
        return;
    // Built once for all actors, because collecting it walks the owning module's classes and the
    // basic types. The array is owned here and deleted at the end.
    QLMTypeArray* visible = GetVisibleTypes();
    for (int i = 0; i < int(m_actors.GetSize()); ++i)
    {
        QLMMethodArray& methods = m_actors[i]->GetInterfaceMethods();
        for (int k = 0; k < int(methods.GetSize()); ++k)
        {
            QLMMethod* method = methods[k];
            if (method == nullptr)
                continue;
            QLMParameterArray& parameters = method->GetParameters();
            for (int p = 0; p < int(parameters.GetSize()); ++p)
                Rebind(parameters[p], undefined, *visible);
            // The method is itself a property with a type and a future type, so it is rebound in
            // the same way as its parameters.
            Rebind(method, undefined, *visible);
        }
    }
    delete visible;
}

// ---- archive ----------------------------------------------------------------------

void QLMUseCaseModule::Serialize(CArchive& ar)
{
    QLMDiagramEntity::Serialize(ar);
    if (ar.IsStoring())
    {
        // The stored order is actors, use cases, relations. The reading branch must follow it
        // exactly, since each list is read with the class expected at that place.
        WriteObjectList(ar, m_actors);
        WriteObjectList(ar, m_useCases);
        WriteObjectList(ar, m_relations);
        return;
    }
    ReadObjectList(ar, m_actors, RUNTIME_CLASS(QLMActor), true, this);
    ReadObjectList(ar, m_useCases, RUNTIME_CLASS(QLMUseCase), true, this);
    ReadObjectList(ar, m_relations, RUNTIME_CLASS(QLMRelation), true, this);
}

bool QLMUseCaseModule::IsConsistent()
{
    // Actors and use cases share one set, so an element fails the test when it appears twice in
    // one list or once in each. Null is refused before insertion, so the set never contains it.
    std::unordered_set<QLMProjectEntity*> ends;
    for (int i = 0; i < int(m_actors.GetSize()); ++i)
    {
        QLMActor* actor = m_actors[i];
        if (actor == nullptr || actor->GetOwner() != this || !ends.insert(actor).second)
            return false;
    }
    for (int i = 0; i < int(m_useCases.GetSize()); ++i)
    {
        QLMUseCase* useCase = m_useCases[i];
        if (useCase == nullptr || useCase->GetOwner() != this || !ends.insert(useCase).second)
            return false;
    }
    // Tells whether an end has the relation in its own relation list, comparing pointers.
    auto lists = [](QLMDiagramEntity* end, QLMRelation* relation)
    {
        QLMRelationArray& relations = end->GetRelations();
        for (int i = 0; i < int(relations.GetSize()); ++i)
            if (relations[i] == relation)
                return true;
        return false;
    };
    std::unordered_set<QLMProjectEntity*> relations;
    for (int i = 0; i < int(m_relations.GetSize()); ++i)
    {
        QLMRelation* relation = m_relations[i];
        if (relation == nullptr || relation->GetOwner() != this || !relations.insert(relation).second)
            return false;
        QLMDiagramEntity* source = relation->GetSource();
        QLMDiagramEntity* target = relation->GetTarget();
        // The order of the tests matters: a null or foreign end has a count of 0, and the
        // condition stops there, before the lambda would dereference it.
        if (ends.count(source) == 0 || ends.count(target) == 0 || !lists(source, relation) ||
            !lists(target, relation))
            return false;
    }
    // The loop above went from relations to ends; this one goes the opposite way and catches an
    // element that lists a relation this model does not hold, or one that joins two other
    // elements.
    for (QLMProjectEntity* end : ends)
    {
        // The cast holds because only actors and use cases were put into the set, and both are
        // diagram entities.
        QLMRelationArray& attached = static_cast<QLMDiagramEntity*>(end)->GetRelations();
        for (int k = 0; k < int(attached.GetSize()); ++k)
        {
            QLMRelation* relation = attached[k];
            // A null entry fails here too: the relation set holds no null, so its count is 0 and
            // the relation is not dereferenced.
            if (relations.count(relation) == 0 ||
                (relation->GetSource() != end && relation->GetTarget() != end))
                return false;
        }
    }
    return true;
}
