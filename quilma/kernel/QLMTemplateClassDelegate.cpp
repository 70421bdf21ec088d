#include "quilma/kernel/QLMTemplateClassDelegate.h"

#include "framework/core/Assert.h"
#include "framework/core/CArchive.h"

IMPLEMENT_SERIAL(QLMTemplateClassDelegate, QLMTemplateClass, VERSIONABLE_SCHEMA | 37)

QLMTemplateClassDelegate::QLMTemplateClassDelegate()
    : QLMTemplateClass(CString(), CString(), nullptr)
{
    SetLibraryFlag(TRUE);
}

QLMTemplateClassDelegate::QLMTemplateClassDelegate(QLMInheritableType* libraryClass)
    : QLMTemplateClassDelegate()
{
    Bind(libraryClass);
}

QLMTemplateClassDelegate::~QLMTemplateClassDelegate()
{
    ClearContents();
}

CString QLMTemplateClassDelegate::GetClassName()
{
    return "QLMTemplateClassDelegate";
}

BOOL QLMTemplateClassDelegate::IsA(const CString& className)
{
    return className == "QLMTemplateClassDelegate" || QLMTemplateClass::IsA(className);
}

int QLMTemplateClassDelegate::Bind(QLMInheritableType* libraryClass)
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
    ASSERT(libraryClass->IsKindOf(RUNTIME_CLASS(QLMTemplateClass)));
    if (libraryClass->IsKindOf(RUNTIME_CLASS(QLMTemplateClass)) && libraryClass != this)
        CopyFrom(*static_cast<QLMTemplateClass*>(libraryClass));
    SetId(id);
    SetOwner(owner);
    // A delegate made by binding takes the class's name; a loaded one has it.
    if (!name.IsEmpty())
        SetName(name);
    SetLibraryFlag(TRUE);
    return 1;
}

void QLMTemplateClassDelegate::Unbind()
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

BOOL QLMTemplateClassDelegate::Delete()
{
    Unbind();
    return QLMTemplateClass::Delete();
}

void QLMTemplateClassDelegate::Serialize(CArchive& ar)
{
    // The contents come back from the library when it is linked.
    QLMProjectEntity::Serialize(ar);
    m_link.Serialize(ar);
}
