/*
 * Gives every project entity its shared state: a name, an id, an owner above it and a list of
 * children, with lookup, copying and archive reading and writing over them. Much of the code
 * depends on the owner chain, which qualified names, ownership tests and the search for the
 * enclosing project climb step by step. Those climbs are bounded, because a loaded chain may loop.
 * ProjectFinder gives the same answer as GetProject but remembers its last two walks, so a run of
 * entities under the same owner costs one climb.
 */
#include "quilma/kernel/QLMProjectEntity.h"

#include "framework/core/Assert.h"
#include "framework/core/CArchive.h"
#include "quilma/kernel/KernelPorts.h"
#include "quilma/kernel/KernelVisitor.h"
#include "quilma/kernel/NamedListIndex.h"
#include "quilma/kernel/PerClassAnswer.h"
#include "quilma/kernel/QLMKernelInterface.h"
#include "quilma/kernel/QLMProject.h"
#include "quilma/kernel/RuntimeClassTest.h"
#include "quilma/kernel/Stereotype.h"

#include <cstddef>
#include <typeinfo>
#include <utility>

IMPLEMENT_RUNTIMECLASS(QLMProjectEntity, CObjectWithProperties, 1, nullptr)

namespace
{
// Owner chains come from files; a chain longer than this is a loop.
constexpr int kMaxOwnerDepth = 10000;

// What GetProject's walk does at an entity, decided by its class name.
enum class OwnerStep : unsigned char
{
    project,     // the walk ends here
    storedOwner, // a transition: the owner it was stored with
    owner        // GetOwner
};

// GetClassName names the entity's own class, so its answer is kept per class:
// the walk runs for every entity a file brings, several levels each.
OwnerStep StepOf(QLMProjectEntity* entity)
{
    // The key is the dynamic type, so a GetClassName override must answer the same for all objects
    // of its class; an answer that varied by object would be kept from whichever came first.
    return AnswerPerClass<64>(&typeid(*entity), [entity] {
        const CString className = entity->GetClassName();
        return className == "QLMProject"      ? OwnerStep::project
               : className == "QLMTransition" ? OwnerStep::storedOwner
                                              : OwnerStep::owner;
    });
}
} // namespace

// Puts the number in the top eight bits and keeps the lower 24: id 0x00000012 with number 3
// becomes 0x03000012. A number above 255 does not fit there and leaves the id unchanged.
void SetLibraryNumber(QLMKERNELID& id, WORD number)
{
    ASSERT(number <= 255);
    if (number > 255)
        return;
    id = (id & 0x00FFFFFFu) | (QLMKERNELID(number) << 24);
}

WORD GetLibraryNumber(const QLMProjectEntity* entity)
{
    if (entity == nullptr)
        return 0;
    return GetLibraryNumber(const_cast<QLMProjectEntity*>(entity)->GetId());
}

// Builds the name from the inside out, putting each owner in front: c in B in A gives "A::B::c".
// The outermost owner's name is included, and a looping chain stops adding names after
// kMaxOwnerDepth owners.
CString GetQualifiedName(QLMProjectEntity* entity)
{
    if (entity == nullptr)
        return CString();
    CString name = entity->GetName();
    int depth = 0;
    for (QLMProjectEntity* owner = entity->GetOwner(); owner != nullptr && depth < kMaxOwnerDepth;
         owner = owner->GetOwner(), ++depth)
        name = owner->GetName() + "::" + name;
    return name;
}

QLMProjectEntity::QLMProjectEntity(const CString& name, const CString& description, QLMProjectEntity* owner)
    : m_owner(owner), m_name(name), m_description(description)
{
    // The flag is taken from the owner once, at construction; without an owner it keeps its
    // default.
    if (owner != nullptr)
        m_libraryFlag = owner->IsLibraryEntity();
}

