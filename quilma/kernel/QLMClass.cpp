/*
 * Keeps a class of the model: it holds the attributes, methods, constructors, destructor, top
 * state and transitions, and gives them to the garbage collector when it dies. Bases and
 * associations have no lists of their own here; they are picked out of the relation list by
 * source, target and kind on each request. Inherited members are a derived list: a rebuild first
 * refreshes the bases, then takes over their non-private members. Creating a relation enters it at
 * both ends and in the module, then refreshes whatever depended on the old shape. Loading relies
 * on reading the archive in exactly the order it was written, with schema tests for older layouts.
 */
#include "quilma/kernel/QLMClass.h"

#include "framework/core/CArchive.h"
#include "quilma/kernel/DefaultNames.h"
#include "quilma/kernel/GarbageCollector.h"
#include "quilma/kernel/InheritedMember.h"
#include "quilma/kernel/KernelArchive.h"
#include "quilma/kernel/KernelVisitor.h"
#include "quilma/kernel/QLMAssociation.h"
#include "quilma/kernel/QLMAttribute.h"
#include "quilma/kernel/QLMConcreteState.h"
#include "quilma/kernel/QLMDummyType.h"
#include "quilma/kernel/QLMInheritance.h"
#include "quilma/kernel/QLMKernelInterface.h"
#include "quilma/kernel/QLMMethod.h"
#include "quilma/kernel/QLMModule.h"
#include "quilma/kernel/QLMModuleUse.h"
#include "quilma/kernel/QLMParameter.h"
#include "quilma/kernel/QLMProject.h"
#include "quilma/kernel/QLMSimpleClass.h"
#include "quilma/kernel/QLMStdioFile.h"
#include "quilma/kernel/QLMTransition.h"
#include "quilma/kernel/Stereotype.h"

#include <memory>
#include <unordered_set>
#include <vector>

// Schema 37 is the layout Serialize writes. VERSIONABLE_SCHEMA lets archives with other schema
// numbers through to Serialize, which then has to branch on the number itself.
IMPLEMENT_RUNTIMECLASS(QLMClass, QLMInheritableType, VERSIONABLE_SCHEMA | 37, nullptr)

namespace
{
// Empties the list from the front, taking each element out before it is freed, so code that runs
// during the free no longer finds it in the list. The size is read again on each pass, so the loop
// also copes with a list that shrinks meanwhile.
template <class T> void FreeEach(CArray<T*, T*>& list)
{
    GarbageCollector* collector = GarbageCollector::GetInstance();
    while (list.GetSize() > 0)
    {
        T* element = list[0];
        list.RemoveAt(0);
        // After the removal list[0] is the next element to go; the size test keeps the last pass
        // from reading an empty list.
        if (list.GetSize() > 0)
            collector->PrefetchEntry(list[0]);
        collector->Free(element);
    }
}

// Adds the ids in list order after those already present. The list must hold no null entries.
template <class T> void AppendIds(QLMIdArray& ids, CArray<T*, T*>& list)
{
    for (int i = 0; i < int(list.GetSize()); ++i)
        ids.Add(list[i]->GetId());
}
} // namespace

QLMClass::QLMClass(const CString& name, const CString& description, QLMProjectEntity* owner)
    : QLMInheritableType(name, description, owner)
{
    SetAbstract(0);
}

// The single pointers are copied and nulled before the free for the same reason FreeEach removes
// first: nothing reached from the free can find a dying element through this class.
QLMClass::~QLMClass()
{
    FreeEach(m_attributes);
    FreeEach(m_methods);
    FreeEach(m_constructors);
    // The state names are derived from the chart, so they are reset wherever this code replaces or
    // drops the top state: here, in CopyFrom, in ClearContents and in Serialize.
    m_stateNames.Reset();
    if (m_topState != nullptr)
    {
        QLMConcreteState* top = m_topState;
        m_topState = nullptr;
        GarbageCollector::GetInstance()->Free(top);
    }
    if (m_destructor != nullptr)
    {
        QLMMethod* destructor = m_destructor;
        m_destructor = nullptr;
        GarbageCollector::GetInstance()->Free(destructor);
    }
    FreeEach(m_transitions);
}

CString QLMClass::GetClassName()
{
    return "QLMClass";
}

// Also true for the names of the base types, unlike GetClassName, which gives one exact name. Code
// below compares GetClassName where derived kinds must not count, and uses IsA where they should.
BOOL QLMClass::IsA(const CString& className)
{
    return className == "QLMClass" || QLMInheritableType::IsA(className);
}

// The caller owns the returned array. Its last entry is the destructor's place and is present even
// without one: two attributes, one method and no destructor give four ids, the last being 0.
QLMIdArray* QLMClass::GetContents()
{
    auto* ids = new QLMIdArray;
    AppendIds(*ids, m_attributes);
    AppendIds(*ids, m_methods);
    AppendIds(*ids, m_constructors);
    ids->Add(m_destructor != nullptr ? m_destructor->GetId() : 0);
    return ids;
}

