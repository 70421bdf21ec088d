#include "quilma/kernel/QLMProperty.h"

#include "framework/core/CArchive.h"
#include "quilma/kernel/QLMKernelInterface.h"
#include "quilma/kernel/QLMProject.h"
#include "quilma/kernel/QLMType.h"

IMPLEMENT_SERIAL(QLMProperty, QLMProjectEntity, VERSIONABLE_SCHEMA | 37)

QLMProperty::QLMProperty(const CString& name, const CString& description, QLMProjectEntity* owner)
    : QLMProjectEntity(name, description, owner)
{
}

CString QLMProperty::GetClassName()
{
    return "QLMProperty";
}

BOOL QLMProperty::IsA(const CString& className)
{
    return className == "QLMProperty" || QLMProjectEntity::IsA(className);
}

void QLMProperty::SetTypeModifiers(BOOL pointer, BOOL reference, BOOL constant)
{
    m_isPointer = pointer;
    m_isReference = reference;
    m_isConst = constant;
}

CString QLMProperty::GetModifiersText() const
{
    CString text;
    if (m_isPointer)
        text += "*";
    if (m_isReference)
        text += "&";
    if (m_isConst)
        text += " const";
    return text;
}

CString QLMProperty::GetTypeText()
{
    if (m_type == nullptr)
        return CString();
    QLMType* undefined = GetUndefinedType();
    if (undefined != nullptr && m_type == undefined && !m_futureType.IsEmpty())
        return undefined->GetLabel() + " " + m_futureType;
    return m_type->GetLabel();
}

void QLMProperty::ReplaceType(QLMType* oldType, QLMType* newType)
{
    if (m_type == nullptr)
        return;
    if (m_type->IsA("QLMSimpleClass") || m_type->IsA("QLMDummyType") || m_type->IsA("QLMStandardType"))
    {
        if (m_type == oldType)
            m_type = newType;
        return;
    }
    // Template classes and instantiated classes are rebound with their classes.
}

void QLMProperty::TypeDeleted(QLMType* type)
{
    if (type == nullptr || m_type != type)
        return;
    m_futureType = type->GetName();
    m_type = GetUndefinedType();
}

void QLMProperty::CopyTo(QLMProjectEntity* other)
{
    auto* target = dynamic_cast<QLMProperty*>(other);
    if (target == nullptr)
        return;
    target->SetType(m_type);
    target->SetTypeModifiers(m_isPointer, m_isReference, m_isConst);
    QLMProjectEntity::CopyTo(other);
}

void QLMProperty::Serialize(CArchive& ar)
{
    QLMProjectEntity::Serialize(ar);
    if (ar.IsStoring())
    {
        ar.WriteObject(m_type);
        ar << WORD(m_isConst ? 1 : 0);
        ar << WORD(m_isPointer ? 1 : 0);
        ar << WORD(m_isReference ? 1 : 0);
        ar << m_futureType;
        return;
    }
    m_type = static_cast<QLMType*>(ar.ReadObject(RUNTIME_CLASS(QLMType)));
    WORD flag = 0;
    ar >> flag;
    m_isConst = flag != 0;
    ar >> flag;
    m_isPointer = flag != 0;
    ar >> flag;
    m_isReference = flag != 0;
    if (SchemaAtLeast(GetSchema(), 8))
        ar >> m_futureType;
}
