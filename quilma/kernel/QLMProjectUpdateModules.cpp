// The project's pass over its module tree after a change of the class hierarchy.

#include "quilma/kernel/QLMBasicModule.h"
#include "quilma/kernel/QLMClass.h"
#include "quilma/kernel/QLMComposedModule.h"
#include "quilma/kernel/QLMInstantiatedClass.h"
#include "quilma/kernel/QLMProject.h"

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
