#pragma once
// The import's index of model entities, ordered by entity name (the string
// class's case-sensitive comparison). The entities are not owned.

#include "framework/core/CString.h"
#include "quilma/import/AVLTree.h"

class QLMProjectEntity;

class QLMAVLTree : public CAVLTree<QLMProjectEntity*, QLMProjectEntity*>
{
public:
    QLMAVLTree();
    // The entity whose name equals the name, or null.
    QLMProjectEntity* FindByName(const CString& name) const;
};
