#include "quilma/ocl/EAIdentifier.h"

#include "framework/core/Assert.h"
#include "quilma/kernel/QLMAttribute.h"
#include "quilma/kernel/QLMBasicModule.h"
#include "quilma/kernel/QLMEnumeratedType.h"
#include "quilma/kernel/QLMInheritableType.h"
#include "quilma/kernel/QLMMethod.h"
#include "quilma/kernel/QLMParameter.h"
#include "quilma/kernel/QLMProject.h"
#include "quilma/ocl/CppTranslation.h"
#include "quilma/ocl/EADeclarator.h"
#include "quilma/ocl/OclCollections.h"
#include "quilma/ocl/OclMessages.h"
#include "quilma/ocl/OclTypes.h"
#include "quilma/ocl/TranslationContext.h"

#include <memory>

BOOL EAIdentifier::FindParameter(TranslationContext& context)
{
    const int kind = context.GetKind();
    QLMMethod* method = nullptr;
    if (kind == TranslationContext::Precondition || kind == TranslationContext::Postcondition)
        method = context.GetMethod();
    if (method == nullptr)
        return FALSE;
    const CString prefix = GetPrefix();
    SetPrefix(CString());
    QLMParameterArray& parameters = method->GetParameters();
    for (INT_PTR i = 0; i < parameters.GetSize(); ++i)
    {
        QLMParameter* parameter = parameters[i];
        if (parameter->GetName() != GetText())
            continue;
        SetType(parameter->GetType());
        SetFeature(parameter);
        AppendCode(GetText());
        if (parameter->IsPointer())
            context.GetTranslation()->SetPointerFlag(1);
        return TRUE;
    }
    SetPrefix(prefix);
    return FALSE;
}

BOOL EAIdentifier::FindDeclaredName(TranslationContext& context)
{
    for (EADeclarator* declared : context.GetDeclaredNames())
    {
        if (declared->GetText() != GetText())
            continue;
        AppendCode(GetText());
        QLMType* type = declared->GetType();
        SetType(type);
        CppTranslation& t = *context.GetTranslation();
        t.SetPointerFlag(0);
        if (type != nullptr && OclCollections::ElementType(type) == nullptr)
        {
            QLMProject* project = OclTypes::ProjectOf(type);
            QLMProjectEntity* owner = type->GetOwner();
            QLMComposedModule* root = project != nullptr ? project->GetRootModule() : nullptr;
            const bool predefined =
                project != nullptr &&
                (owner == project->GetPredefinedTypesModule() ||
                 (root != nullptr && owner != nullptr && owner->GetOwner() == root &&
                  (owner->GetName() == "BasicTypes" || owner->GetName() == "CollectionTypes")));
            if (!predefined)
                t.SetPointerFlag(1);
        }
        return TRUE;
    }
    return FALSE;
}

BOOL EAIdentifier::FindEnumerationLiteral(QLMType* pType, TranslationContext& context)
{
    QLMProject* project = OclTypes::ProjectOf(pType);
    if (project != nullptr)
    {
        QLMIdArray& ids = project->GetIdList();
        for (INT_PTR i = 0; i < ids.GetSize(); ++i)
        {
            auto* enumerated = dynamic_cast<QLMEnumeratedType*>(project->GetEntity(ids[i]));
            if (enumerated == nullptr)
                continue;
            CStringArray& labels = enumerated->GetLabels();
            for (INT_PTR j = 0; j < labels.GetSize(); ++j)
            {
                if (labels[j] != GetText())
                    continue;
                AppendCode(GetText());
                SetType(enumerated);
                return TRUE;
            }
        }
    }
    return context.GetTranslation()->Error(this, OclErrorId(13), GetText().GetString());
}

BOOL EAIdentifier::TranslateAttribute(QLMAttribute* pAttribute, QLMType* pType, int& nInherited,
                                      TranslationContext& context)
{
    CppTranslation& t = *context.GetTranslation();
    if (GetQualifiers() != nullptr)
        return t.Error(this, OclErrorId(20), pAttribute->GetName().GetString());
    QLMType* element = OclCollections::ElementType(pType);
    QLMType* owner = element != nullptr ? element : pType;
    if (pAttribute->GetOwner() != owner)
        ++nInherited;
    else
        nInherited = 0;
    const bool fromCollection = t.GetNavigationFlag() != 0 && element != nullptr;
    SetType(pAttribute->GetType());
    if (fromCollection)
    {
        QLMType* bag = OclCollections::CollectionOf(OclCollections::Bag, pAttribute->GetType());
        if (bag == nullptr)
            return AfxAssertFailedLine("EAIdentifier", __LINE__, "no Bag template");
        SetType(bag);
        SetCode(CString());
        SetValue(BuildCollectLoop(pType, GetText()));
        SetSplit(1);
    }
    else if (nInherited == 0)
        AppendCode(GetPrefix() + GetText());
    if (pAttribute->IsPointer())
        t.SetPointerFlag(1);
    return TRUE;
}

