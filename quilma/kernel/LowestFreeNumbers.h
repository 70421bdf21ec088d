#pragma once
// The lowest free default-name number of each type index and prefix, kept
// from question to question: making Type1 to TypeN one by one asks each
// number once instead of walking up from 1 each time. Every number under a
// kept one is in use; the index reports each number it stops counting and
// forgets its entries when it is cleared.

#include <string>

class ModuleTypeIndex;

namespace LowestFreeNumbers
{
// The lowest number from 1 that no type name of the index's lists carries
// after the prefix (ModuleTypeIndex::UsesNumber answers false for it).
int Find(ModuleTypeIndex& index, const char* prefix);
// The index no longer counts the number after the prefix.
void Freed(const ModuleTypeIndex* index, const std::string& prefix, int number);
// The index was cleared or goes: its kept numbers go.
void Forget(const ModuleTypeIndex* index);
} // namespace LowestFreeNumbers
