/*
 * Keeps the stereotypes of the process in one list, held by a single manager made on first
 * request, and answers which of them fit an entity, which names are free and which entities use
 * them. Entities themselves are changed through the current project, which swaps or clears the
 * stereotypes they carry. File-level state names the manager and, while stereotypes just read are
 * being added, the project they belong to, so that GetHomeProject can answer before that project
 * is current. RemoveStereotypesOf and RestoreStereotypes form a pair: the record of the first is
 * the input of the second.
 */
#include "quilma/kernel/StereotypeManager.h"

#include "framework/core/Assert.h"
#include "framework/core/CArchive.h"
#include "framework/core/CException.h"
#include "quilma/kernel/GarbageCollector.h"
#include "quilma/kernel/QLMAssociation.h"
#include "quilma/kernel/QLMKernelInterface.h"
#include "quilma/kernel/QLMProject.h"
#include "quilma/kernel/Stereotype.h"

#include <algorithm>

IMPLEMENT_SERIAL(StereotypeManager, CObject, VERSIONABLE_SCHEMA | 1)

namespace
{

StereotypeManager* g_manager = nullptr;
// The project whose file is being read, while its stereotypes are added.
QLMProject* g_readingProject = nullptr;
// An association linked to an association class takes no stereotype.
bool IsLinkedToAssociationClass(QLMProjectEntity* entity)
{
    // The cast gives null for a null entity and for one of another type, so both count as not
    // linked.
    auto* association = dynamic_cast<QLMAssociation*>(entity);
    return association != nullptr && association->GetAssociationClass() != nullptr;
}

QLMProject* CurrentProject()
{
    // Null both without a kernel and without an open project; callers have to expect it.
    QLMKernelInterface* kernel = GetKernelInterface();
    return kernel != nullptr ? kernel->GetProject() : nullptr;
}

} // namespace

StereotypeManager::StereotypeManager() = default;

StereotypeManager::~StereotypeManager()
{
    // Each stereotype leaves the list before it is freed, so the list does not point at a freed
    // object. Those taken out earlier by Remove or RemoveStereotypesOf are no longer listed and
    // are not freed here.
    GarbageCollector* collector = GarbageCollector::GetInstance();
    while (!m_stereotypes.IsEmpty())
    {
        CObject* stereotype = m_stereotypes.RemoveHead();
        collector->Free(stereotype);
    }
    if (g_manager == this)
        g_manager = nullptr;
}

StereotypeManager* StereotypeManager::GetInstance()
{
    if (g_manager == nullptr)
        g_manager = new StereotypeManager;
    return g_manager;
}

BOOL StereotypeManager::HasInstance()
{
    return g_manager != nullptr;
}

void StereotypeManager::ReleaseInstance()
{
    // Deleting null does nothing, so a release without a manager has no effect. The next
    // GetInstance starts over with an empty list and a name counter of 0.
    delete g_manager;
    g_manager = nullptr;
}

QLMProject* StereotypeManager::GetHomeProject()
{
    // Serialize sets the reading project only while it adds what it read; at other times the
    // answer is the current project, or null.
    return g_readingProject != nullptr ? g_readingProject : CurrentProject();
}

int StereotypeManager::Add(Stereotype* stereotype)
{
    ASSERT(stereotype != nullptr);
    // Find compares pointers, so another object of the same name and kind would still be added.
    // Callers that care about names ask IsNameAvailable first, as AddStereotypes does.
    if (stereotype == nullptr || m_stereotypes.Find(stereotype) != nullptr)
        return 0;
    m_stereotypes.AddTail(stereotype);
    return 1;
}

BOOL StereotypeManager::Remove(Stereotype* stereotype)
{
    ASSERT(stereotype != nullptr);
    if (stereotype == nullptr || stereotype->IsFromLibrary())
        return FALSE;
    POSITION pos = m_stereotypes.Find(stereotype);
    ASSERT(pos != nullptr);
    if (pos != nullptr)
        m_stereotypes.RemoveAt(pos);
    // Null as the replacement takes the stereotype off the entities that carry it.
    if (QLMProject* project = CurrentProject())
        project->ReplaceStereotype(stereotype, nullptr);
    return TRUE;
}