BOOL EAIdentifier::FindMember(QLMType* pType, QLMType* pExpected, TranslationContext& context)
{
    CppTranslation& t = *context.GetTranslation();
    auto* inheritable = static_cast<QLMInheritableType*>(pType);
    int level = 0;
    if (pType == pExpected)
        level = 2;
    else if (pExpected != nullptr && pExpected->ConformsTo(pType))
        level = 1;
    std::unique_ptr<QLMMemberArray> all(inheritable->GetAllMembers());
    std::vector<QLMMember*> candidates;
    for (INT_PTR i = 0; all != nullptr && i < all->GetSize(); ++i)
    {
        QLMMember* member = (*all)[i];
        const int visibility = member->GetVisibility();
        if (level == 2 || (level == 1 && visibility != 2) || (level == 0 && visibility == 0))
            candidates.push_back(member);
    }
    if (QLMType* element = OclCollections::ElementType(pType))
        if (auto* elementType = dynamic_cast<QLMInheritableType*>(element))
        {
            std::unique_ptr<QLMMemberArray> members(elementType->GetAllPublicMembers());
            for (INT_PTR i = 0; members != nullptr && i < members->GetSize(); ++i)
                candidates.push_back((*members)[i]);
        }

    bool found = false;
    int inherited = 0;
    for (QLMMember* candidate : candidates)
    {
        if (candidate->GetName() != GetText() || candidate->IsA("QLMMethod"))
            continue;
        found = true;
        SetFeature(candidate);
        if (auto* attribute = dynamic_cast<QLMAttribute*>(candidate))
        {
            if (!TranslateAttribute(attribute, pType, inherited, context))
                return FALSE;
            if (inherited == 0)
                break;
        }
    }
    if (inherited > 1)
        return t.Error(this, OclErrorId(21), GetText().GetString());
    if (inherited == 1)
        AppendCode(GetPrefix() + GetText());
    if (!found)
    {
        const char* word = level == 2 ? "" : level == 0 ? "'public' " : "'public' or 'protected' ";
        return t.Error(this, OclErrorId(22), GetText().GetString(), word, OclTypes::TypeName(pType).GetString());
    }
    return TRUE;
}

BOOL EAIdentifier::Translate(QLMType* pType, QLMType* pExpected, TranslationContext& context)
{
    CppTranslation& t = *context.GetTranslation();
    SetCode(CString());
    SetValue(CString());
    SetSplit(0);
    if (pType == nullptr || !pType->IsA("QLMInheritableType"))
        return t.Error(this, OclErrorId(23), OclTypes::TypeName(pType).GetString());
    if (FindParameter(context) || FindDeclaredName(context))
        return TRUE;
    if (m_nLiteralMarker == 1)
        return FindEnumerationLiteral(pType, context);
    auto& names = t.GetNames();
    auto let = names.find(GetText());
    if (let != names.end())
    {
        AppendCode(GetText());
        SetType(let->second);
        return TRUE;
    }
    if (GetText() == "self")
    {
        SetType(context.GetContextClass());
        AppendCode("this");
        t.SetPointerFlag(1);
        return TRUE;
    }
    if (GetText() == "result" && context.GetKind() == TranslationContext::Postcondition &&
        context.GetMethod() != nullptr)
    {
        SetType(context.GetMethod()->GetType());
        AppendCode("result");
        t.SetPointerFlag(0);
        return TRUE;
    }
    return FindMember(pType, pExpected, context);
}

BOOL EAIdentifier::CheckPath(QLMType* pType, QLMType* pExpected, TranslationContext& context)
{
    return Translate(pType, pExpected, context);
}

BOOL EAIdentifier::CheckPath(QLMType* pType, TranslationContext& context)
{
    return Translate(pType, pType, context);
}
