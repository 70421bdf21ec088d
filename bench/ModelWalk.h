#pragma once
// A plain walk over a project's entities, the floor of the growth bounds of
// work over the whole model: every entity of the registry found by its
// identifier, and every module, class, attribute and method through the
// module lists. ListModelClasses is the walk that also lists every class it
// meets, the floor of work whose result is such a list.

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

// Calls visit with every class met.
template <class Visit> std::size_t WalkModules(QLMModule* top, Visit&& visit)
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
            visit(*cls);
        }
    }
    return sum;
}

inline std::size_t WalkModules(QLMModule* top)
{
    return WalkModules(top, [](QLMClass&) {});
}

template <class Visit> std::size_t WalkModel(QLMKernelInterface& kernel, Visit&& visit)
{
    QLMProject* project = kernel.GetProject();
    std::size_t sum = 0;
    QLMIdArray& ids = project->GetIdList();
    for (int i = 0; i < int(ids.GetSize()); ++i)
        if (QLMProjectEntity* entity = kernel.GetEntity(ids[i]))
            sum += std::size_t(entity->GetId());
    return sum + WalkModules(project->GetRootModule(), visit);
}

inline std::size_t WalkModel(QLMKernelInterface& kernel)
{
    return WalkModel(kernel, [](QLMClass&) {});
}

// The walk with a list of the classes it meets, grown one at a time from
// empty as the work's lists are and freed at the end, as the work frees its
// result: the floor then pays for a result of the work's size (its
// allocations, and the page faults of a block the allocator maps afresh for
// each call, as glibc does for large blocks when told to give memory back).
inline std::size_t ListModelClasses(QLMKernelInterface& kernel)
{
    std::vector<QLMClass*> listed;
    const std::size_t sum = WalkModel(kernel, [&](QLMClass& cls) { listed.push_back(&cls); });
    return sum + listed.size();
}

} // namespace bench