void StereotypeManager::Replace(Stereotype* stereotype, Stereotype* by)
{
    ASSERT(stereotype != nullptr);
    QLMProject* project = CurrentProject();
    if (stereotype == nullptr || project == nullptr)
        return;
    // The project redraws every open diagram once it is done.
    project->ReplaceStereotype(stereotype, by);
}

CString StereotypeManager::GetNewName()
{
    CString name;
    // The number is used before it goes up: Stereotype0, then Stereotype1. Serialize does not
    // store the counter.
    name.Format("Stereotype%d", m_nameCounter++);
    return name;
}

StereotypeRemoval StereotypeManager::RemoveStereotypesOf(QLMProjectEntity* owner)
{
    StereotypeRemoval removal;
    QLMProject* current = CurrentProject();
    // Counts the stereotypes that stay. Adding the number already taken gives the original place:
    // for A, L1, B, L2 with L1 and L2 local to the owner, the places are 1 + 0 = 1 and 2 + 1 = 3.
    int index = 0;
    for (POSITION pos = m_stereotypes.GetHeadPosition(); pos != nullptr;)
    {
        // GetNext moves pos on before RemoveAt drops this node, so the walk never stands on a
        // removed one.
        POSITION here = pos;
        auto* stereotype = static_cast<Stereotype*>(m_stereotypes.GetNext(pos));
        ASSERT(stereotype != nullptr);
        if (stereotype == nullptr || stereotype->GetOwner() != owner)
        {
            ++index;
            continue;
        }
        if (stereotype->IsLocal())
        {
            // Its place in the list as it was before anything was taken out.
            removal.taken.emplace_back(stereotype, index + int(removal.taken.size()));
            m_stereotypes.RemoveAt(here);
        }
        else
        {
            removal.reowned.emplace_back(stereotype, owner);
            stereotype->SetOwner(current);
            ++index;
        }
    }
    return removal;
}

void StereotypeManager::RestoreStereotypes(const StereotypeRemoval& removal)
{
    for (const auto& [stereotype, owner] : removal.reowned)
        stereotype->SetOwner(owner);
    // The order of the record matters: a place is right only once the entries before it are back.
    // With A, B left over, L1 goes in before B at 1; L2 has place 3 in a list of 3 and is
    // appended.
    for (const auto& [stereotype, place] : removal.taken)
    {
        // One that is listed again already is passed over, so it cannot end up in the list twice.
        if (m_stereotypes.Find(stereotype) != nullptr)
            continue;
        POSITION at = place < int(m_stereotypes.GetCount()) ? m_stereotypes.FindIndex(place) : nullptr;
        if (at != nullptr)
            m_stereotypes.InsertBefore(at, stereotype);
        else
            m_stereotypes.AddTail(stereotype);
    }
}

CObList* StereotypeManager::GetUsers(Stereotype* stereotype)
{
    // Without a stereotype or a project the result is an empty list, not null, and the caller
    // deletes it as usual.
    ASSERT(stereotype != nullptr);
    QLMProject* project = CurrentProject();
    if (stereotype == nullptr || project == nullptr)
        return new CObList(10);
    return project->GetStereotypeUsers(stereotype);
}

int StereotypeManager::GetKindOf(QLMProjectEntity* entity)
{
    if (entity == nullptr)
        return 0;
    static const struct
    {
        const char* className;
        int kind;
    } kinds[] = {{"QLMModuleUse", StereotypeModuleUse},
                 {"QLMAssociationConstraint", StereotypeAssociationConstraint},
                 {"QLMAssociationClass", StereotypeAssociationClass},
                 {"QLMAssociation", StereotypeAssociation},
                 {"QLMInheritance", StereotypeGeneralization},
                 {"QLMAttribute", StereotypeAttribute},
                 {"QLMMethod", StereotypeMethod},
                 {"QLMInheritableType", StereotypeClass},
                 {"QLMModule", StereotypeModule}};
    // The first row that IsA accepts decides. Where one listed class derives from another, the
    // derived one has to stand first, or its entities would get the kind of the base.
    for (const auto& entry : kinds)
    {
        if (entity->IsA(entry.className))
            return entry.kind;
    }
    return StereotypeNoKind;
}

