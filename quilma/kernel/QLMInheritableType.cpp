#include "quilma/kernel/QLMInheritableType.h"

#include "framework/core/Assert.h"
#include "framework/core/CArchive.h"
#include "quilma/kernel/QLMMember.h"

#include <memory>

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

namespace
{
bool IsClassDelegate(QLMProjectEntity* entity)
{
    return entity->IsA("QLMSimpleClassDelegate") || entity->IsA("QLMTemplateClassDelegate");
}
} // namespace

BOOL QLMInheritableType::ConformsTo(QLMType* type)
{
    if (type == this)
        return TRUE;
    // No type conforms to a missing one.
    if (type == nullptr)
        return FALSE;
    // A library delegate answers through the class it stands for.
    if (IsClassDelegate(this))
    {
        QLMInheritableType* delegated = GetDelegatedType();
        return delegated != nullptr && delegated != this ? delegated->ConformsTo(type) : FALSE;
    }
    if (IsClassDelegate(type) && type->IsKindOf(RUNTIME_CLASS(QLMInheritableType)))
    {
        type = static_cast<QLMInheritableType*>(type)->GetDelegatedType();
        if (type == nullptr)
            return FALSE;
    }
    if (type == this)
        return TRUE;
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

CString QLMInheritableType::MakeMemberName(const CString& name)
{
    std::unique_ptr<QLMMemberArray> members(GetAllMembers());
    CString lowered = name;
    if (!lowered.IsEmpty() && lowered[0] >= 'A' && lowered[0] <= 'Z')
        lowered.SetAt(0, char(lowered[0] - 'A' + 'a'));
    CString candidate;
    for (int n = 1;; ++n)
    {
        candidate = lowered;
        if (n > 1)
        {
            CString suffix;
            suffix.Format("_%d", n);
            candidate += suffix;
        }
        bool taken = false;
        for (int i = 0; i < int(members->GetSize()) && !taken; ++i)
            taken = (*members)[i]->GetName() == candidate;
        if (!taken)
            break;
    }
    candidate.Replace("[", "_");
    candidate.Remove(']');
    return candidate;
}

QLMInheritableType* QLMInheritableType::GetDelegatedType()
{
    AfxAssertFailedLine(__FILE__, __LINE__, "a library delegate");
    return nullptr;
}

CString QLMInheritableType::GetDelegateLink()
{
    AfxAssertFailedLine(__FILE__, __LINE__, "a library delegate");
    return CString();
}

int QLMInheritableType::Bind(QLMInheritableType*)
{
    AfxAssertFailedLine(__FILE__, __LINE__, "a library delegate");
    return 0;
}
