#pragma once
// The relations whose name, ends or object changed lately, in the order of
// the changes, so that an index of relations by name or by end can bring
// itself up to date by those alone. Only the latest changes are kept: an
// index further behind is made again.

#include <cstddef>
#include <functional>

class QLMRelation;

namespace RelationChanges
{
// The relation's name or an end was set, or a relation was made at that
// address.
void Noted(QLMRelation* relation);
// The count of changes noted so far.
unsigned long long Latest();
// Calls visit with each relation changed since Latest() answered since, in
// order; false (and no call) when those changes are no longer all kept.
bool Since(unsigned long long since, const std::function<void(QLMRelation*)>& visit);
// How many of the latest changes are kept.
constexpr std::size_t kKept = 4096;
} // namespace RelationChanges
