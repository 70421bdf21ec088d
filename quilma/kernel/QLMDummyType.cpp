/*
 * Implements a formal template argument that builds its own label, refuses a name used by another
 * argument of its template, and stores its value-argument data. The pointer to the template is not
 * archived, so it is null in a loaded argument until SetOwnerTemplate is called.
 */
#include "quilma/kernel/QLMDummyType.h"

#include "framework/core/Assert.h"
#include "framework/core/CArchive.h"
#include "quilma/kernel/QLMTemplateClass.h"


IMPLEMENT_SERIAL(QLMDummyType, QLMType, VERSIONABLE_SCHEMA | 37)

QLMDummyType::QLMDummyType(const CString& name, const CString& description, QLMProjectEntity* owner)
    : QLMType(name, description, owner)
{
    EnableAutomation();
}

CString QLMDummyType::GetClassName()
{
    return "QLMDummyType";
}

BOOL QLMDummyType::IsA(const CString& className)
{
    return className == "QLMDummyType" || QLMType::IsA(className);
}

QLMTemplateClass* QLMDummyType::GetOwnerTemplate()
{
    if (m_ownerTemplate == nullptr)
        AfxAssertFailedLine(__FILE__, __LINE__, "a template holds the formal argument");
    return m_ownerTemplate;
}

BOOL QLMDummyType::Rename(const CString& name)
{
    QLMTemplateClass* holder = GetOwnerTemplate();
    if (holder == nullptr)
    {
        AfxAssertFailedLine(__FILE__, __LINE__, "the formal argument's template");
        SetName(name);
        return TRUE;
    }
    QLMDummyTypeArray& formals = holder->GetFormalArguments();
    for (int j = 0; j < int(formals.GetSize()); ++j)
    {
        // The argument passes over its own entry, so renaming it to its present name succeeds.
        if (formals[j] != this && formals[j]->GetName() == name)
            return FALSE;
    }
    SetName(name);
    return TRUE;
}

CString QLMDummyType::GetLabel()
{
    CString label;
    // With type int, name N and default 10 the label is "int N=10", and with an empty default "int
    // N". Without the predefined-type flag it is just "N", even if a type name or default is
    // stored.
    if (m_isPredefinedType)
        label = m_typeName + " ";
    label += GetName();
    if (m_isPredefinedType && !m_defaultValue.IsEmpty())
        label += "=" + m_defaultValue;
    return label;
}

QLMDummyTypeArray* QLMDummyType::GetUnboundFormalArguments()
{
    auto* arguments = new QLMDummyTypeArray;
    arguments->Add(this);
    return arguments;
}

void QLMDummyType::Serialize(CArchive& ar)
{
    // Calls QLMDiagramEntity directly, not the immediate base QLMType, and the archive layout
    // depends on that.
    QLMDiagramEntity::Serialize(ar);
    if (ar.IsStoring())
    {
        ar << LONG(m_useCount) << LONG(m_isPredefinedType);
        ar << m_typeName << m_defaultValue;
        return;
    }
    LONG value = 0;
    ar >> value;
    m_useCount = value;
    // Older schemas hold fewer fields: schema 1 gives only the use count, schema 3 also the flag
    // and type name, and schema 4 the default value too. Fields not read keep their present
    // values.
    if (SchemaAtLeast(GetSchema(), 2))
    {
        ar >> value;
        m_isPredefinedType = value;
        ar >> m_typeName;
    }
    if (SchemaAtLeast(GetSchema(), 4))
        ar >> m_defaultValue;
}