CObList* StereotypeManager::GetStereotypesFor(QLMProjectEntity* entity, int kind)
{
    auto* result = new CObList(10);
    if (entity != nullptr)
    {
        // The entity's own kind replaces the argument, which therefore counts only for a null
        // entity.
        kind = GetKindOf(entity);
        if (kind == StereotypeNoKind)
            return result;
        if (kind == StereotypeAssociation && IsLinkedToAssociationClass(entity))
            return result;
    }
    for (POSITION pos = m_stereotypes.GetHeadPosition(); pos != nullptr;)
    {
        auto* stereotype = static_cast<Stereotype*>(m_stereotypes.GetNext(pos));
        ASSERT(stereotype != nullptr);
        if (stereotype == nullptr)
            continue;
        if (kind != 0 && kind != stereotype->GetKind())
            continue;
        // A local stereotype fits its owner and whatever that owner owns. With a null entity there
        // is no domain to test, so the local ones of all owners are listed.
        if (stereotype->IsLocal() && entity != nullptr && entity != stereotype->GetOwner() &&
            !entity->IsOwnedBy(stereotype->GetOwner()))
            continue;
        result->AddTail(stereotype);
    }
    return result;
}

BOOL StereotypeManager::IsNameAvailable(const CString& name, Stereotype* stereotype)
{
    ASSERT(stereotype != nullptr);
    if (stereotype == nullptr)
        return FALSE;
    QLMProjectEntity* owner = stereotype->GetOwner();
    const BOOL fromLibrary = stereotype->IsFromLibrary();
    // Library stereotypes owned directly by one of these two are refused under any name, so
    // AddStereotypes leaves them out.
    if (fromLibrary && owner != nullptr &&
        (owner->GetName() == "UMLPredefinedTypes" || owner->GetName() == "DesignPatterns"))
        return FALSE;
    for (POSITION pos = m_stereotypes.GetHeadPosition(); pos != nullptr;)
    {
        auto* other = static_cast<Stereotype*>(m_stereotypes.GetNext(pos));
        if (other == nullptr || other == stereotype)
            continue;
        if (other->GetName() != name || other->GetKind() != stereotype->GetKind())
            continue;
        QLMProjectEntity* otherOwner = other->GetOwner();
        // Owners are related when they are the same or one owns the other; two modules side by
        // side may each have the name. For a library stereotype the owners do not matter: one of
        // the same name and kind is enough to clash.
        const bool related = otherOwner == owner || (otherOwner != nullptr && otherOwner->IsOwnedBy(owner)) ||
                             (owner != nullptr && owner->IsOwnedBy(otherOwner)) || fromLibrary;
        if (related)
            return FALSE;
    }
    return TRUE;
}

BOOL StereotypeManager::AddStereotypes(CObList* list)
{
    if (list == nullptr)
        return TRUE;
    // Each one is added before the next is checked, so of two that clash within the list the first
    // gets in and the second makes the result FALSE. One already registered does not clash with
    // itself; Add then ignores it and the result stays TRUE.
    BOOL all = TRUE;
    for (POSITION pos = list->GetHeadPosition(); pos != nullptr;)
    {
        auto* stereotype = static_cast<Stereotype*>(list->GetNext(pos));
        if (stereotype != nullptr && IsNameAvailable(stereotype->GetName(), stereotype))
            Add(stereotype);
        else
            all = FALSE;
    }
    return all;
}

BOOL StereotypeManager::HasReadOnlyStereotypes()
{
    for (POSITION pos = m_stereotypes.GetHeadPosition(); pos != nullptr;)
    {
        auto* stereotype = static_cast<Stereotype*>(m_stereotypes.GetNext(pos));
        if (stereotype != nullptr && stereotype->IsReadOnly())
            return TRUE;
    }
    return FALSE;
}

