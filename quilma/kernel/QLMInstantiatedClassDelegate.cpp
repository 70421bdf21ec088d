#include "quilma/kernel/QLMInstantiatedClassDelegate.h"

#include "framework/core/Assert.h"
#include "framework/core/CArchive.h"

IMPLEMENT_SERIAL(QLMInstantiatedClassDelegate, QLMInstantiatedClass, VERSIONABLE_SCHEMA | 37)

QLMInstantiatedClassDelegate::QLMInstantiatedClassDelegate()
    : QLMInstantiatedClass(CString(), CString(), nullptr)
{
    SetLibraryFlag(TRUE);
}

QLMInstantiatedClassDelegate::QLMInstantiatedClassDelegate(QLMInheritableType* libraryClass)
    : QLMInstantiatedClassDelegate()
{
    Bind(libraryClass);
}

QLMInstantiatedClassDelegate::~QLMInstantiatedClassDelegate()
{
    ClearContents();
}

CString QLMInstantiatedClassDelegate::GetClassName()
{
    return "QLMInstantiatedClassDelegate";
}

BOOL QLMInstantiatedClassDelegate::IsA(const CString& className)
{
    return className == "QLMInstantiatedClassDelegate" || QLMInstantiatedClass::IsA(className);
}

int QLMInstantiatedClassDelegate::Bind(QLMInheritableType* libraryClass)
{
    ASSERT(libraryClass != nullptr);
    if (libraryClass == nullptr)
        return 0;
    // A link bound before (the library linked again) starts afresh.
    if (m_link.GetTarget() != nullptr)
        Unbind();
    m_link.Bind(libraryClass);
    const QLMKERNELID id = GetId();
    QLMProjectEntity* owner = GetOwner();
    const bool rightKind = libraryClass->IsKindOf(RUNTIME_CLASS(QLMInstantiatedClass));
    ASSERT(rightKind);
    if (rightKind && libraryClass != this)
        CopyFrom(*static_cast<QLMInstantiatedClass*>(libraryClass));
    SetId(id);
    SetOwner(owner);
    SetLibraryFlag(TRUE);
    return rightKind ? 1 : 0;
}

void QLMInstantiatedClassDelegate::Unbind()
{
    const QLMKERNELID id = GetId();
    QLMProjectEntity* owner = GetOwner();
    ClearContents();
    SetId(id);
    SetOwner(owner);
    SetLibraryFlag(TRUE);
    m_link.Unbind();
}

BOOL QLMInstantiatedClassDelegate::Delete()
{
    Unbind();
    return QLMInstantiatedClass::Delete();
}

void QLMInstantiatedClassDelegate::Serialize(CArchive& ar)
{
    // The arguments and the template come back from the library when it is linked.
    QLMProjectEntity::Serialize(ar);
    m_link.Serialize(ar);
}
