#include "quilma/kernel/RelationIndex.h"

#include "quilma/kernel/QLMAssociation.h"
#include "quilma/kernel/QLMInheritance.h"

#include <algorithm>

// Whether the list's first count relations are those indexed, and the index
// holds no more.
bool RelationIndex::Matches(const QLMRelationArray& relations, int count) const
{
    if (!m_made || count != int(m_list.size()) || count > int(relations.GetSize()))
        return false;
    return count == 0 || std::equal(m_list.begin(), m_list.end(), relations.GetData());
}

void RelationIndex::File(QLMRelation* relation)
{
    if (relation == nullptr)
        return;
    if (relation->IsKindOf(RUNTIME_CLASS(QLMInheritance)))
        m_generalisations.push_back(relation);
    else if (relation->IsKindOf(RUNTIME_CLASS(QLMAssociation)))
        m_associations.push_back(relation);
}

void RelationIndex::Appended(const QLMRelationArray& relations)
{
    const int size = int(relations.GetSize());
    if (size == 0 || !Matches(relations, size - 1))
    {
        m_made = false;
        return;
    }
    m_list.push_back(relations[size - 1]);
    File(relations[size - 1]);
}

void RelationIndex::Update(const QLMRelationArray& relations)
{
    if (Matches(relations, int(relations.GetSize())))
        return;
    const int size = int(relations.GetSize());
    m_list.assign(relations.GetData(), relations.GetData() + size);
    m_generalisations.clear();
    m_associations.clear();
    for (QLMRelation* relation : m_list)
        File(relation);
    m_made = true;
}
