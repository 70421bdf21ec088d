#include "quilma/commands/CollectionTypeSteps.h"

namespace
{
CollectionTypeSteps::Steps& Installed()
{
    static CollectionTypeSteps::Steps steps;
    return steps;
}

bool IsCollectionOrdering(int ordering, QLMType* type)
{
    return ordering >= 1 && ordering <= 3 && type != nullptr;
}
} // namespace

namespace CollectionTypeSteps
{
void Install(Steps steps)
{
    Installed() = std::move(steps);
}

void GetOrCreate(int ordering, QLMType* type)
{
    if (IsCollectionOrdering(ordering, type) && Installed().getOrCreate)
        Installed().getOrCreate(ordering, type);
}

void DeleteIfUnused(int ordering, QLMType* type)
{
    if (IsCollectionOrdering(ordering, type) && Installed().deleteIfUnused)
        Installed().deleteIfUnused(ordering, type);
}
} // namespace CollectionTypeSteps