QLMProjectEntity::~QLMProjectEntity()
{
    // A project being destroyed clears the facade's current project first, so
    // its entities leave the registry alone while they go.
    QLMKernelInterface* kernel = GetKernelInterface();
    // Another entity can carry the same id, since AssignFrom copies it. The project is therefore
    // asked about this very object before anything is unregistered by id.
    QLMProject* project = kernel != nullptr ? kernel->GetProject() : nullptr;
    if (project != nullptr && m_id != 0 && project->FindRegistered(this) != 0)
        project->UnregisterEntity(m_id, true);
}

CString QLMProjectEntity::GetClassName()
{
    return "QLMProjectEntity";
}

BOOL QLMProjectEntity::IsA(const CString& className)
{
    return className == "QLMProjectEntity";
}

// Neither null nor a duplicate is refused, and the child's own owner is not set here.
int QLMProjectEntity::AddChild(QLMProjectEntity* child)
{
    return int(m_children.Add(child));
}

void QLMProjectEntity::RemoveChild(QLMProjectEntity* child)
{
    OwnedList::RemoveEvery(m_children, child);
}

QLMProjectEntity* QLMProjectEntity::FindChildByName(const CString& name)
{
    return OwnedList::FindByName(m_children, name);
}

QLMEntityArray* QLMProjectEntity::FindChildrenByName(const CString& name)
{
    return OwnedList::FindAllByName(m_children, name);
}

// Where the owner walk goes on from an entity that is no project.
QLMProjectEntity* QLMProjectEntity::NextInOwnerWalk(OwnerStepKind step)
{
    // A transition's GetOwner answers its machine's owner; the walk
    // follows the owner it was stored with.
    return step == OwnerStepKind(OwnerStep::storedOwner) ? m_owner : GetOwner();
}

// The depth passed in counts the steps already taken, so a caller that has moved up one owner
// passes 1 and meets the same bound as a walk from the entity itself.
QLMProject* QLMProjectEntity::WalkToProject(QLMProjectEntity* current, int depth)
{
    for (; current != nullptr; ++depth)
    {
        if (depth > kMaxOwnerDepth)
            return nullptr;
        const OwnerStep step = StepOf(current);
        // The cast relies on the class name alone: only a class whose GetClassName answers
        // "QLMProject" ends the walk.
        if (step == OwnerStep::project)
            return static_cast<QLMProject*>(current);
        current = current->NextInOwnerWalk(OwnerStepKind(step));
    }
    return nullptr;
}

QLMProject* QLMProjectEntity::GetProject()
{
    return WalkToProject(this, 0);
}

// Answers are kept by the entity's next owner, not by the entity, so siblings share one.
// Remembered answers are not checked again, so a finder is good only while the owner chains it has
// walked stay unchanged and their entities alive.
QLMProject* ProjectFinder::Find(QLMProjectEntity* entity)
{
    if (entity == nullptr)
        return nullptr;
    // An entity that does not find its project through its owners is asked directly, and nothing
    // is remembered for it.
    if (!entity->FindsProjectByOwners())
        return entity->GetProject();
    const OwnerStep step = StepOf(entity);
    if (step == OwnerStep::project)
        return static_cast<QLMProject*>(entity);
    QLMProjectEntity* next = entity->NextInOwnerWalk(QLMProjectEntity::OwnerStepKind(step));
    if (next == nullptr)
        return nullptr;
    if (next == m_known[0].next)
        return m_known[0].project;
    if (next == m_known[1].next)
    {
        // The slot just used moves to the front, so Remember, which drops the second slot,
        // discards the one used longer ago.
        std::swap(m_known[0], m_known[1]);
        return m_known[0].project;
    }
    return WalkFrom(next);
}