// Counterpart of ReleaseTypeUses: both go through the same three member lists, so a member kind
// added to one belongs in the other too.
void QLMClass::RegisterTypeUses()
{
    for (int i = 0; i < int(m_attributes.GetSize()); ++i)
        m_attributes[i]->AttachDirectTypeUses(this);
    for (int i = 0; i < int(m_methods.GetSize()); ++i)
        m_methods[i]->AttachDirectTypeUses(this);
    for (int i = 0; i < int(m_constructors.GetSize()); ++i)
        m_constructors[i]->AttachDirectTypeUses(this);
}

// Passes the removal on to the members only. The class's own relation list is cleaned by
// ForgetEntity.
void QLMClass::EntityRemoved(QLMProjectEntity* entity)
{
    for (int i = 0; i < int(m_attributes.GetSize()); ++i)
        m_attributes[i]->EntityRemoved(entity);
    for (int i = 0; i < int(m_methods.GetSize()); ++i)
        m_methods[i]->EntityRemoved(entity);
    for (int i = 0; i < int(m_constructors.GetSize()); ++i)
        m_constructors[i]->EntityRemoved(entity);
}

// Takes the entity out of the relation list wherever it occurs; the relation itself is not freed.
void QLMClass::ForgetEntity(QLMProjectEntity* entity)
{
    QLMRelationArray& relations = GetRelations();
    // Walks backwards because RemoveAt moves the later entries down. With the list R, R, S and R
    // to be removed, index 2 stays, then 1 and 0 go; a forward walk would step over the second R.
    for (int i = int(relations.GetSize()) - 1; i >= 0; --i)
    {
        if (static_cast<QLMProjectEntity*>(relations[i]) == entity)
            relations.RemoveAt(i);
    }
}

void QLMClass::ReleaseTypeUses()
{
    for (int i = 0; i < int(m_attributes.GetSize()); ++i)
        m_attributes[i]->ReleaseTypeUses();
    for (int i = 0; i < int(m_constructors.GetSize()); ++i)
        m_constructors[i]->ReleaseTypeUses();
    for (int i = 0; i < int(m_methods.GetSize()); ++i)
        m_methods[i]->ReleaseTypeUses();
}

// The former owner is left unnamed because the members are told only the moved entity and its new
// owner.
void QLMClass::EntityMoved(QLMProjectEntity* entity, QLMProjectEntity*, QLMProjectEntity* newOwner)
{
    // Members of a class of the new module too: they give back the use they
    // counted of the old one.
    for (int i = 0; i < int(m_attributes.GetSize()); ++i)
        m_attributes[i]->FollowMovedType(entity, newOwner);
    for (int i = 0; i < int(m_methods.GetSize()); ++i)
        m_methods[i]->FollowMovedType(entity, newOwner);
    for (int i = 0; i < int(m_constructors.GetSize()); ++i)
        m_constructors[i]->FollowMovedType(entity, newOwner);
}

// A visitor that is not a kernel visitor gives false without being called.
bool QLMClass::Accept(Visitor* visitor)
{
    KernelVisitor* kernelVisitor = AsKernelVisitor(visitor);
    return kernelVisitor != nullptr && kernelVisitor->VisitClass(this);
}

// Only the direct owner's name is put in front: class Circle in module Shapes gives
// "Shapes::Circle", and without an owner it gives "::Circle".
CString QLMClass::GetQualifiedLabel()
{
    QLMProjectEntity* owner = GetOwner();
    return (owner != nullptr ? owner->GetName() : CString()) + "::" + GetName();
}

namespace
{
// The types rebuilt within the outermost rebuild request, so that each
// ancestor is rebuilt once however many paths lead to it.
std::unordered_set<QLMInheritableType*>* g_rebuiltInRequest = nullptr;
// Counts rebuilds that really ran, not requests cut short because the type was already done. It is
// not reset, so a cost is measured as the difference between two readings.
unsigned long long g_rebuildCount = 0;

// The class's generalisations towards its bases, in relation-list order.
std::vector<QLMInheritance*> BaseRelations(QLMInheritableType* cls)
{
    // The result is a copy, so callers can go on looping over it while the relation list changes.
    std::vector<QLMInheritance*> result;
    QLMRelationArray& relations = cls->GetRelations();
    for (int i = 0; i < int(relations.GetSize()); ++i)
    {
        // A generalisation stands in the lists of both its ends, so the source test is what
        // separates bases from derived classes: if B derives from A, A's list holds that relation
        // too, but with B as source. The cast test also drops a null target, which is why callers
        // may cast the target without testing it.
        if (relations[i]->GetSource() == cls && relations[i]->IsKindOf(RUNTIME_CLASS(QLMInheritance)) &&
            dynamic_cast<QLMInheritableType*>(relations[i]->GetTarget()) != nullptr)
            result.push_back(static_cast<QLMInheritance*>(relations[i]));
    }
    return result;
}

// Without a kernel interface or an application the text is dropped silently, so callers must
// report a refusal through their result as well.
void ShowMessage(const CString& text)
{
    QLMKernelInterface* kernel = GetKernelInterface();
    if (IKernelApplication* application = kernel != nullptr ? kernel->GetApplication() : nullptr)
        application->ShowMessage(text);
}

// The exact class name is compared first, which is what makes the cast valid.
bool IsAssociationClass(QLMInheritableType* type)
{
    return type->GetClassName() == "QLMSimpleClass" &&
           static_cast<QLMSimpleClass*>(type)->GetOwnedAssociation() != nullptr;
}
} // namespace

