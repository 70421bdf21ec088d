#pragma once
// What the four relations of a use-case model share: they are owned by the
// use-case model of their source end, stand in its relation list and in the
// relation lists of both ends.

#include "quilma/kernel/QLMDiagramEntity.h"

class QLMUseCaseModule;

namespace UseCaseRelation
{
// The use-case model that owns the relation, or null.
QLMUseCaseModule* OwnerModel(QLMRelation* relation);
// Leaves the model's relation list and both ends' relation lists.
void Detach(QLMRelation* relation);
// A name change: the model's name indexes file it anew.
void NameChanged();
} // namespace UseCaseRelation