// WalkToProject(next, 1), stopping at a known owner: from there the walk
// would take the steps that owner's took, and ends where it ended unless the
// extra depth passes the bound (an answer of null stays null deeper down).
QLMProject* ProjectFinder::WalkFrom(QLMProjectEntity* next)
{
    int depth = 1;
    for (QLMProjectEntity* current = next; current != nullptr; ++depth)
    {
        if (depth > kMaxOwnerDepth)
            return Remember(next, nullptr, 0);
        for (const Known& known : m_known)
        {
            if (current != known.next)
                continue;
            // The project lies known.steps above this owner, so depth plus steps is the depth a
            // full walk would reach it at, and the same bound applies.
            if (known.project == nullptr || depth + known.steps > kMaxOwnerDepth)
                return Remember(next, nullptr, 0);
            // Steps are counted from next, which is at depth 1. If the known owner is met at depth
            // 2 and is 2 steps from its project, next is 2 - 1 + 2 = 3 steps away.
            return Remember(next, known.project, depth - 1 + known.steps);
        }
        const OwnerStep step = StepOf(current);
        if (step == OwnerStep::project)
            return Remember(next, static_cast<QLMProject*>(current), depth - 1);
        current = current->NextInOwnerWalk(QLMProjectEntity::OwnerStepKind(step));
    }
    return Remember(next, nullptr, 0);
}

// Failed walks are stored too, with a null project, so entities under an owner without a project
// do not climb again.
QLMProject* ProjectFinder::Remember(QLMProjectEntity* next, QLMProject* project, int steps)
{
    m_known[1] = m_known[0];
    m_known[0] = Known{next, project, steps};
    return project;
}

BOOL QLMProjectEntity::Rename(const CString& name)
{
    SetName(name);
    return TRUE;
}

// The test starts at the owner, so an entity is not its own owner unless its chain loops back, and
// a null argument gives FALSE.
BOOL QLMProjectEntity::IsOwnedBy(QLMProjectEntity* entity)
{
    QLMProjectEntity* owner = GetOwner();
    for (int depth = 0; owner != nullptr; ++depth)
    {
        if (owner == entity)
            return TRUE;
        if (depth > kMaxOwnerDepth)
            return FALSE;
        owner = owner->GetOwner();
    }
    return FALSE;
}

QLMIdArray* QLMProjectEntity::GetContents()
{
    return nullptr;
}

QLMType* QLMProjectEntity::GetUndefinedType()
{
    QLMProject* project = GetProject();
    // A project's walk ends at itself, so without the comparison with this, a call arriving here
    // on a project would call itself forever. The two methods below keep the same guard.
    return project != nullptr && project != this ? project->GetUndefinedType() : nullptr;
}

QLMDummyTypeArray* QLMProjectEntity::GetDummyTypes()
{
    QLMProject* project = GetProject();
    return project != nullptr && project != this ? project->GetDummyTypes() : nullptr;
}

QLMType* QLMProjectEntity::NewDummyType(const CString& name)
{
    QLMProject* project = GetProject();
    return project != nullptr && project != this ? project->NewDummyType(name) : nullptr;
}

// Goes through the getters and setters and leaves id, flags and children alone, unlike AssignFrom,
// which copies the fields directly.
void QLMProjectEntity::CopyTo(QLMProjectEntity* other)
{
    if (other == nullptr)
        return;
    other->SetOwner(GetOwner());
    other->SetName(GetName());
    other->SetDescription(GetDescription());
}

bool QLMProjectEntity::Accept(Visitor* visitor)
{
    KernelVisitor* kernelVisitor = AsKernelVisitor(visitor);
    return kernelVisitor != nullptr && kernelVisitor->VisitProjectEntity(this);
}