unsigned long long QLMClass::GetRebuildCount()
{
    return g_rebuildCount;
}

// Rebuilds the inherited list of this class and of everything above it, bases first. For D
// deriving from B and C, which both derive from A, the order is D, B, A, C; the second way to A
// returns at once, so four rebuilds run. A's members can still reach D twice, once through B and
// once through C.
void QLMClass::RebuildInheritedMembers()
{
    std::unordered_set<QLMInheritableType*> request;
    // Clears the global pointer on every way out, exceptions included. It is declared after the
    // set, so it is destroyed first and the global does not outlive the set it points to.
    struct RequestScope
    {
        bool outermost;
        ~RequestScope()
        {
            if (outermost)
                g_rebuiltInRequest = nullptr;
        }
    } scope{g_rebuiltInRequest == nullptr};
    if (scope.outermost)
        g_rebuiltInRequest = &request;
    // The type is entered before its bases are visited, so a cycle in the relations ends here too.
    // A type met again keeps its inherited list as it stands at that moment.
    if (!g_rebuiltInRequest->insert(this).second)
        return;
    ++g_rebuildCount;

    // The former copies stay with the reclaimer: an OCL tree may hold one.
    QLMMemberArray& inherited = GetInheritedMembers();
    inherited.RemoveAll();
    const std::vector<QLMInheritance*> bases = BaseRelations(this);
    // All bases are brought up to date before any is read, because GetMembersAsBuilt in the next
    // loop does not rebuild anything.
    for (QLMInheritance* relation : bases)
        static_cast<QLMInheritableType*>(relation->GetTarget())->RebuildInheritedMembers();
    std::unique_ptr<QLMDummyTypeArray> ownFormals(GetUnboundFormalArguments());
    for (QLMInheritance* relation : bases)
    {
        auto* base = static_cast<QLMInheritableType*>(relation->GetTarget());
        std::unique_ptr<QLMMemberArray> members(base->GetMembersAsBuilt());
        std::unique_ptr<QLMDummyTypeArray> baseFormals(base->GetUnboundFormalArguments());
        // Formal arguments are matched only when both sides still have unbound ones; if either
        // list is empty there is nothing to pair.
        const bool rebind = ownFormals->GetSize() != 0 && baseFormals->GetSize() != 0;
        for (int i = 0; i < int(members->GetSize()); ++i)
        {
            QLMMember* member = (*members)[i];
            // Access 2 is private, as the order of the lists in GetMemberTexts shows. Private
            // members stop at the class that declares them.
            if (member == nullptr || member->GetAccess() == 2)
                continue;
            // The entry can be null, in which case the member is left out of the inherited list.
            QLMMember* entry = InheritedEntry(member, relation, *baseFormals, rebind);
            if (entry != nullptr)
                inherited.Add(entry);
        }
    }
}

namespace
{
// Visits the members where they are declared, bases before the type itself, without rebuilding the
// inherited list of a QLMClass. Since seen is shared by the whole walk, a base reached by two
// paths is visited once, whereas the inherited list can hold its members twice.
void WalkMembers(QLMInheritableType* type, const std::function<void(QLMMember*)>& visit,
                 std::unordered_set<QLMInheritableType*>& seen, bool inherited)
{
    if (!seen.insert(type).second)
        return;
    auto* cls = dynamic_cast<QLMClass*>(type);
    // Only the type the walk starts from is entered with inherited false, so its private members
    // are visited and those of its bases are not.
    auto wanted = [inherited](QLMMember* member) { return member != nullptr && (!inherited || member->GetAccess() != 2); };
    if (cls == nullptr)
    {
        // A type that is no QLMClass supplies its complete member list itself, so the walk does
        // not climb further from it. Only the array is deleted here, not the members.
        std::unique_ptr<QLMMemberArray> all(type->GetAllMembers());
        for (int i = 0; i < int(all->GetSize()); ++i)
            if (wanted((*all)[i]))
                visit((*all)[i]);
        return;
    }
    for (QLMInheritance* relation : BaseRelations(cls))
        WalkMembers(static_cast<QLMInheritableType*>(relation->GetTarget()), visit, seen, true);
    std::unique_ptr<QLMMemberArray> own(cls->GetOwnFeatures());
    for (int i = 0; i < int(own->GetSize()); ++i)
        if (wanted((*own)[i]))
            visit((*own)[i]);
}
} // namespace

void QLMClass::ForEachMember(const std::function<void(QLMMember*)>& visit)
{
    std::unordered_set<QLMInheritableType*> seen;
    WalkMembers(this, visit, seen, false);
}

// Reads the inherited list as it stands. It is for use inside a rebuild, where the bases are
// already fresh; other callers that need current members use GetAllMembers. The caller owns the
// array but not the members in it.
QLMMemberArray* QLMClass::GetMembersAsBuilt()
{
    auto* members = new QLMMemberArray;
    members->Append(GetInheritedMembers());
    std::unique_ptr<QLMMemberArray> own(GetOwnFeatures());
    members->Append(*own);
    return members;
}

