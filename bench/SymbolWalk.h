#pragma once
// A plain walk over a diagram's symbols, the floor of the growth bounds of
// work over a diagram: every symbol once, with its entity found in the
// registry and, for a class, its attributes and methods.

#include "bench/ClassWalk.h"
#include "quilma/graphics/CObiectGrafic.h"
#include "quilma/kernel/QLMClass.h"
#include "quilma/kernel/QLMKernelInterface.h"

#include <cstddef>

namespace bench
{

template <class Symbols> std::size_t WalkSymbols(QLMKernelInterface& kernel, const Symbols& symbols)
{
    std::size_t sum = 0;
    for (CObiectGrafic* symbol : symbols)
    {
        QLMProjectEntity* entity = kernel.GetEntity(symbol->GetEntityId());
        if (entity == nullptr)
            continue;
        sum += std::size_t(entity->GetId());
        auto* cls = dynamic_cast<QLMClass*>(entity);
        if (cls == nullptr)
            continue;
        sum += WalkMembers(*cls);
    }
    return sum;
}

} // namespace bench
