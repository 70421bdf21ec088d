// The project's pass over its module tree after a change of the class hierarchy.

#include "quilma/kernel/QLMBasicModule.h"
#include "quilma/kernel/QLMClass.h"
#include "quilma/kernel/QLMComposedModule.h"
#include "quilma/kernel/QLMInstantiatedClass.h"
#include "quilma/kernel/QLMProject.h"
#include "quilma/kernel/QLMTemplateClass.h"
#include "quilma/kernel/ModuleTreeSupport.h"

#include <unordered_set>
#include <vector>

namespace
{

void UpdateModule(QLMModule* module)
{
    if (auto* composed = dynamic_cast<QLMComposedModule*>(module))
    {
        QLMModuleArray& subModules = composed->GetSubModules();
        for (int i = 0; i < int(subModules.GetSize()); ++i)
            if (subModules[i] != nullptr)
                UpdateModule(subModules[i]);
        return;
    }
    auto* basic = dynamic_cast<QLMBasicModule*>(module);
    if (basic == nullptr)
        return;
    CArray<QLMClass*, QLMClass*>& classes = basic->GetClasses();
    for (int i = 0; i < int(classes.GetSize()); ++i)
        if (classes[i] != nullptr)
            classes[i]->RebuildInheritedMembers();
    CArray<QLMInstantiatedClass*, QLMInstantiatedClass*>& instances = basic->GetInstantiatedClasses();
    for (int i = 0; i < int(instances.GetSize()); ++i)
        if (instances[i] != nullptr)
            instances[i]->RebuildInheritedMembers();
}

} // namespace

void QLMProject::UpdateModules()
{
    if (GetRootModule() != nullptr)
        UpdateModule(GetRootModule());
}

void QLMProject::UpdateModulesBelow(QLMInheritableType* type)
{
    if (type == nullptr)
        return;
    // Only what lies below the type can change: its subclasses, a template's
    // instantiations (through the modules' indexes, for those made without a
    // generic derivation), and so on down. A class's rebuild rebuilds its
    // bases first, so the order of the walk does not matter.
    std::vector<QLMBasicModule*> modules;
    std::vector<QLMInheritableType*> pending{type};
    std::unordered_set<QLMInheritableType*> reached{type};
    auto reach = [&](QLMInheritableType* below)
    {
        if (below != nullptr && reached.insert(below).second)
            pending.push_back(below);
    };
    while (!pending.empty())
    {
        QLMInheritableType* current = pending.back();
        pending.pop_back();
        current->RebuildInheritedMembers();
        for (QLMInheritableType* below : current->GetDirectDescendants())
            reach(below);
        auto* templateClass = dynamic_cast<QLMTemplateClass*>(current);
        if (templateClass == nullptr)
            continue;
        if (modules.empty())
            moduletree::CollectBasicModules(GetRootModule(), modules);
        for (QLMBasicModule* module : modules)
            if (const std::vector<QLMInstantiatedClass*>* instances = module->InstantiationsOf(templateClass))
                for (QLMInstantiatedClass* instance : *instances)
                    reach(instance);
    }
}