// True when a non-derived attribute has the type, when the type is a direct base, or when an
// association holds it through an aggregated and navigable role. Only direct containment is
// tested. AppendContainedTypes applies the same three rules, so the two must change together.
BOOL QLMClass::ContainsByValue(QLMType* type)
{
    for (int i = 0; i < int(m_attributes.GetSize()); ++i)
    {
        if (m_attributes[i]->GetType() == type && !m_attributes[i]->IsDerived())
            return TRUE;
    }
    QLMRelationArray& relations = GetRelations();
    for (int i = 0; i < int(relations.GetSize()); ++i)
    {
        QLMRelation* relation = relations[i];
        if (relation->IsA("QLMInheritance") && relation->GetSource() == this && relation->GetTarget() == type)
            return TRUE;
    }
    for (int i = 0; i < int(relations.GetSize()); ++i)
    {
        if (!relations[i]->IsA("QLMAssociation"))
            continue;
        auto* association = static_cast<QLMAssociation*>(relations[i]);
        QLMRole* server = association->GetServerRole();
        QLMRole* client = association->GetClientRole();
        // A role is typed with the class at its far end. For an association created from Car to
        // Wheel the server role has type Wheel and the client role type Car, so Car contains Wheel
        // if the server role is aggregated and navigable. The next test is the mirror image, for a
        // class at the target end.
        if (server->GetType() == type && client->GetType() == this && server->GetAggregation() != 0 &&
            server->IsNavigable())
            return TRUE;
        if (client->GetType() == type && server->GetType() == this && client->GetAggregation() != 0 &&
            client->IsNavigable())
            return TRUE;
    }
    return FALSE;
}

// Lists in one pass the types for which ContainsByValue answers true. They are added behind what
// the vector already holds, and a type used by two attributes appears twice.
void QLMClass::AppendContainedTypes(std::vector<QLMType*>& types)
{
    for (int i = 0; i < int(m_attributes.GetSize()); ++i)
    {
        if (!m_attributes[i]->IsDerived() && m_attributes[i]->GetType() != nullptr)
            types.push_back(m_attributes[i]->GetType());
    }
    QLMRelationArray& relations = GetRelations();
    for (int i = 0; i < int(relations.GetSize()); ++i)
    {
        QLMRelation* relation = relations[i];
        if (relation->IsA("QLMInheritance") && relation->GetSource() == this)
        {
            if (auto* base = dynamic_cast<QLMType*>(relation->GetTarget()))
                types.push_back(base);
            continue;
        }
        if (!relation->IsA("QLMAssociation"))
            continue;
        auto* association = static_cast<QLMAssociation*>(relation);
        QLMRole* server = association->GetServerRole();
        QLMRole* client = association->GetClientRole();
        // The two tests are independent, so an association of a class with itself can add the
        // class once for each role.
        if (client->GetType() == this && server->GetAggregation() != 0 && server->IsNavigable() &&
            server->GetType() != nullptr)
            types.push_back(server->GetType());
        if (server->GetType() == this && client->GetAggregation() != 0 && client->IsNavigable() &&
            client->GetType() != nullptr)
            types.push_back(client->GetType());
    }
}

// Returns a new array for the caller to delete; the associations in it stay where they belong. The
// exact name is compared, so derived kinds of association are left out.
QLMAssociationArray* QLMClass::GetNavigableAssociations()
{
    auto* associations = new QLMAssociationArray;
    QLMRelationArray& relations = GetRelations();
    for (int i = 0; i < int(relations.GetSize()); ++i)
    {
        if (relations[i]->GetClassName() != "QLMAssociation")
            continue;
        auto* association = static_cast<QLMAssociation*>(relations[i]);
        // The role that counts is the one leading away from this class: the server role seen from
        // the source, the client role seen from the target.
        const bool navigable = association->GetSource() == this ? association->GetServerRole()->IsNavigable()
                                                                 : association->GetClientRole()->IsNavigable();
        if (navigable)
            associations->Add(association);
    }
    // An association class also gets the association it owns, whether or not its roles are
    // navigable.
    if (IsA("QLMSimpleClass"))
    {
        if (QLMAssociation* owned = static_cast<QLMSimpleClass*>(this)->GetOwnedAssociation())
            associations->Add(owned);
    }
    return associations;
}

// Turns the navigable associations into the roles this class can follow. Both ends are tested
// separately, so an association of the class with itself can give two roles.
QLMRoleArray* QLMClass::GetNavigableRoles()
{
    auto* roles = new QLMRoleArray;
    std::unique_ptr<QLMAssociationArray> associations(GetNavigableAssociations());
    QLMAssociation* owned = IsA("QLMSimpleClass") ? static_cast<QLMSimpleClass*>(this)->GetOwnedAssociation() : nullptr;
    for (int i = 0; i < int(associations->GetSize()); ++i)
    {
        QLMAssociation* association = (*associations)[i];
        if (association->GetSource() == this && association->GetServerRole()->IsNavigable())
            roles->Add(association->GetServerRole());
        if (association->GetTarget() == this && association->GetClientRole()->IsNavigable())
            roles->Add(association->GetClientRole());
        // An association class stands between the two ends and reaches both, so both roles are
        // added without asking for navigability.
        if (association == owned)
        {
            roles->Add(association->GetServerRole());
            roles->Add(association->GetClientRole());
        }
    }
    return roles;
}

