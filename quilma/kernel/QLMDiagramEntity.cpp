/*
 * Implements the entities that can be ends of relations, the relations between them, and
 * instances. An entity keeps plain pointers to its relations, and lookups go through an index that
 * is created at the first lookup and updated from the list before each answer. Changes to the list
 * are reported to that index directly, while changes to a relation's own name or ends are noted in
 * RelationChanges. In an archive the base part comes first, then the relation list, then a
 * relation's two ends, and reading follows the same order.
 */
#include "quilma/kernel/QLMDiagramEntity.h"

#include "framework/core/CArchive.h"
#include "quilma/kernel/GarbageCollector.h"
#include "quilma/kernel/KernelArchive.h"
#include "quilma/kernel/KernelVisitor.h"
#include "quilma/kernel/NamingRules.h"
#include "quilma/kernel/QLMModule.h"
#include "quilma/kernel/QLMObjectScenario.h"
#include "quilma/kernel/QLMProject.h"
#include "quilma/kernel/RelationChanges.h"
#include "quilma/kernel/RelationIndex.h"

#include <algorithm>
#include <unordered_set>

// The null last argument leaves the runtime class without a creation function, so an archive can
// build serialisable classes derived from QLMDiagramEntity or QLMInstance but not those two
// themselves.
IMPLEMENT_RUNTIMECLASS(QLMDiagramEntity, QLMProjectEntity, 1, nullptr)
IMPLEMENT_SERIAL(QLMRelation, QLMDiagramEntity, VERSIONABLE_SCHEMA | 37)
IMPLEMENT_RUNTIMECLASS(QLMInstance, QLMDiagramEntity, 1, nullptr)

// ---- QLMDiagramEntity --------------------------------------------------------

QLMDiagramEntity::QLMDiagramEntity(const CString& name, const CString& description, QLMProjectEntity* owner)
    : QLMProjectEntity(name, description, owner)
{
}

// Defined here because the unique_ptr member needs the complete RelationIndex to delete it, and
// the header only declares that class.
QLMDiagramEntity::~QLMDiagramEntity() = default;

CString QLMDiagramEntity::GetClassName()
{
    return "QLMDiagramEntity";
}

BOOL QLMDiagramEntity::IsA(const CString& className)
{
    return className == "QLMDiagramEntity" || QLMProjectEntity::IsA(className);
}

void QLMDiagramEntity::AddRelation(QLMRelation* relation)
{
    m_relations.Add(relation);
    // There is no index before the first lookup. An addition goes to the end of the list and is
    // reported as such, whereas removal, copying, clearing and loading invalidate the index.
    if (m_relationIndex)
        m_relationIndex->Appended(GetRelations());
}

void QLMDiagramEntity::RemoveRelation(QLMRelation* relation)
{
    OwnedList::RemoveEvery(m_relations, relation);
    if (m_relationIndex)
        m_relationIndex->Invalidate();
}

RelationIndex& QLMDiagramEntity::UpdatedRelationIndex()
{
    if (!m_relationIndex)
        m_relationIndex = std::make_unique<RelationIndex>();
    // Needed before every lookup, because GetRelations hands out the list by reference and a
    // caller can change it without telling the index. The virtual call also means that an
    // override's list is the one indexed.
    m_relationIndex->Update(GetRelations());
    return *m_relationIndex;
}

const RelationIndex& QLMDiagramEntity::GetRelationIndex()
{
    return UpdatedRelationIndex();
}

std::vector<QLMRelation*> QLMDiagramEntity::GetGeneralisationsFromSelf()
{
    return UpdatedRelationIndex().GeneralisationsFrom(GetRelations(), this);
}

QLMRelation* QLMDiagramEntity::FindRelationByName(const CString& name)
{
    return UpdatedRelationIndex().FirstNamed(GetRelations(), name);
}

QLMRelationArray* QLMDiagramEntity::FindRelationsByName(const CString& name)
{
    auto* found = new QLMRelationArray;
    UpdatedRelationIndex().AppendNamed(GetRelations(), name, *found);
    return found;
}

