/*
 * Answers questions about a type's ancestry, clients and members, and records the module use that
 * arises when another module uses the type. Conformance is decided by comparing labels in a cached
 * ancestor list, and one global stamp makes every such cache stale when some ancestry changes.
 * Descendants and clients are found from the relation list, members through GetAllMembers. Queries
 * that return an array pointer create a new array for the caller to delete, but the entities in it
 * are not copied.
 */
#include "quilma/kernel/QLMInheritableType.h"

#include "framework/core/Assert.h"
#include "framework/core/CArchive.h"
#include "quilma/kernel/QLMMember.h"
#include "quilma/kernel/ObjectDeleter.h"
#include "quilma/kernel/QLMDummyType.h"
#include "quilma/kernel/QLMInheritance.h"
#include "quilma/kernel/QLMKernelInterface.h"
#include "quilma/kernel/QLMModule.h"
#include "quilma/kernel/QLMModuleUse.h"
#include "quilma/kernel/QLMProject.h"
#include "quilma/kernel/QLMRole.h"
#include "quilma/kernel/QLMSimpleClass.h"
#include "quilma/kernel/QLMSimpleClassDelegate.h"
#include "quilma/kernel/QLMTemplateClassDelegate.h"

#include <memory>
#include <string>
#include <unordered_set>

IMPLEMENT_RUNTIMECLASS(QLMInheritableType, QLMType, 1, nullptr)

QLMInheritableType::QLMInheritableType(const CString& name, const CString& description, QLMProjectEntity* owner)
    : QLMType(name, description, owner)
{
}

CString QLMInheritableType::GetClassName()
{
    return "QLMInheritableType";
}

BOOL QLMInheritableType::IsA(const CString& className)
{
    return className == "QLMInheritableType" || QLMType::IsA(className);
}

void QLMInheritableType::Serialize(CArchive& ar)
{
    // Passes over QLMType and calls QLMDiagramEntity directly; the abstract flag follows that part
    // in the archive.
    QLMDiagramEntity::Serialize(ar);
    if (ar.IsStoring())
    {
        ar << LONG(m_abstract);
        return;
    }
    LONG abstract = 0;
    ar >> abstract;
    m_abstract = abstract;
}

namespace
{
// Asked twice per conformance test: by the classes themselves, not by
// their names.
bool IsClassDelegate(QLMProjectEntity* entity)
{
    return entity->IsKindOf(RUNTIME_CLASS(QLMSimpleClassDelegate)) ||
           entity->IsKindOf(RUNTIME_CLASS(QLMTemplateClassDelegate));
}
} // namespace

BOOL QLMInheritableType::ConformsTo(QLMType* type)
{
    if (type == this)
        return TRUE;
    // No type conforms to a missing one.
    if (type == nullptr)
        return FALSE;
    // A library delegate answers through the class it stands for.
    if (IsClassDelegate(this))
    {
        QLMInheritableType* delegated = GetDelegatedType();
        // The test against this stops a delegate that stands for itself from calling itself
        // without end.
        return delegated != nullptr && delegated != this ? delegated->ConformsTo(type) : FALSE;
    }
    if (IsClassDelegate(type) && type->IsKindOf(RUNTIME_CLASS(QLMInheritableType)))
    {
        // The other side is also replaced by the class it stands for, so the identity test is
        // repeated below with the new pointer.
        type = static_cast<QLMInheritableType*>(type)->GetDelegatedType();
        if (type == nullptr)
            return FALSE;
    }
    if (type == this)
        return TRUE;
    // Has to come before the list is read, since the cached labels may be stale. The comparison is
    // by label text, so a type conforms to any type whose label equals that of an ancestor.
    ComputeAncestorLabels();
    const CString label = type->GetLabel();
    for (int i = 0; i < int(m_ancestorLabels.GetSize()); ++i)
    {
        if (m_ancestorLabels[i] == label)
            return TRUE;
    }
    return FALSE;
}

QLMMember* QLMInheritableType::FindInheritedMemberByName(const CString& name)
{
    return OwnedList::FindByName(m_inheritedMembers, name);
}

QLMMemberArray* QLMInheritableType::FindInheritedMembersByName(const CString& name)
{
    return OwnedList::FindAllByName(m_inheritedMembers, name);
}

