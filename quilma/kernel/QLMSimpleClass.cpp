/*
 * Adds a single association pointer to the base class and carries it through saving, copying and
 * clearing, each time after the base class has done its own part.
 */
#include "quilma/kernel/QLMSimpleClass.h"

#include "framework/core/CArchive.h"
#include "quilma/kernel/KernelArchive.h"
#include "quilma/kernel/QLMAssociation.h"

IMPLEMENT_SERIAL(QLMSimpleClass, QLMClass, VERSIONABLE_SCHEMA | 37)

QLMSimpleClass::QLMSimpleClass(const CString& name, const CString& description, QLMProjectEntity* owner)
    : QLMClass(name, description, owner)
{
    EnableAutomation();
}

CString QLMSimpleClass::GetClassName()
{
    return "QLMSimpleClass";
}

BOOL QLMSimpleClass::IsA(const CString& className)
{
    return className == "QLMSimpleClass" || QLMClass::IsA(className);
}

void QLMSimpleClass::Serialize(CArchive& ar)
{
    QLMClass::Serialize(ar);
    // Both branches must keep the pointer directly after the base data.
    if (ar.IsStoring())
        ar.WriteObject(m_ownedAssociation);
    else
        m_ownedAssociation = static_cast<QLMAssociation*>(ar.ReadObject(RUNTIME_CLASS(QLMAssociation)));
}

void QLMSimpleClass::CopyFrom(QLMSimpleClass& other)
{
    QLMClass::CopyFrom(other);
    // Copies the pointer only, so both classes then refer to the same association object.
    m_ownedAssociation = other.m_ownedAssociation;
}

void QLMSimpleClass::ClearContents()
{
    QLMClass::ClearContents();
    m_ownedAssociation = nullptr;
}
