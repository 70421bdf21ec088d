/*
 * Extends a scenario's object with a resource identifier, kept in the archive after the base
 * object's data. Changing the identifier also tells the owning scenario to drop its dialog index.
 */
#include "quilma/kernel/QLMResourceObject.h"

#include "framework/core/CArchive.h"
#include "quilma/kernel/QLMObjectScenario.h"

IMPLEMENT_SERIAL(QLMResourceObject, QLMObject, VERSIONABLE_SCHEMA | 37)

QLMResourceObject::QLMResourceObject(const CString& name, const CString& description, QLMProjectEntity* owner)
    : QLMObject(name, description, owner)
{
}

CString QLMResourceObject::GetClassName()
{
    return "QLMResourceObject";
}

BOOL QLMResourceObject::IsA(const CString& className)
{
    return className == "QLMResourceObject" || QLMObject::IsA(className);
}

BOOL QLMResourceObject::Delete()
{
    return QLMObject::Delete();
}

void QLMResourceObject::SetResourceId(const CString& id)
{
    m_resourceId = id;
    // The index must not outlive the old identifier; an object whose owner is not a scenario has
    // none to drop.
    if (auto* scenario = dynamic_cast<QLMObjectScenario*>(GetOwner()))
        scenario->ForgetDialogIndex();
}

void QLMResourceObject::Serialize(CArchive& ar)
{
    QLMObject::Serialize(ar);
    if (ar.IsStoring())
        ar << m_resourceId;
    else
        ar >> m_resourceId;
}
