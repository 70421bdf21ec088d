/*
 * Gives the tree its two comparisons, entity with entity and name with entity. Both must order
 * names alike, or FindByName would miss entities that were inserted.
 */
#include "quilma/import/QLMAVLTree.h"

#include "quilma/kernel/QLMProjectEntity.h"

namespace
{
int CompareEntities(QLMProjectEntity* a, QLMProjectEntity* b)
{
    return a->GetName().Compare(b->GetName());
}

int CompareNameWithEntity(const CString& name, QLMProjectEntity* entity)
{
    return name.Compare(entity->GetName());
}
} // namespace

QLMAVLTree::QLMAVLTree() : CAVLTree(&CompareEntities) {}

QLMProjectEntity* QLMAVLTree::FindByName(const CString& name) const
{
    CAVLNode* node = FindNode(name, &CompareNameWithEntity);
    return node == nullptr ? nullptr : node->element;
}
