#include "quilma/kernel/ProjectTypeNumbers.h"

#include "quilma/kernel/ModuleTypeIndex.h"
#include "quilma/kernel/QLMBasicModule.h"

#include <algorithm>

int ProjectTypeNumbers::LowestFree(const std::vector<QLMBasicModule*>& modules, const char* prefix)
{
    // The answer is free in every module, so at least each module's lowest
    // free number (asking brings each index up to date).
    int number = 1;
    for (QLMBasicModule* module : modules)
        number = std::max(number, module->GetTypeIndex().LowestFreeNumber(prefix));
    const unsigned long long freed = ModuleTypeIndex::NumbersFreed();
    Kept& kept = m_kept[prefix];
    // A number kept from before is still at or below the answer: since then
    // numbers were only taken.
    if (kept.valid && kept.freed == freed && kept.modules == modules)
        number = std::max(number, kept.number);
    while (std::any_of(modules.begin(), modules.end(),
                       [&](QLMBasicModule* module) { return module->GetTypeIndex().UsesNumber(prefix, number); }))
        ++number;
    // An index rebuilt while asking may have freed a number below: keep
    // nothing then.
    kept.valid = ModuleTypeIndex::NumbersFreed() == freed;
    kept.modules = modules;
    kept.freed = freed;
    kept.number = number;
    return number;
}