void QLMDiagramEntity::Copy(QLMDiagramEntity& other)
{
    AssignFrom(other);
    // A self-copy must stop here: the loop below reads the size again on each pass, so appending
    // to the list being walked would never end.
    if (&other == this)
        return;
    for (int i = 0; i < int(other.m_relations.GetSize()); ++i)
        m_relations.Add(other.m_relations[i]);
    if (m_relationIndex)
        m_relationIndex->Invalidate();
}

void QLMDiagramEntity::Clear()
{
    ClearOwnerAndChildren();
    m_relations.RemoveAll();
    if (m_relationIndex)
        m_relationIndex->Invalidate();
}

void QLMDiagramEntity::Serialize(CArchive& ar)
{
    QLMProjectEntity::Serialize(ar);
    if (ar.IsStoring())
    {
        // The count goes first because the reading branch loops on it.
        ar << DWORD(m_relations.GetSize());
        for (int i = 0; i < int(m_relations.GetSize()); ++i)
            ar.WriteObject(m_relations[i]);
        return;
    }
    DWORD count = 0;
    ar >> count;
    m_relations.RemoveAll();
    // Read one reference at a time: a count the file cannot hold ends at the
    // end of the file, not in a huge allocation.
    m_relations.Reserve(int(std::min<DWORD>(count, kListRoomAhead)));
    for (DWORD i = 0; i < count; ++i)
        m_relations.Add(QLMRelation::ReadRelation(ar));
    if (m_relationIndex)
        m_relationIndex->Invalidate();
}

QLMDiagramEntity* QLMDiagramEntity::ReadDiagramEntity(CArchive& ar)
{
    // The static_cast relies on ReadObject holding to the runtime class it is given.
    return static_cast<QLMDiagramEntity*>(ar.ReadObject(RUNTIME_CLASS(QLMDiagramEntity)));
}

// ---- QLMRelation -------------------------------------------------------------

QLMRelation::QLMRelation(const CString& name, const CString& description, QLMProjectEntity* owner)
    : QLMDiagramEntity(name, description, owner)
{
    // An index may still hold a relation freed at this address.
    RelationChanges::Noted(this);
}

void QLMRelation::NameWritten()
{
    // A relation has no link to the indexes that list it, so a new name is noted centrally, as a
    // new end is.
    RelationChanges::Noted(this);
}

void QLMRelation::SetSource(QLMDiagramEntity* source)
{
    // Only this pointer changes. The relation enters or leaves the entity's list through
    // AddRelation and RemoveRelation, which the caller has to call as well.
    m_source = source;
    RelationChanges::Noted(this);
}

void QLMRelation::SetTarget(QLMDiagramEntity* target)
{
    m_target = target;
    RelationChanges::Noted(this);
}

CString QLMRelation::GetClassName()
{
    return "QLMRelation";
}

BOOL QLMRelation::IsA(const CString& className)
{
    return className == "QLMRelation" || QLMDiagramEntity::IsA(className);
}

void QLMRelation::Serialize(CArchive& ar)
{
    QLMDiagramEntity::Serialize(ar);
    if (ar.IsStoring())
    {
        ar.WriteObject(m_source);
        ar.WriteObject(m_target);
        return;
    }
    m_source = ReadDiagramEntity(ar);
    m_target = ReadDiagramEntity(ar);
    // The two ends were assigned without the setters, so the change has to be noted here.
    RelationChanges::Noted(this);
}

// Each end that is set is searched for the name, and finding this relation itself is no conflict,
// so it can be given the name it already has. Nothing changes unless all tests pass.
BOOL QLMRelation::Rename(const CString& name)
{
    if (!IsCppIdentifier(name))
        return FALSE;
    bool conflict = false;
    if (m_source != nullptr)
    {
        QLMRelation* other = m_source->FindRelationByName(name);
        if (other != nullptr && other != this)
            conflict = true;
    }
    if (m_target != nullptr)
    {
        QLMRelation* other = m_target->FindRelationByName(name);
        if (other != nullptr && other != this)
            conflict = true;
    }
    if (conflict)
        return FALSE;
    SetName(name);
    return TRUE;
}