QLMInheritableTypeArray* QLMInheritableType::GetSelfAndAncestors()
{
    auto* types = new QLMInheritableTypeArray;
    types->Add(this);
    // Only the generalisations from this type: a much-used base lists every
    // class derived from it.
    for (QLMRelation* relation : GetGeneralisationsFromSelf())
    {
        if (relation->GetClassName() != "QLMInheritance")
            continue;
        auto* base = dynamic_cast<QLMInheritableType*>(relation->GetTarget());
        if (base == nullptr)
            continue;
        // The base is added here and also heads its own list, which is appended next. For B
        // derived from A the result is B, A, A, so callers must allow for repeated types.
        types->Add(base);
        std::unique_ptr<QLMInheritableTypeArray> above(base->GetSelfAndAncestors());
        types->Append(*above);
    }
    return types;
}

namespace
{
// Every source reached from the type by a generalisation towards it (and,
// from a template, by a generic derivation), in relation-list order.
template <class Step> void WalkDescendants(QLMInheritableType* type, Step step)
{
    QLMRelationArray& relations = type->GetRelations();
    const bool isTemplate = type->GetClassName() == "QLMTemplateClass";
    for (int i = 0; i < int(relations.GetSize()); ++i)
    {
        QLMRelation* relation = relations[i];
        const CString kind = relation->GetClassName();
        // An inheritance counts only when this type is its target, because the list also holds the
        // type's own generalisations. A generic derivation in a template's list counts without a
        // look at its target.
        const bool below = (kind == "QLMInheritance" && relation->GetTarget() == type) ||
                           (isTemplate && kind == "QLMGenericDerivation");
        auto* source = dynamic_cast<QLMInheritableType*>(relation->GetSource());
        // A relation from the type to itself is left out; otherwise NotifyDescendants would call
        // itself endlessly.
        if (below && source != nullptr && source != type)
            step(source);
    }
}
} // namespace

void QLMInheritableType::NotifyDescendants()
{
    // This version only passes the call down. A type that derives from two of the descendants is
    // reached through each of them.
    WalkDescendants(this, [](QLMInheritableType* source) { source->NotifyDescendants(); });
}

std::vector<QLMInheritableType*> QLMInheritableType::GetDirectDescendants()
{
    std::vector<QLMInheritableType*> below;
    WalkDescendants(this, [&below](QLMInheritableType* source) { below.push_back(source); });
    return below;
}

namespace
{
// Moves on at every change to some type's ancestry: labels computed before
// it are stale. Walking the types below a changed one (and every
// instantiation, whose labels follow its arguments) at each change made
// building a model of thousands of classes quadratic.
unsigned long long g_ancestryStamp = 1;
} // namespace

void QLMInheritableType::SetAncestorLabelsValid(int valid)
{
    m_ancestorLabelsValid = valid;
    // The stamp ties the flag to the state of all ancestries at this moment, so labels must be
    // computed before they are marked valid.
    m_ancestorLabelsStamp = g_ancestryStamp;
}

int QLMInheritableType::AreAncestorLabelsValid()
{
    // Labels marked valid at stamp 5 are reported as invalid once a change to another type has
    // moved the stamp to 6, though the flag itself is still set.
    return m_ancestorLabelsValid != 0 && m_ancestorLabelsStamp == g_ancestryStamp ? m_ancestorLabelsValid : 0;
}

void QLMInheritableType::InvalidateAncestorLabels()
{
    m_ancestorLabelsValid = 0;
    InvalidateAllAncestorLabels();
}

void QLMInheritableType::InvalidateAllAncestorLabels()
{
    // One increment makes all stamps recorded earlier unequal to the current one, so no type has
    // to be visited.
    ++g_ancestryStamp;
}

BOOL QLMInheritableType::GetClients(QLMEntityArray& clients, CDWordArray& kinds)
{
    QLMType::GetClients(clients, kinds);
    // For a bound library class only the clients found by the base class are reported.
    if (IsBoundLibraryClass())
        return TRUE;
    QLMProject* project = GetProject();
    QLMRelationArray& relations = GetRelations();
    for (int i = 0; i < int(relations.GetSize()); ++i)
    {
        QLMRelation* relation = relations[i];
        // Relations that belong to another project than this type are not reported.
        if (relation == nullptr || relation->GetProject() != project)
            continue;
        if (relation->GetSource() == this)
        {
            AppendRelationClient(relation, clients, kinds);
        }
        else if (relation->GetSource() != nullptr)
        {
            // This type is not the source here, so the source is the client. Each client gets one
            // entry in both arrays, which keeps them in step by index.
            clients.Add(relation->GetSource());
            kinds.Add(IDS_CLIENT_CLASS);
        }
    }
    return TRUE;
}

