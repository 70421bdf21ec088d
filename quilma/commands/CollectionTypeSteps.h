#pragma once
// The collection types ("Set[T]", "Bag[T]", "Sequence[T]") that an ordered
// association end needs: got or created for an ordering (1 set, 2 bag,
// 3 sequence) and a type, and deleted when nothing uses them any more.
// The model's collection types are installed by the OCL engine; until then
// both steps do nothing.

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
// Orderings outside 1 to 3 and a null type do nothing.
void GetOrCreate(int ordering, QLMType* type);
void DeleteIfUnused(int ordering, QLMType* type);
} // namespace CollectionTypeSteps
