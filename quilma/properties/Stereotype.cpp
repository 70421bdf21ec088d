/*
 * Ties a stereotype's life to the garbage collector and its name to the stereotype manager.
 * Storage comes from the collector's tracked allocation, the constructor registers the object and
 * the destructor releases it. A rename goes through only after the manager has compared it with
 * the listed stereotypes.
 */
#include "quilma/properties/Stereotype.h"

#include "framework/core/Assert.h"
#include "quilma/properties/StereotypeManager.h"

#include "framework/core/CArchive.h"
#include "quilma/kernel/GarbageCollector.h"
#include "quilma/kernel/QLMKernelInterface.h"
#include "quilma/kernel/QLMProject.h"

IMPLEMENT_SERIAL(Stereotype, CObject, VERSIONABLE_SCHEMA | 5)

Stereotype::Stereotype(QLMProjectEntity* owner)
{
    SetOwner(owner);
    // Tells an object made with this class's operator new from one built elsewhere, which is
    // registered as kindReleased.
    const bool onHeap = GarbageCollector::ClaimTracked(this);
    GarbageCollector::GetInstance()->Register(this, onHeap ? GarbageCollector::kindObject
                                                           : GarbageCollector::kindReleased);
}

void* Stereotype::operator new(std::size_t size)
{
    return GarbageCollector::AllocateTracked(size);
}

void Stereotype::operator delete(void* p) noexcept
{
    GarbageCollector::FreeTracked(p);
}

Stereotype::~Stereotype()
{
    GarbageCollector::GetInstance()->Release(this);
}

void Stereotype::SetOwner(QLMProjectEntity* owner)
{
    if (owner == nullptr)
    {
        QLMKernelInterface* kernel = GetKernelInterface();
        owner = kernel != nullptr ? kernel->GetProject() : nullptr;
    }
    m_owner = owner;
}

BOOL Stereotype::SetName(const CString& name)
{
    ASSERT(StereotypeManager::HasInstance());
    // The check uses the present kind and owner, and SetKind and SetOwner do not repeat it, so set
    // those first.
    if (!StereotypeManager::GetInstance()->IsNameAvailable(name, this))
        return FALSE;
    m_name = name;
    return TRUE;
}

BOOL Stereotype::IsFromLibrary() const
{
    if (m_owner == nullptr)
        return FALSE;
    QLMKernelInterface* kernel = GetKernelInterface();
    QLMProject* current = kernel != nullptr ? kernel->GetProject() : nullptr;
    return m_owner->GetProject() != current;
}

void Stereotype::Serialize(CArchive& ar)
{
    throw CArchiveException(CArchiveException::badClass, ar.m_strFileName);
}