void QLMInheritableType::RegisterUse(QLMProjectEntity* user)
{
    EnsureModuleUse(user);
}

void QLMInheritableType::ReleaseUse(QLMProjectEntity* user)
{
    QLMKernelInterface* kernel = GetKernelInterface();
    IKernelCommands* commands = kernel != nullptr ? kernel->GetCommands() : nullptr;
    // The removal runs between BeginMacro and RunRecordedMacro. Without a command interface both
    // are skipped and the removal is still made.
    if (commands != nullptr)
        commands->BeginMacro();
    ObjectDeleter deleter;
    deleter.RemoveModuleUse(user, this);
    if (commands != nullptr && !commands->RunRecordedMacro())
        AfxAssertFailedLine(__FILE__, __LINE__, "a recorded macro");
}

BOOL QLMInheritableType::CanUseType(QLMType* type)
{
    if (type == nullptr)
        return TRUE;
    // Every unbound argument of the wanted type must have one of the same name here. If the type
    // needs T and N and this one offers only T, the answer is FALSE at N; a type with no unbound
    // arguments passes at once.
    std::unique_ptr<QLMDummyTypeArray> wanted(type->GetUnboundFormalArguments());
    std::unique_ptr<QLMDummyTypeArray> own(GetUnboundFormalArguments());
    for (int i = 0; i < int(wanted->GetSize()); ++i)
    {
        bool found = false;
        for (int j = 0; j < int(own->GetSize()) && !found; ++j)
            found = (*own)[j]->GetName() == (*wanted)[i]->GetName();
        if (!found)
            return FALSE;
    }
    return TRUE;
}

BOOL QLMInheritableType::CanBeClientOf(QLMType* type)
{
    // Only simple classes and classes derived from them are restricted: they cannot be clients of
    // a type that still has unbound arguments.
    if (type == nullptr || !IsKindOf(RUNTIME_CLASS(QLMSimpleClass)))
        return TRUE;
    std::unique_ptr<QLMDummyTypeArray> unbound(type->GetUnboundFormalArguments());
    return unbound->GetSize() == 0;
}

void QLMInheritableType::EnsureModuleUse(QLMProjectEntity* user)
{
    QLMProjectEntity* typeSide = GetOwner();
    if (user == nullptr || typeSide == nullptr || user == typeSide)
        return;
    QLMProjectEntity* userSide = user;
    // The call can change both sides, so they are tested again. Only two different modules need a
    // module use.
    GetCommonOwner(userSide, typeSide);
    if (userSide == nullptr || userSide == typeSide || !userSide->IsKindOf(RUNTIME_CLASS(QLMModule)) ||
        !typeSide->IsKindOf(RUNTIME_CLASS(QLMModule)))
        return;
    auto* client = static_cast<QLMModule*>(userSide);
    auto* server = static_cast<QLMModule*>(typeSide);
    // The reference is added even when a use already exists; the test below only prevents a second
    // use object.
    client->AddReference(server->GetId());
    if (client->FindUseOf(server) != nullptr)
        return;
    QLMModuleUse* use = client->CreateModuleUse(server);
    QLMKernelInterface* kernel = GetKernelInterface();
    if (use == nullptr || kernel == nullptr)
        return;
    // The new use is registered with the project before the application is asked to show it.
    if (kernel->GetProject() != nullptr)
        kernel->GetProject()->RegisterEntity(use);
    if (IKernelApplication* application = kernel->GetApplication())
        application->ShowModuleUseOnDiagram(use);
}

void QLMInheritableType::ForEachMember(const std::function<void(QLMMember*)>& visit)
{
    // Frees the temporary array after the walk, not the members in it.
    std::unique_ptr<QLMMemberArray> members(GetAllMembers());
    for (int i = 0; i < int(members->GetSize()); ++i)
        visit((*members)[i]);
}