// All refusals come before anything is created, so a refused call leaves the model as it was and
// returns the empty result. A null base is refused without a message, the other cases with one.
QLMRelationResult<QLMInheritance> QLMClass::CreateInheritance(QLMInheritableType* base)
{
    QLMRelationResult<QLMInheritance> result;
    if (base == nullptr)
        return result;
    if (IsAssociationClass(this) || IsAssociationClass(base))
    {
        ShowMessage("Inheritance can not be used with association classes!");
        return result;
    }
    const std::vector<QLMInheritance*> bases = BaseRelations(this);
    for (QLMInheritance* relation : bases)
    {
        // Only plain generalisations count as a repetition; a derived kind of relation to the same
        // base does not block a new one.
        if (relation->GetClassName() == "QLMInheritance" && relation->GetTarget() == base)
        {
            ShowMessage("Repeated inheritance is not allowed!");
            return result;
        }
    }
    // If B already derives from A, making A derive from B finds A among B's ancestors and is
    // refused, since the new relation would close a loop.
    std::unique_ptr<QLMInheritableTypeArray> ancestors(base->GetSelfAndAncestors());
    for (int i = 0; i < int(ancestors->GetSize()); ++i)
    {
        if ((*ancestors)[i] == this)
        {
            ShowMessage("Cyclic inheritance is not allowed!");
            return result;
        }
    }
    if (!CanBeClientOf(base))
    {
        ShowMessage("Simple class cannot be client for a template or partial instantiated class.");
        return result;
    }
    result.use = GetOrCreateModuleUse(GetOwner(), base->GetOwner());
    auto* inheritance = new QLMInheritance(CString(), CString(), GetOwner());
    inheritance->SetSource(this);
    inheritance->SetTarget(base);
    inheritance->BindFormalArguments();
    // The same relation object goes into both lists; its source tells BaseRelations which end is
    // the derived one.
    AddRelation(inheritance);
    base->AddRelation(inheritance);
    if (auto* module = dynamic_cast<QLMBasicModule*>(GetOwner()))
        module->AddTypeRelation(inheritance);
    inheritance->Rename(inheritance->MakeDefaultName());
    NotifyDescendants();
    // ComputeAncestorLabels returns at once while its labels are marked valid, so without this
    // step the new base would be missing from them.
    InvalidateAncestorLabels();
    // Instantiations anywhere in the project may show labels that depend on this class, so the
    // refresh starts at the root module rather than at the owner.
    if (QLMProject* project = GetProject())
        QLMBasicModule::RefreshInstantiationsBelow(project->GetRootModule());
    result.relation = inheritance;
    return result;
}

// Builds the association with its roles crosswise. Between Order and Item the server role belongs
// to Order and has type Item, while the client role belongs to Item and has type Order. As in
// CreateInheritance, the refusals come before the first change.
QLMRelationResult<QLMAssociation> QLMClass::CreateAssociation(QLMInheritableType* other)
{
    QLMRelationResult<QLMAssociation> result;
    if (other == nullptr)
        return result;
    if (!CanBeClientOf(other))
    {
        ShowMessage("Simple class cannot be client for a template or partial instantiated class.");
        return result;
    }
    result.use = GetOrCreateModuleUse(GetOwner(), other->GetOwner());
    auto* association = new QLMAssociation(CString(), CString(), GetOwner());
    association->SetSource(this);
    association->GetServerRole()->SetRoleClass(this);
    association->GetServerRole()->SetType(other);
    association->SetTarget(other);
    association->GetClientRole()->SetRoleClass(other);
    association->GetClientRole()->SetType(this);
    // Each role name is made from the name of the class it leads to and is asked of the class that
    // holds the role, where the name will be used.
    association->GetServerRole()->SetName(MakeMemberName(other->GetName()));
    association->GetClientRole()->SetName(other->MakeMemberName(GetName()));
    association->BindFormalArguments();
    AddRelation(association);
    // An association of a class with itself is entered only once; a second entry would make every
    // walk over the relations count it twice.
    if (other != this)
        other->AddRelation(association);
    if (auto* module = dynamic_cast<QLMBasicModule*>(GetOwner()))
        module->AddTypeRelation(association);
    association->Rename(association->MakeDefaultName());
    NotifyDescendants();
    result.relation = association;
    return result;
}

// Each call rebuilds the inherited list first, so entries obtained from an earlier call may no
// longer be the ones in the list. The caller deletes the array only.
QLMMemberArray* QLMClass::GetAllMembers()
{
    RebuildInheritedMembers();
    auto* members = new QLMMemberArray;
    members->Append(GetInheritedMembers());
    std::unique_ptr<QLMMemberArray> own(GetOwnFeatures());
    members->Append(*own);
    return members;
}

