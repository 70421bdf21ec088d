/*
 * Resolves a type name as one context class sees it, remembering the answers while a scope lives.
 * Find takes the module from the class's owner and hands both to Lookup, which asks the visibility
 * list first and the module itself last. Without such a module the project's registered types
 * answer.
 */
#include "quilma/ocl/OclVisibleTypes.h"

#include "quilma/kernel/ModuleVisibility.h"
#include "quilma/kernel/QLMBasicModule.h"
#include "quilma/kernel/QLMClass.h"
#include "quilma/kernel/QLMProject.h"
#include "quilma/ocl/OclTypes.h"

#include <map>
#include <memory>
#include <string>
#include <utility>

namespace
{
// The answers of one check, by context class and name.
struct VisibleCache
{
    // Depth of nested scopes; found is read and filled only while it is above 0.
    int nScopes = 0;
    std::map<std::pair<QLMType*, std::string>, QLMType*> found;
};

VisibleCache g_visible;

QLMType* Lookup(QLMBasicModule* module, QLMClass* cls, const CString& name)
{
    std::unique_ptr<QLMTypeArray> types(ModuleVisibility::GetTypesForClassNamed(module, cls, name));
    for (INT_PTR i = 0; types != nullptr && i < types->GetSize(); ++i)
    {
        if ((*types)[i] != nullptr)
            return (*types)[i];
    }
    // The class's own module hides nothing from it: classes without the
    // Interface flag, and its types when it is an implementation module.
    return module->FindType(name);
}
} // namespace

OclVisibleTypes::Scope::Scope()
{
    ++g_visible.nScopes;
}

OclVisibleTypes::Scope::~Scope()
{
    // An inner scope leaves the answers for the outer one: with two alive, the count drops from 2
    // to 1 and nothing is cleared.
    if (--g_visible.nScopes == 0)
        g_visible.found.clear();
}

QLMType* OclVisibleTypes::Find(QLMType* pContextClass, const CString& name)
{
    auto* cls = dynamic_cast<QLMClass*>(pContextClass);
    auto* module = cls != nullptr ? dynamic_cast<QLMBasicModule*>(cls->GetOwner()) : nullptr;
    if (module == nullptr)
    {
        QLMProject* project = OclTypes::ProjectOf(pContextClass);
        return project != nullptr ? project->FindRegisteredType(name) : nullptr;
    }
    if (g_visible.nScopes == 0)
        return Lookup(module, cls, name);
    auto key = std::make_pair(pContextClass, std::string(name.GetString()));
    auto known = g_visible.found.find(key);
    // A null answer is stored too, so an unknown name is searched for once per scope.
    if (known == g_visible.found.end())
        known = g_visible.found.emplace(std::move(key), Lookup(module, cls, name)).first;
    return known->second;
}