CString QLMRelation::MakeDefaultName()
{
    QLMProjectEntity* owner = m_source != nullptr ? m_source->GetOwner() : nullptr;
    if (owner == nullptr || !owner->IsKindOf(RUNTIME_CLASS(QLMModule)))
    {
        // A missing source or a source without an owner trips the assertion; an owner that is not
        // a module gives the empty name without one.
        ASSERT(owner != nullptr);
        return CString();
    }
    return static_cast<QLMModule*>(owner)->MakeDefaultRelationName();
}

bool QLMRelation::Accept(Visitor* visitor)
{
    KernelVisitor* kernelVisitor = AsKernelVisitor(visitor);
    return kernelVisitor != nullptr && kernelVisitor->VisitRelation(this);
}

QLMRelation* QLMRelation::ReadRelation(CArchive& ar)
{
    return static_cast<QLMRelation*>(ar.ReadObject(RUNTIME_CLASS(QLMRelation)));
}

// ---- QLMInstance -------------------------------------------------------------

QLMInstance::QLMInstance(const CString& name, const CString& description, QLMProjectEntity* owner)
    : QLMDiagramEntity(name, description, owner)
{
}

CString QLMInstance::GetClassName()
{
    return "QLMInstance";
}

BOOL QLMInstance::IsA(const CString& className)
{
    return className == "QLMInstance" || QLMDiagramEntity::IsA(className);
}

BOOL QLMInstance::Delete()
{
    QLMProjectEntity* owner = GetOwner();
    if (owner != nullptr && owner->IsKindOf(RUNTIME_CLASS(QLMObjectScenario)))
        static_cast<QLMObjectScenario*>(owner)->RemoveInstance(this);
    QLMProject* project = GetProject();
    if (project != nullptr)
        project->UnregisterEntity(GetId());
    // One walk over the links as they stand: a relation a file attached to the
    // instance that does not take itself off is dropped, not deleted again.
    QLMRelationArray links;
    // The walk uses a copy because deleting a link can change the live list.
    links.Copy(GetRelations());
    std::unordered_set<QLMRelation*> deleted;
    for (int i = 0; i < int(links.GetSize()); ++i)
    {
        QLMRelation* link = links[i];
        // A link listed twice is handled once: with the entries a, b, a the third is passed over,
        // so neither GetId nor Delete is called on an object already deleted.
        if (link == nullptr || !deleted.insert(link).second)
            continue;
        // Unregistering comes before Delete because the identifier is read from the link.
        if (project != nullptr)
            project->UnregisterEntity(link->GetId());
        link->Delete();
    }
    GetRelations().RemoveAll();
    // Comes last, since the steps above still use the instance and its list; after this only the
    // constant result is returned.
    GarbageCollector::GetInstance()->Free(this);
    return TRUE;
}

CString QLMInstance::NewLinkName()
{
    QLMProjectEntity* owner = GetOwner();
    // Outside a scenario the name is a constant, with no search for a free number.
    if (owner == nullptr || !owner->IsKindOf(RUNTIME_CLASS(QLMObjectScenario)))
        return "Link1";
    return static_cast<QLMObjectScenario*>(owner)->MakeDefaultLinkName();
}

bool QLMInstance::Accept(Visitor* visitor)
{
    KernelVisitor* kernelVisitor = AsKernelVisitor(visitor);
    return kernelVisitor != nullptr && kernelVisitor->VisitInstance(this);
}

QLMInstance* QLMInstance::ReadInstance(CArchive& ar)
{
    return static_cast<QLMInstance*>(ar.ReadObject(RUNTIME_CLASS(QLMInstance)));
}