// Like GetAllMembers, but without inherited members that an own feature with the same signature
// hides. Two bases that supply the same signature do not hide each other. IsRedefined collects the
// own features anew for each inherited member, so the cost grows with both numbers.
QLMMemberArray* QLMClass::GetVisibleMembers()
{
    RebuildInheritedMembers();
    auto* members = new QLMMemberArray;
    QLMMemberArray& inherited = GetInheritedMembers();
    for (int i = 0; i < int(inherited.GetSize()); ++i)
    {
        if (!IsRedefined(inherited[i]))
            members->Add(inherited[i]);
    }
    std::unique_ptr<QLMMemberArray> own(GetOwnFeatures());
    members->Append(*own);
    return members;
}

// Joins the labels of all bases, in relation order, and puts the class's own label last.
// Repetitions stay: for D over B and C, both over A, the list is A, B, A, C, D.
void QLMClass::ComputeAncestorLabels()
{
    if (AreAncestorLabelsValid())
        return;
    CStringArray& labels = GetAncestorLabels();
    labels.RemoveAll();
    // Valid from here on, so that a cycle a damaged file holds ends.
    SetAncestorLabelsValid(1);
    const std::vector<QLMInheritance*> bases = BaseRelations(this);
    for (QLMInheritance* relation : bases)
        static_cast<QLMInheritableType*>(relation->GetTarget())->ComputeAncestorLabels();
    for (QLMInheritance* relation : bases)
        labels.Append(static_cast<QLMInheritableType*>(relation->GetTarget())->GetAncestorLabels());
    labels.Add(GetLabel());
}

// The array is a copy owned by the caller, so changing it does not change the class. Constructors
// and the destructor are not in it.
QLMMethodArray* QLMClass::GetOperations()
{
    auto* operations = new QLMMethodArray;
    operations->Append(m_methods);
    return operations;
}

QLMAttribute* QLMClass::FindAttributeByName(const CString& name)
{
    return OwnedList::FindByName(m_attributes, name);
}

QLMAttributeArray* QLMClass::FindAttributesByName(const CString& name)
{
    return OwnedList::FindAllByName(m_attributes, name);
}

QLMMethod* QLMClass::FindMethodByName(const CString& name)
{
    return OwnedList::FindByName(m_methods, name);
}

QLMMethodArray* QLMClass::FindMethodsByName(const CString& name)
{
    return OwnedList::FindAllByName(m_methods, name);
}

QLMMethod* QLMClass::FindConstructorByName(const CString& name)
{
    return OwnedList::FindByName(m_constructors, name);
}

QLMMethodArray* QLMClass::FindConstructorsByName(const CString& name)
{
    return OwnedList::FindAllByName(m_constructors, name);
}

// Only the class's own attributes count as taken, so the name may equal that of an inherited one.
CString QLMClass::MakeDefaultAttributeName()
{
    NumberedNames names("a");
    for (int i = 0; i < int(m_attributes.GetSize()); ++i)
        names.Use(m_attributes[i]->GetName());
    return names.Next();
}

// Returns null when the class already has an attribute of that name; inherited attributes are not
// looked at.
QLMAttribute* QLMClass::CreateAttribute(const CString& name)
{
    if (FindAttributeByName(name) != nullptr)
        return nullptr;
    auto* attribute = new QLMAttribute(name, CString(), this);
    AddAttribute(attribute);
    return attribute;
}

CString QLMClass::MakeDefaultMethodName()
{
    NumberedNames names("m");
    for (int i = 0; i < int(m_methods.GetSize()); ++i)
        names.Use(m_methods[i]->GetName());
    return names.Next();
}

// The test is by name alone, so a second method of the same name cannot be made here even if its
// parameters would differ.
QLMMethod* QLMClass::CreateMethod(const CString& name)
{
    if (FindMethodByName(name) != nullptr)
        return nullptr;
    auto* method = new QLMMethod(name, CString(), this);
    AddMethod(method);
    return method;
}

void QLMClass::GetAttributeTexts(CStringArray* publicTexts, CStringArray* protectedTexts,
                                 CStringArray* privateTexts)
{
    GetMemberTexts(1, publicTexts, protectedTexts, privateTexts);
}

void QLMClass::GetMethodTexts(CStringArray* publicTexts, CStringArray* protectedTexts, CStringArray* privateTexts)
{
    GetMemberTexts(0, publicTexts, protectedTexts, privateTexts);
}

