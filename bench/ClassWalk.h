#pragma once
// One class's part of the plain walks: the identifiers of its attributes and
// methods, each touched once through the class's own lists.

#include "quilma/kernel/QLMAttribute.h"
#include "quilma/kernel/QLMClass.h"
#include "quilma/kernel/QLMMethod.h"

#include <cstddef>

namespace bench
{

inline std::size_t WalkMembers(QLMClass& cls)
{
    std::size_t sum = 0;
    QLMAttributeArray& attributes = cls.GetAttributes();
    for (int a = 0; a < int(attributes.GetSize()); ++a)
        sum += std::size_t(attributes[a]->GetId());
    QLMMethodArray& methods = cls.GetMethods();
    for (int m = 0; m < int(methods.GetSize()); ++m)
        sum += std::size_t(methods[m]->GetId());
    return sum;
}

} // namespace bench
