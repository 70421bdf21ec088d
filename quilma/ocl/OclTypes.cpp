#include "quilma/ocl/OclTypes.h"

#include "quilma/kernel/QLMBasicModule.h"
#include "quilma/kernel/QLMClass.h"
#include "quilma/kernel/QLMDummyType.h"
#include "quilma/kernel/QLMMember.h"
#include "quilma/kernel/QLMProject.h"

QLMProject* OclTypes::ProjectOf(QLMType* pType)
{
    return pType != nullptr ? pType->GetProject() : nullptr;
}

QLMType* OclTypes::Predefined(QLMType* pAny, const char* pszName)
{
    QLMProject* project = ProjectOf(pAny);
    QLMBasicModule* module = project != nullptr ? project->GetPredefinedTypesModule() : nullptr;
    return module != nullptr ? module->FindClassByName(pszName) : nullptr;
}

QLMType* OclTypes::Undefined(QLMType* pAny)
{
    QLMProject* project = ProjectOf(pAny);
    return project != nullptr ? project->GetUndefinedType() : nullptr;
}

CString OclTypes::TypeName(QLMType* pType)
{
    if (pType == nullptr)
        return "<error>";
    if (auto* dummy = dynamic_cast<QLMDummyType*>(pType))
        return dummy->GetTypeName();
    return pType->GetLabel();
}

CString OclTypes::CppTypeName(QLMType* pType)
{
    return pType != nullptr ? pType->GetCppLabel() : CString();
}

namespace
{
int Family(QLMType* pType)
{
    if (pType->IsNumeric())
        return 1;
    if (pType->IsBoolean())
        return 2;
    if (pType->IsString() || pType->IsChar())
        return 3;
    return 0;
}
} // namespace

BOOL OclTypes::IsComparable(QLMType* pLeft, QLMType* pRight)
{
    if (pLeft == nullptr || pRight == nullptr)
        return FALSE;
    if (pLeft == pRight)
        return TRUE;
    const bool standard = (pLeft->IsA("QLMStandardType") || IsPredefinedClass(pLeft)) &&
                          (pRight->IsA("QLMStandardType") || IsPredefinedClass(pRight));
    if (!standard)
        return FALSE;
    const int family = Family(pLeft);
    return family != 0 && family == Family(pRight);
}

BOOL OclTypes::IsCollectionType(QLMType* pType)
{
    if (pType == nullptr)
        return FALSE;
    QLMType* collection = Predefined(pType, "Collection");
    if (collection == nullptr)
        return FALSE;
    if (pType->IsA("QLMInstantiatedClass") || pType->IsA("QLMTemplateClass"))
        return pType->ConformsTo(collection);
    return FALSE;
}

BOOL OclTypes::IsPredefinedClass(QLMType* pType)
{
    if (pType == nullptr || !pType->IsA("QLMSimpleClass"))
        return FALSE;
    QLMProject* project = ProjectOf(pType);
    if (project == nullptr)
        return FALSE;
    QLMProjectEntity* owner = pType->GetOwner();
    if (owner != nullptr && owner == project->GetPredefinedTypesModule())
        return TRUE;
    QLMType* undefined = project->GetUndefinedType();
    return undefined != nullptr && owner != nullptr && owner == undefined->GetOwner();
}

BOOL OclTypes::IsOclAnyMember(QLMMember* pMember)
{
    if (pMember == nullptr)
        return FALSE;
    QLMProjectEntity* owner = pMember->GetOwner();
    auto* ownerType = dynamic_cast<QLMType*>(owner);
    return ownerType != nullptr && owner == OclAny(ownerType);
}

BOOL OclTypes::IsHeldByValue(QLMType* pType)
{
    QLMProject* project = ProjectOf(pType);
    return project != nullptr && pType->GetOwner() == project->GetPredefinedTypesModule();
}