// Sorts the signature texts of the members shown in the diagram by access. The value 1 for which
// selects attributes, any other value methods. A null list means that the caller does not want
// that access.
void QLMClass::GetMemberTexts(int which, CStringArray* publicTexts, CStringArray* protectedTexts,
                              CStringArray* privateTexts)
{
    CStringArray* lists[3] = {publicTexts, protectedTexts, privateTexts};
    auto add = [&](QLMMember* member)
    {
        if (!member->IsShownInDiagram())
            return;
        CString text = member->GetSignatureText();
        if (Stereotype* stereotype = member->GetStereotype())
            text = "<<" + stereotype->GetName() + ">> " + text;
        const int access = member->GetAccess();
        // Access is used as an index: 0 public, 1 protected, 2 private. The range test keeps any
        // other value from reaching past the three lists; such a member is left out.
        if (access >= 0 && access <= 2 && lists[access] != nullptr)
            lists[access]->Add(text);
    };
    if (which == 1)
    {
        for (int i = 0; i < int(m_attributes.GetSize()); ++i)
            add(m_attributes[i]);
    }
    else
    {
        for (int i = 0; i < int(m_methods.GetSize()); ++i)
            add(m_methods[i]);
    }
}

// Collects the shown members as public, then protected, then private, each group in list order,
// and adds them behind what is already in members. With x private and y and z public the result is
// y, z, x; with the public ones switched off it is x alone.
void QLMClass::GetShownMembers(int which, BOOL publicShown, BOOL protectedShown, BOOL privateShown,
                               QLMMemberArray& members)
{
    QLMMemberArray groups[3];
    auto gather = [&](QLMMember* member)
    {
        const int access = member->GetAccess();
        if (member->IsShownInDiagram() && access >= 0 && access <= 2)
            groups[access].Add(member);
    };
    if (which == 1)
    {
        for (int i = 0; i < int(m_attributes.GetSize()); ++i)
            gather(m_attributes[i]);
    }
    else
    {
        for (int i = 0; i < int(m_methods.GetSize()); ++i)
            gather(m_methods[i]);
    }
    const BOOL shown[3] = {publicShown, protectedShown, privateShown};
    for (int g = 0; g < 3; ++g)
    {
        if (shown[g])
            members.Append(groups[g]);
    }
}

// Attributes, then methods, then navigable roles. Constructors and the destructor are not
// features, and since the inherited list is built from this one, they are not inherited from a
// QLMClass either. The caller owns the array, not its elements.
QLMMemberArray* QLMClass::GetOwnFeatures()
{
    auto* features = new QLMMemberArray;
    for (int i = 0; i < int(m_attributes.GetSize()); ++i)
        features->Add(m_attributes[i]);
    for (int i = 0; i < int(m_methods.GetSize()); ++i)
        features->Add(m_methods[i]);
    std::unique_ptr<QLMRoleArray> roles(GetNavigableRoles());
    for (int i = 0; i < int(roles->GetSize()); ++i)
        features->Add((*roles)[i]);
    return features;
}

// Each member first hears of the type as a removed entity, then as a deleted type.
void QLMClass::ForgetType(QLMType* type)
{
    EntityRemoved(type);
    for (int i = 0; i < int(m_attributes.GetSize()); ++i)
        m_attributes[i]->TypeDeleted(type);
    for (int i = 0; i < int(m_methods.GetSize()); ++i)
        m_methods[i]->TypeDeleted(type);
    for (int i = 0; i < int(m_constructors.GetSize()); ++i)
        m_constructors[i]->TypeDeleted(type);
}

// Compares with the class's own features only, so a member redefined in a class between this one
// and its origin does not count here.
BOOL QLMClass::IsRedefined(QLMMember* member)
{
    std::unique_ptr<QLMMemberArray> own(GetOwnFeatures());
    for (int i = 0; i < int(own->GetSize()); ++i)
    {
        if ((*own)[i]->HasSameSignature(member))
            return TRUE;
    }
    return FALSE;
}

// The index is a row among the members shown, so the three flags must be those the rows were drawn
// with. An index outside the rows gives the id of the class itself.
QLMKERNELID QLMClass::GetShownAttributeId(int index, BOOL publicShown, BOOL protectedShown, BOOL privateShown)
{
    QLMMemberArray shown;
    GetShownMembers(1, publicShown, protectedShown, privateShown, shown);
    if (index < 0 || index >= int(shown.GetSize()))
        return GetId();
    return shown[index]->GetId();
}

// Same rule as GetShownAttributeId, counted over the method rows.
QLMKERNELID QLMClass::GetShownMethodId(int index, BOOL publicShown, BOOL protectedShown, BOOL privateShown)
{
    QLMMemberArray shown;
    GetShownMembers(0, publicShown, protectedShown, privateShown, shown);
    if (index < 0 || index >= int(shown.GetSize()))
        return GetId();
    return shown[index]->GetId();
}

// Copies pointers, not elements: afterwards both classes refer to the same attributes, methods,
// states and transitions. As the destructor frees what a class holds, one of the two has to let go
// through ClearContents before it dies. Lists are appended to and single pointers overwritten, so
// the receiving class should start out empty.
void QLMClass::CopyFrom(QLMClass& other)
{
    QLMInheritableType::CopyFrom(other);
    // Copying a class onto itself must stop here, because appending a list to itself would double
    // its entries.
    if (&other == this)
        return;
    m_invariant.SetExpression(other.m_invariant.GetExpression());
    m_attributes.Append(other.m_attributes);
    m_methods.Append(other.m_methods);
    m_constructors.Append(other.m_constructors);
    m_destructor = other.m_destructor;
    m_interface = other.m_interface;
    m_topState = other.m_topState;
    m_stateNames.Reset();
    m_transitions.Append(other.m_transitions);
    m_headerFileName = other.m_headerFileName;
    m_sourceFileName = other.m_sourceFileName;
}

