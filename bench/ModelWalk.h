#pragma once
// A plain walk over a project's entities, the floor of the growth bounds of
// work over the whole model: every entity of the registry found by its
// identifier, and every module, class, attribute and method through the
// module lists.

#include "bench/ClassWalk.h"
#include "quilma/kernel/QLMBasicModule.h"
#include "quilma/kernel/QLMClass.h"
#include "quilma/kernel/QLMComposedModule.h"
#include "quilma/kernel/QLMKernelInterface.h"
#include "quilma/kernel/QLMProject.h"

#include <cstddef>
#include <vector>

namespace bench
{

inline std::size_t WalkModules(QLMModule* top)
{
    std::size_t sum = 0;
    std::vector<QLMModule*> pending{top};
    while (!pending.empty())
    {
        QLMModule* module = pending.back();
        pending.pop_back();
        sum += std::size_t(module->GetId());
        if (auto* composed = dynamic_cast<QLMComposedModule*>(module))
        {
            QLMModuleArray& subModules = composed->GetSubModules();
            for (int i = 0; i < int(subModules.GetSize()); ++i)
                pending.push_back(subModules[i]);
            continue;
        }
        auto* basic = dynamic_cast<QLMBasicModule*>(module);
        if (basic == nullptr)
            continue;
        CArray<QLMClass*, QLMClass*>& classes = basic->GetClasses();
        for (int i = 0; i < int(classes.GetSize()); ++i)
        {
            QLMClass* cls = classes[i];
            sum += std::size_t(cls->GetId());
            sum += WalkMembers(*cls);
        }
    }
    return sum;
}

inline std::size_t WalkModel(QLMKernelInterface& kernel)
{
    QLMProject* project = kernel.GetProject();
    std::size_t sum = 0;
    QLMIdArray& ids = project->GetIdList();
    for (int i = 0; i < int(ids.GetSize()); ++i)
        if (QLMProjectEntity* entity = kernel.GetEntity(ids[i]))
            sum += std::size_t(entity->GetId());
    return sum + WalkModules(project->GetRootModule());
}

} // namespace bench