CObList* StereotypeManager::GetEditableStereotypes()
{
    auto* result = new CObList(10);
    for (POSITION pos = m_stereotypes.GetHeadPosition(); pos != nullptr;)
    {
        auto* stereotype = static_cast<Stereotype*>(m_stereotypes.GetNext(pos));
        if (stereotype != nullptr && !stereotype->IsReadOnly())
            result->AddTail(stereotype);
    }
    return result;
}

void StereotypeManager::CreatePredefinedStereotypes()
{
    // A name may occur under two kinds, as create does under 8 and 7 and implementation under 2
    // and 3.
    static const struct
    {
        const char* name;
        int kind;
    } predefined[] = {{"implicit", 4},       {"create", 8},       {"destroy", 8},     {"auxiliary", 2},
                      {"focus", 2},          {"implementation", 2}, {"metaclass", 2}, {"powertype", 2},
                      {"type", 2},           {"implementation", 3}, {"appliedProfile", 1}, {"facade", 1},
                      {"framework", 1},      {"metamodel", 1},    {"modelLibrary", 1}, {"profile", 1},
                      {"stub", 1},           {"systemModel", 1},  {"topLevel", 1},    {"call", 7},
                      {"create", 7},         {"instantiate", 7},  {"send", 7}};
    for (const auto& entry : predefined)
    {
        auto* stereotype = new Stereotype(nullptr);
        // The kind first: names are free or taken within one kind.
        stereotype->SetKind(entry.kind);
        stereotype->SetName(entry.name);
        stereotype->CreateGraphicalInfo(entry.kind);
        stereotype->SetPredefined(TRUE);
        // Goes in without a name check, and each pass makes a new object, so a second call on the
        // same list would add the whole set again.
        Add(stereotype);
    }
}

void StereotypeManager::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
    {
        // Library stereotypes are sorted out first because the count is written ahead of the
        // objects and must match them.
        CObList own(10);
        for (POSITION pos = m_stereotypes.GetHeadPosition(); pos != nullptr;)
        {
            auto* stereotype = static_cast<Stereotype*>(m_stereotypes.GetNext(pos));
            ASSERT(stereotype != nullptr);
            if (stereotype != nullptr && !stereotype->IsFromLibrary())
                own.AddTail(stereotype);
        }
        ar.WriteCount(DWORD_PTR(own.GetCount()));
        for (POSITION pos = own.GetHeadPosition(); pos != nullptr;)
            ar.WriteObject(own.GetNext(pos));
        return;
    }
    // The object-list form, each element checked to be a stereotype.
    CObList read(10);
    // Everything is read before anything is added: an exception from the archive here leaves the
    // registry as it was.
    DWORD_PTR count = ar.ReadCount();
    for (DWORD_PTR i = 0; i < count; ++i)
        read.AddTail(ar.ReadObject(RUNTIME_CLASS(Stereotype)));
    // Without an open project the file being read is the project's own: its
    // stereotypes are not library ones, whatever project is current later.
    QLMProject* reading = nullptr;
    if (CurrentProject() == nullptr)
    {
        // The first stereotype whose owner has a project decides. If there is none, reading stays
        // null and GetHomeProject answers as before.
        for (POSITION pos = read.GetHeadPosition(); pos != nullptr && reading == nullptr;)
        {
            auto* stereotype = static_cast<Stereotype*>(read.GetNext(pos));
            if (stereotype != nullptr && stereotype->GetOwner() != nullptr)
                reading = stereotype->GetOwner()->GetProject();
        }
    }
    // Put back on both ways out, so an exception cannot leave the global naming this project, and
    // a read inside another one returns to the outer project.
    QLMProject* previous = g_readingProject;
    if (reading != nullptr)
        g_readingProject = reading;
    try
    {
        AddStereotypes(&read);
    }
    catch (...)
    {
        g_readingProject = previous;
        throw;
    }
    g_readingProject = previous;
}