// Lets go of the elements without freeing them, unlike the destructor, so another holder can keep
// them. The invariant and the file names stay.
void QLMClass::ClearContents()
{
    QLMInheritableType::ClearContents();
    m_attributes.RemoveAll();
    m_methods.RemoveAll();
    m_constructors.RemoveAll();
    m_transitions.RemoveAll();
    m_destructor = nullptr;
    m_topState = nullptr;
    m_stateNames.Reset();
}

// Reports a file named by a class that has just been read. Classes without a project, and those of
// the project "UMLPredefinedTypes", are passed over.
void QLMClass::ReportFile(const CString& name, bool header)
{
    if (name.IsEmpty())
        return;
    QLMProject* project = GetProject();
    if (project == nullptr || project->GetName() == "UMLPredefinedTypes")
        return;
    QLMStdioFile(this, header).Report(name);
}

// Runs over the destructor too, so Serialize can call it only after the destructor has been read.
void QLMClass::CheckParameterOwners()
{
    auto check = [](QLMMember* member) {
        QLMParameterArray& parameters = member->GetParameters();
        for (int i = 0; i < int(parameters.GetSize()); ++i)
            OwnedElementScope::ExpectOwner(parameters[i], member);
    };
    for (int i = 0; i < int(m_attributes.GetSize()); ++i)
        check(m_attributes[i]);
    for (int i = 0; i < int(m_methods.GetSize()); ++i)
        check(m_methods[i]);
    for (int i = 0; i < int(m_constructors.GetSize()); ++i)
        check(m_constructors[i]);
    if (m_destructor != nullptr)
        check(m_destructor);
}

// The reading half must follow the writing half field by field, as the archive carries no field
// names. A new field needs a higher schema number and a test for it on reading, or older files are
// read out of step.
void QLMClass::Serialize(CArchive& ar)
{
    QLMInheritableType::Serialize(ar);
    if (ar.IsStoring())
    {
        WriteObjectList(ar, m_attributes);
        WriteObjectList(ar, m_methods);
        m_invariant.SerializeWithSchema(ar, GetSchema());
        WriteObjectList(ar, m_constructors);
        ar.WriteObject(m_topState);
        ar << LONG(m_interface);
        ar << LONG(GetAbstract());
        ar.WriteObject(m_destructor);
        ar << m_headerFileName;
        ar << m_sourceFileName;
        ar << LONG(m_headerOffset);
        WriteObjectList(ar, m_transitions);
        return;
    }
    const int schema = GetSchema();
    ReadObjectList(ar, m_attributes, RUNTIME_CLASS(QLMAttribute), true, this);
    ReadObjectList(ar, m_methods, RUNTIME_CLASS(QLMMethod), true, this);
    m_invariant.SerializeWithSchema(ar, schema);
    ReadObjectList(ar, m_constructors, RUNTIME_CLASS(QLMMethod), true, this);
    auto* top = static_cast<QLMConcreteState*>(ar.ReadObject(RUNTIME_CLASS(QLMConcreteState)));
    // A null top state is accepted. One that cannot be claimed ends the load before it is stored,
    // so the destructor of this class will not free an element it does not own. The destructor
    // method below is handled the same way.
    if (top != nullptr && !OwnedElementScope::Claim(top))
        throw CArchiveException(CArchiveException::generic, ar.m_strFileName);
    m_topState = top;
    m_stateNames.Reset();
    LONG value = 0;
    ar >> value;
    m_interface = value;
    ar >> value;
    SetAbstract(value);
    auto* destructor = static_cast<QLMMethod*>(ar.ReadObject(RUNTIME_CLASS(QLMMethod)));
    if (destructor != nullptr && !OwnedElementScope::Claim(destructor))
        throw CArchiveException(CArchiveException::generic, ar.m_strFileName);
    OwnedElementScope::ExpectOwner(destructor, this);
    m_destructor = destructor;
    CheckParameterOwners();
    ar >> m_headerFileName;
    ReportFile(m_headerFileName, true);
    ar >> m_sourceFileName;
    ReportFile(m_sourceFileName, false);
    // Files below schema 33 have one more string here. Its value is not needed, but it has to be
    // read so that the next field starts at the right place.
    if (!SchemaAtLeast(schema, 33))
    {
        CString dropped;
        ar >> dropped;
    }
    // Files below schema 28 hold no offset, so 0 stands in. Together the two tests read a string
    // and no offset at schema 25, both at 30, and only the offset at 37, which matches what is
    // written above.
    m_headerOffset = 0;
    if (SchemaAtLeast(schema, 28))
    {
        ar >> value;
        m_headerOffset = value;
    }
    // A transition names the top state as its owner, not the class: the
    // chart check below asks for the class.
    ReadObjectList(ar, m_transitions, RUNTIME_CLASS(QLMTransition), true);
    // Comes last because the chart can be checked only once both the top state and the transitions
    // have been read.
    CheckStateChartRead();
}
