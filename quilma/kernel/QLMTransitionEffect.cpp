#include "quilma/kernel/QLMTransitionEffect.h"

#include "framework/core/CArchive.h"
#include "quilma/kernel/QLMKernelInterface.h"

IMPLEMENT_SERIAL(QLMTransitionEffect, QLMProjectEntity, VERSIONABLE_SCHEMA | 37)

QLMTransitionEffect::QLMTransitionEffect(const CString& name, const CString& description, QLMProjectEntity* owner)
    : QLMProjectEntity(name, description, owner)
{
}

CString QLMTransitionEffect::GetClassName()
{
    return "QLMTransitionEffect";
}

BOOL QLMTransitionEffect::IsA(const CString& className)
{
    return className == "QLMTransitionEffect" || QLMProjectEntity::IsA(className);
}

BOOL QLMTransitionEffect::Rename(const CString& name)
{
    SetName(name);
    return TRUE;
}

// Storing changes nothing; a read effect is registered with the rest of the
// load, once its owners are known.
void QLMTransitionEffect::Serialize(CArchive& ar)
{
    QLMProjectEntity::Serialize(ar);
    if (ar.IsLoading())
    {
        if (QLMKernelInterface* kernel = GetKernelInterface())
            kernel->AddLoadedEntity(this);
    }
}