QLMMemberArray* QLMInheritableType::GetMembersAsBuilt()
{
    auto* members = new QLMMemberArray;
    members->Append(m_inheritedMembers);
    return members;
}

namespace
{
// Takes over the array it is given and deletes it, so it must be passed a newly made one and never
// a list that a type still holds. Null entries and members with a nonzero access value are
// dropped.
QLMMemberArray* PublicOf(QLMMemberArray* members)
{
    auto* result = new QLMMemberArray;
    for (int i = 0; i < int(members->GetSize()); ++i)
    {
        if ((*members)[i] != nullptr && (*members)[i]->GetAccess() == 0)
            result->Add((*members)[i]);
    }
    delete members;
    return result;
}
} // namespace

QLMMemberArray* QLMInheritableType::GetAllPublicMembers()
{
    return PublicOf(GetAllMembers());
}

QLMMemberArray* QLMInheritableType::GetVisiblePublicMembers()
{
    return PublicOf(GetVisibleMembers());
}

QLMRoleArray* QLMInheritableType::GetAllRoles()
{
    std::unique_ptr<QLMMemberArray> members(GetAllMembers());
    auto* roles = new QLMRoleArray;
    for (int i = 0; i < int(members->GetSize()); ++i)
    {
        QLMMember* member = (*members)[i];
        // The exact class name is tested, so a class derived from QLMRole that reports another
        // name is left out.
        if (member != nullptr && member->GetClassName() == "QLMRole")
            roles->Add(dynamic_cast<QLMRole*>(member));
    }
    return roles;
}

void QLMInheritableType::CopyFrom(QLMInheritableType& other)
{
    Copy(other);
    // Copy has its own test for a self-copy, but the loop below needs one too: it would append to
    // the list it is walking.
    if (&other == this)
        return;
    m_abstract = other.m_abstract;
    for (int i = 0; i < int(other.m_inheritedMembers.GetSize()); ++i)
        m_inheritedMembers.Add(other.m_inheritedMembers[i]);
    // Flag, stamp and labels are taken together, so the copied labels are exactly as valid as the
    // other type's. They replace the old ones, while the inherited members above are appended.
    m_ancestorLabelsValid = other.m_ancestorLabelsValid;
    m_ancestorLabelsStamp = other.m_ancestorLabelsStamp;
    m_ancestorLabels.Copy(other.m_ancestorLabels);
}

void QLMInheritableType::ClearContents()
{
    Clear();
    m_inheritedMembers.RemoveAll();
}

CString QLMInheritableType::MakeMemberName(const CString& name)
{
    // The names are collected once, so each candidate costs one set lookup instead of a new walk
    // over the members.
    std::unordered_set<std::string> names;
    ForEachMember([&names](QLMMember* member) { names.insert(member->GetName().GetString()); });
    CString lowered = name;
    if (!lowered.IsEmpty() && lowered[0] >= 'A' && lowered[0] <= 'Z')
        lowered.SetAt(0, char(lowered[0] - 'A' + 'a'));
    CString candidate;
    // The first candidate has no number. If "name" and "name_2" are taken, "Name" becomes
    // "name_3"; the loop ends because the set of names is finite.
    for (int n = 1;; ++n)
    {
        candidate = lowered;
        if (n > 1)
        {
            CString suffix;
            suffix.Format("_%d", n);
            candidate += suffix;
        }
        const bool taken = names.count(candidate.GetString()) != 0;
        if (!taken)
            break;
    }
    // Turns a bracketed name into one without brackets, so "Buffer[int]" gives "buffer_int".
    candidate.Replace("[", "_");
    candidate.Remove(']');
    return candidate;
}

QLMInheritableType* QLMInheritableType::GetDelegatedType()
{
    // This base version reports the call and returns null, which ConformsTo takes as no
    // conformance. A delegate class has to override it to name the class it stands for.
    AfxAssertFailedLine(__FILE__, __LINE__, "a library delegate");
    return nullptr;
}

CString QLMInheritableType::GetDelegateLink()
{
    AfxAssertFailedLine(__FILE__, __LINE__, "a library delegate");
    return CString();
}

int QLMInheritableType::Bind(QLMInheritableType*)
{
    // Binding on a type without its own version is reported and gives 0.
    AfxAssertFailedLine(__FILE__, __LINE__, "a library delegate");
    return 0;
}
