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
    GarbageCollector::GetInstance()->Register(this, GarbageCollector::kindObject);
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
