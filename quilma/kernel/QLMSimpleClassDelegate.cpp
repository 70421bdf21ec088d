#include "quilma/kernel/QLMSimpleClassDelegate.h"

#include "framework/core/Assert.h"
#include "framework/core/CArchive.h"

IMPLEMENT_SERIAL(QLMSimpleClassDelegate, QLMSimpleClass, VERSIONABLE_SCHEMA | 37)

QLMSimpleClassDelegate::QLMSimpleClassDelegate()
    : QLMSimpleClass(CString(), CString(), nullptr)
{
    SetLibraryFlag(TRUE);
}

QLMSimpleClassDelegate::QLMSimpleClassDelegate(QLMInheritableType* libraryClass)
    : QLMSimpleClassDelegate()
{
    Bind(libraryClass);
}

QLMSimpleClassDelegate::~QLMSimpleClassDelegate()
{
    ClearContents();
}

CString QLMSimpleClassDelegate::GetClassName()
{
    return "QLMSimpleClassDelegate";
}

BOOL QLMSimpleClassDelegate::IsA(const CString& className)
{
    return className == "QLMSimpleClassDelegate" || QLMSimpleClass::IsA(className);
}

int QLMSimpleClassDelegate::Bind(QLMInheritableType* libraryClass)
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
    const CString name = GetName();
    ASSERT(libraryClass->IsKindOf(RUNTIME_CLASS(QLMSimpleClass)));
    if (libraryClass->IsKindOf(RUNTIME_CLASS(QLMSimpleClass)) && libraryClass != this)
        CopyFrom(*static_cast<QLMSimpleClass*>(libraryClass));
    SetId(id);
    SetOwner(owner);
    // A delegate made by binding takes the class's name; a loaded one has it.
    if (!name.IsEmpty())
        SetName(name);
    SetLibraryFlag(TRUE);
    return 1;
}

void QLMSimpleClassDelegate::Unbind()
{
    const QLMKERNELID id = GetId();
    QLMProjectEntity* owner = GetOwner();
    const CString name = GetName();
    ClearContents();
    SetId(id);
    SetOwner(owner);
    SetName(name);
    SetLibraryFlag(TRUE);
    m_link.Unbind();
}

BOOL QLMSimpleClassDelegate::Delete()
{
    Unbind();
    return QLMSimpleClass::Delete();
}

void QLMSimpleClassDelegate::Serialize(CArchive& ar)
{
    // The contents come back from the library when it is linked.
    QLMProjectEntity::Serialize(ar);
    m_link.Serialize(ar);
}
