/*
 * Keeps the list of stereotypes and decides which names may be used in it. Entries come in through
 * Add, which looks only for the same pointer, or through AddStereotypes, which asks
 * IsNameAvailable first, as Stereotype::SetName does before a rename. Entries are freed through
 * the garbage collector, when their owner goes or with the manager itself.
 */
#include "quilma/properties/StereotypeManager.h"

#include "framework/core/Assert.h"
#include "framework/core/CArchive.h"
#include "quilma/kernel/GarbageCollector.h"
#include "quilma/kernel/QLMKernelInterface.h"
#include "quilma/kernel/QLMProject.h"
#include "quilma/properties/Stereotype.h"

IMPLEMENT_SERIAL(StereotypeManager, CObject, VERSIONABLE_SCHEMA | 1)

namespace
{
StereotypeManager* g_manager = nullptr;
}

StereotypeManager::StereotypeManager() = default;

StereotypeManager::~StereotypeManager()
{
    GarbageCollector* collector = GarbageCollector::GetInstance();
    while (!m_stereotypes.IsEmpty())
    {
        CObject* stereotype = m_stereotypes.RemoveHead();
        collector->Free(stereotype);
    }
    // Another StereotypeManager than the shared one leaves the pointer alone when it is destroyed.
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
    delete g_manager;
    g_manager = nullptr;
}

int StereotypeManager::Add(Stereotype* stereotype)
{
    ASSERT(stereotype != nullptr);
    // A pointer listed twice would be freed twice by the destructor.
    if (stereotype == nullptr || m_stereotypes.Find(stereotype) != nullptr)
        return 0;
    m_stereotypes.AddTail(stereotype);
    return 1;
}

CString StereotypeManager::GetNewName()
{
    CString name;
    // The counter starts at 0, so the first names are Stereotype0 and Stereotype1. Serialize does
    // not store it.
    name.Format("Stereotype%d", m_nameCounter++);
    return name;
}

void StereotypeManager::RemoveStereotypesOf(QLMProjectEntity* owner)
{
    QLMKernelInterface* kernel = GetKernelInterface();
    QLMProject* current = kernel != nullptr ? kernel->GetProject() : nullptr;
    for (POSITION pos = m_stereotypes.GetHeadPosition(); pos != nullptr;)
    {
        POSITION here = pos;
        // GetNext moves pos on first, so removing the element at here does not break the walk.
        auto* stereotype = static_cast<Stereotype*>(m_stereotypes.GetNext(pos));
        ASSERT(stereotype != nullptr);
        if (stereotype == nullptr || stereotype->GetOwner() != owner)
            continue;
        if (stereotype->IsLocal())
        {
            m_stereotypes.RemoveAt(here);
            GarbageCollector::GetInstance()->Free(stereotype);
        }
        else
        {
            stereotype->SetOwner(current);
        }
    }
}

BOOL StereotypeManager::IsNameAvailable(const CString& name, Stereotype* stereotype)
{
    ASSERT(stereotype != nullptr);
    if (stereotype == nullptr)
        return FALSE;
    QLMProjectEntity* owner = stereotype->GetOwner();
    // A library stereotype of these two domains is refused whatever the name, so AddStereotypes
    // leaves it out as well.
    if (stereotype->IsFromLibrary() && owner != nullptr &&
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
        // Same name and kind clash only when the owners are equal or one is owned by the other.
        // Two unrelated owners may both have a "control" of kind 2. For a library stereotype the
        // owners do not matter: one such match anywhere in the list is enough.
        const bool related = otherOwner == owner || (otherOwner != nullptr && otherOwner->IsOwnedBy(owner)) ||
                             (owner != nullptr && owner->IsOwnedBy(otherOwner)) ||
                             stereotype->IsFromLibrary();
        if (related)
            return FALSE;
    }
    return TRUE;
}

BOOL StereotypeManager::AddStereotypes(CObList* list)
{
    if (list == nullptr)
        return TRUE;
    BOOL all = TRUE;
    for (POSITION pos = list->GetHeadPosition(); pos != nullptr;)
    {
        auto* stereotype = static_cast<Stereotype*>(list->GetNext(pos));
        // An added stereotype takes part in the next check, so of two clashing ones in the input
        // the first wins. One that is already listed passes, because the check skips the
        // stereotype itself, and Add then ignores it.
        if (stereotype != nullptr && IsNameAvailable(stereotype->GetName(), stereotype))
            Add(stereotype);
        else
            all = FALSE;
    }
    return all;
}

void StereotypeManager::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
    {
        // The own stereotypes are gathered first because their count has to be written ahead of
        // the objects.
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
    DWORD_PTR count = ar.ReadCount();
    for (DWORD_PTR i = 0; i < count; ++i)
        read.AddTail(ar.ReadObject(RUNTIME_CLASS(Stereotype)));
    AddStereotypes(&read);
}
