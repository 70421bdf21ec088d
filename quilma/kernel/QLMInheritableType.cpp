#include "quilma/kernel/QLMInheritableType.h"

#include "framework/core/CArchive.h"
#include "quilma/kernel/QLMMember.h"

IMPLEMENT_RUNTIMECLASS(QLMInheritableType, QLMType, 1, nullptr)

QLMInheritableType::QLMInheritableType(const CString& name, const CString& description, QLMProjectEntity* owner)
    : QLMType(name, description, owner)
{
}

CString QLMInheritableType::GetClassName()
{
    return "QLMInheritableType";
}

BOOL QLMInheritableType::IsA(const CString& className)
{
    return className == "QLMInheritableType" || QLMType::IsA(className);
}

void QLMInheritableType::Serialize(CArchive& ar)
{
    QLMDiagramEntity::Serialize(ar);
    if (ar.IsStoring())
    {
        ar << LONG(m_abstract);
        return;
    }
    LONG abstract = 0;
    ar >> abstract;
    m_abstract = abstract;
}

BOOL QLMInheritableType::ConformsTo(QLMType* type)
{
    if (type == this)
        return TRUE;
    // No type conforms to a missing one.
    if (type == nullptr)
        return FALSE;
    ComputeAncestorLabels();
    const CString label = type->GetLabel();
    for (int i = 0; i < int(m_ancestorLabels.GetSize()); ++i)
    {
        if (m_ancestorLabels[i] == label)
            return TRUE;
    }
    return FALSE;
}

QLMMember* QLMInheritableType::FindInheritedMemberByName(const CString& name)
{
    return OwnedList::FindByName(m_inheritedMembers, name);
}

QLMMemberArray* QLMInheritableType::FindInheritedMembersByName(const CString& name)
{
    return OwnedList::FindAllByName(m_inheritedMembers, name);
}

QLMInheritableTypeArray* QLMInheritableType::GetSelfAndAncestors()
{
    // The generalisations join with their relation class; until then a type
    // is its own only ancestor.
    auto* types = new QLMInheritableTypeArray;
    types->Add(this);
    return types;
}

namespace
{
QLMMemberArray* PublicOf(QLMMemberArray* members)
{
    auto* result = new QLMMemberArray;
    for (int i = 0; i < int(members->GetSize()); ++i)
    {
        if ((*members)[i] != nullptr && (*members)[i]->GetAccess() == 0)
            result->Add((*members)[i]);
    }
    delete members;
    return result;
}
} // namespace

QLMMemberArray* QLMInheritableType::GetAllPublicMembers()
{
    return PublicOf(GetAllMembers());
}

QLMMemberArray* QLMInheritableType::GetVisiblePublicMembers()
{
    return PublicOf(GetVisibleMembers());
}

void QLMInheritableType::CopyFrom(QLMInheritableType& other)
{
    Copy(other);
    if (&other == this)
        return;
    m_abstract = other.m_abstract;
    for (int i = 0; i < int(other.m_inheritedMembers.GetSize()); ++i)
        m_inheritedMembers.Add(other.m_inheritedMembers[i]);
    m_ancestorLabelsValid = other.m_ancestorLabelsValid;
    m_ancestorLabels.Copy(other.m_ancestorLabels);
}

void QLMInheritableType::ClearContents()
{
    Clear();
    m_inheritedMembers.RemoveAll();
}