// Both branches must keep the same field order and widths, which is why the storing side casts to
// DWORD and LONG and the loading side reads into locals of those types.
void QLMProjectEntity::Serialize(CArchive& ar)
{
    CObjectWithProperties::Serialize(ar);
    if (ar.IsStoring())
    {
        ar << m_name;
        ar << m_description;
        ar.WriteObject(m_owner);
        ar << DWORD(m_id);
        ar << LONG(m_libraryFlag);
        ar << LONG(m_hasProperties);
        ar << LONG(m_hasDiagramRepresentation);
        ar << m_text;
        ar.WriteObject(m_stereotype);
        ar << DWORD(m_children.GetSize());
        for (int i = 0; i < int(m_children.GetSize()); ++i)
            ar.WriteObject(m_children[i]);
        return;
    }

    DWORD id = 0;
    LONG flag = 0;
    ar >> m_name;
    // The name was read straight into the field, not through SetName, so whatever depends on names
    // has to be told here.
    NamedListIndexNames::Changed();
    NameWritten();
    ar >> m_description;
    m_owner = ReadEntity(ar);
    ar >> id;
    m_id = id;
    ar >> flag;
    m_libraryFlag = flag;
    ar >> flag;
    m_hasProperties = flag;
    ar >> flag;
    m_hasDiagramRepresentation = flag;
    if (!SchemaAtLeast(GetSchema(), 16))
    {
        // Older files have neither the text nor the stereotype.
    }
    else
    {
        ar >> m_text;
        // The text came with schema 16 and the stereotype with 22: a file of schema 18 supplies
        // the text, and m_stereotype keeps the value it had.
        if (SchemaAtLeast(GetSchema(), 22))
            m_stereotype = static_cast<Stereotype*>(ar.ReadObject(RUNTIME_CLASS(Stereotype)));
    }
    DWORD count = 0;
    ar >> count;
    m_children.RemoveAll();
    // Each reference takes at least two bytes: a count the file cannot hold
    // fails at its end instead of allocating first.
    for (DWORD i = 0; i < count; ++i)
        m_children.Add(ReadEntity(ar));
}

// The pointer is always stored, null included. The settings are copied to the diagram symbol only
// for the kinds listed, and only when an application is present and finds a symbol for this id.
void QLMProjectEntity::SetStereotype(Stereotype* stereotype)
{
    m_stereotype = stereotype;
    if (stereotype == nullptr)
        return;
    if (!IsKindOfClassName(this, "QLMClass") && !IsKindOfClassName(this, "QLMModule") &&
        !IsKindOfClassName(this, "QLMRelation") && !IsKindOfClassName(this, "QLMInstantiatedClass") &&
        !IsKindOfClassName(this, "QLMAssociationClass"))
        return;
    QLMKernelInterface* kernel = GetKernelInterface();
    IKernelApplication* application = kernel != nullptr ? kernel->GetApplication() : nullptr;
    if (application == nullptr)
        return;
    if (CObiectGrafic* symbol = application->FindSymbol(GetId()))
        application->CopyStereotypeSettings(symbol, stereotype);
}

// Takes over the id as well, so both entities then answer to the same one. The other's children
// are appended to those already here, and the same child objects end up in both lists.
void QLMProjectEntity::AssignFrom(QLMProjectEntity& other)
{
    ASSERT(&other != this);
    if (&other == this)
        return;
    m_id = other.m_id;
    m_owner = other.m_owner;
    m_name = other.m_name;
    NamedListIndexNames::Changed();
    NameWritten();
    m_description = other.m_description;
    m_libraryFlag = other.m_libraryFlag;
    m_hasProperties = other.m_hasProperties;
    m_hasDiagramRepresentation = other.m_hasDiagramRepresentation;
    for (int i = 0; i < int(other.m_children.GetSize()); ++i)
        m_children.Add(other.m_children[i]);
    CopyGridFrom(other);
}

void QLMProjectEntity::ClearOwnerAndChildren()
{
    m_owner = nullptr;
    m_children.RemoveAll();
}

// The cast relies on ReadObject being asked for this runtime class; a null reference stays null,
// so owners and children read this way may be null.
QLMProjectEntity* QLMProjectEntity::ReadEntity(CArchive& ar)
{
    return static_cast<QLMProjectEntity*>(ar.ReadObject(RUNTIME_CLASS(QLMProjectEntity)));
}
