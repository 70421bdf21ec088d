#pragma once
// The collection types ("Set[T]", "Bag[T]", "Sequence[T]") that an ordered
// association end needs: got or created for an ordering (1 set, 2 bag,
// 3 sequence) and a type, and deleted when nothing uses them any more.
// By default the project's collection types in its garbage module
// (`GetSetOf`/`GetBagOf`/`GetSequenceOf`, deleted through their Release
// calls when they have no clients); a project without a garbage module (the
// predefined types not loaded) has none, and both steps do nothing. A test
// may install its own steps.

#include <functional>

class QLMType;

namespace CollectionTypeSteps
{
struct Steps
{
    std::function<void(int ordering, QLMType* type)> getOrCreate;
    std::function<void(int ordering, QLMType* type)> deleteIfUnused;
};
void Install(Steps steps);
// Orderings outside 1 to 3 and a null type do nothing. An empty step
// restores the default.
void GetOrCreate(int ordering, QLMType* type);
void DeleteIfUnused(int ordering, QLMType* type);
} // namespace CollectionTypeSteps
