#include "quilma/ocl/OclTypes.h"

#include "quilma/kernel/QLMBasicModule.h"
#include "quilma/kernel/QLMClass.h"
#include "quilma/kernel/QLMComposedModule.h"
#include "quilma/ocl/OclCollections.h"
#include "quilma/kernel/QLMDummyType.h"
#include "quilma/kernel/QLMMember.h"
#include "quilma/kernel/QLMProject.h"

#include <string>
#include <unordered_map>

namespace
{
// The predefined types found while a scope lives.
struct LookupCache
{
    int nScopes = 0;
    QLMProject* project = nullptr;
    std::unordered_map<std::string, QLMType*> types;
    bool undefinedKnown = false;
    QLMType* undefined = nullptr;

    bool Serves(QLMProject* p)
    {
        if (nScopes == 0 || p == nullptr)
            return false;
        if (p != project)
        {
            project = p;
            types.clear();
            undefinedKnown = false;
        }
        return true;
    }
};

LookupCache g_cache;
} // namespace

OclTypes::Scope::Scope()
{
    ++g_cache.nScopes;
}

OclTypes::Scope::~Scope()
{
    if (--g_cache.nScopes == 0)
    {
        g_cache.project = nullptr;
        g_cache.types.clear();
        g_cache.undefinedKnown = false;
        g_cache.undefined = nullptr;
    }
}

QLMProject* OclTypes::ProjectOf(QLMType* pType)
{
    return pType != nullptr ? pType->GetProject() : nullptr;
}

QLMType* OclTypes::Predefined(QLMType* pAny, const char* pszName)
{
    QLMProject* project = ProjectOf(pAny);
    const bool cached = g_cache.Serves(project);
    if (cached)
    {
        auto found = g_cache.types.find(pszName);
        if (found != g_cache.types.end())
            return found->second;
    }
    QLMBasicModule* module = project != nullptr ? project->GetPredefinedTypesModule() : nullptr;
    QLMType* type = module != nullptr ? module->FindClassByName(pszName) : nullptr;
    if (cached)
        g_cache.types.emplace(pszName, type);
    return type;
}

QLMType* OclTypes::Undefined(QLMType* pAny)
{
    QLMProject* project = ProjectOf(pAny);
    if (project == nullptr)
        return nullptr;
    if (!g_cache.Serves(project))
        return project->GetUndefinedType();
    if (!g_cache.undefinedKnown)
    {
        g_cache.undefined = project->GetUndefinedType();
        g_cache.undefinedKnown = true;
    }
    return g_cache.undefined;
}

QLMType* OclTypes::CollectionTemplate(QLMType* pAny, const char* pszName)
{
    if (QLMType* type = Predefined(pAny, pszName))
        return type;
    QLMProject* project = ProjectOf(pAny);
    QLMComposedModule* root = project != nullptr ? project->GetRootModule() : nullptr;
    auto* module = root != nullptr ? dynamic_cast<QLMBasicModule*>(root->FindSubModuleByName("CollectionTypes")) : nullptr;
    return module != nullptr ? module->FindClassByName(pszName) : nullptr;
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
    if (pType->IsA("QLMInstantiatedClass"))
        return OclCollections::IsCollectionInstance(pType);
    if (pType->IsA("QLMTemplateClass"))
    {
        QLMType* collection = CollectionTemplate(pType, "Collection");
        return collection != nullptr && pType->ConformsTo(collection);
    }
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
