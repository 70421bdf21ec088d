/*
 * Answers lookups by name, class and source from a private copy of the caller's list, which is
 * compared with that list at each lookup. Update remakes the copy and the lists by class when they
 * differ, and Keyed then makes or refreshes the keys of a long list. Keyed looks at the copy
 * alone, so the lookups call Update before it.
 */
#include "quilma/kernel/RelationIndex.h"

#include "quilma/kernel/QLMAssociation.h"
#include "quilma/kernel/QLMInheritance.h"
#include "quilma/kernel/RelationChanges.h"

#include <algorithm>

// Whether the list's first count relations are those indexed, and the index
// holds no more.
bool RelationIndex::Matches(const QLMRelationArray& relations, int count) const
{
    // The size tests come first so that the comparison below cannot read past the end of the
    // caller's list.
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
    // The list already includes the new relation: with 5 entries, the first 4 must be those
    // indexed.
    if (size == 0 || !Matches(relations, size - 1))
    {
        m_made = false;
        return;
    }
    // A null entry is copied too, though File passes over it, so that places in m_list stay equal
    // to places in the caller's list.
    m_list.push_back(relations[size - 1]);
    File(relations[size - 1]);
    if (m_keysMade)
        m_keys.File(relations[size - 1], size - 1);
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
    // The keys hold places in the former copy, so they cannot outlive it.
    m_keysMade = false;
}

bool RelationIndex::Keyed()
{
    if (int(m_list.size()) < kKeyedFrom)
        return false;
    const unsigned long long latest = RelationChanges::Latest();
    // Only the changes since m_keysSeen are replayed, and Refile ignores relations of other lists.
    // When the changes are no longer all kept, the keys are made from scratch below.
    if (m_keysMade && m_keysSeen != latest &&
        !RelationChanges::Since(m_keysSeen, [this](QLMRelation* relation) { m_keys.Refile(relation); }))
        m_keysMade = false;
    if (!m_keysMade)
    {
        m_keys.Clear();
        for (int i = 0; i < int(m_list.size()); ++i)
            m_keys.File(m_list[i], i);
        m_keysMade = true;
    }
    m_keysSeen = latest;
    return true;
}

QLMRelation* RelationIndex::FirstNamed(const QLMRelationArray& relations, const CString& name)
{
    Update(relations);
    if (!Keyed())
    {
        for (QLMRelation* relation : m_list)
            if (relation != nullptr && relation->GetName() == name)
                return relation;
        return nullptr;
    }
    const std::set<int>* places = m_keys.Named(name);
    // A set that is found holds at least one place, so begin() can be read, and the lowest place
    // is the first in the list.
    return places != nullptr ? m_list[*places->begin()] : nullptr;
}

void RelationIndex::AppendNamed(const QLMRelationArray& relations, const CString& name, QLMRelationArray& out)
{
    Update(relations);
    if (!Keyed())
    {
        for (QLMRelation* relation : m_list)
            if (relation != nullptr && relation->GetName() == name)
                out.Add(relation);
        return;
    }
    if (const std::set<int>* places = m_keys.Named(name))
        for (int place : *places)
            out.Add(m_list[place]);
}

std::vector<QLMRelation*> RelationIndex::GeneralisationsFrom(const QLMRelationArray& relations,
                                                             const QLMDiagramEntity* source)
{
    Update(relations);
    std::vector<QLMRelation*> from;
    if (!Keyed())
    {
        // Each relation's kind asked now, as the keys do after a relation
        // was made at a freed one's address.
        for (QLMRelation* relation : m_list)
            if (relation != nullptr && relation->IsKindOf(RUNTIME_CLASS(QLMInheritance)) &&
                relation->GetSource() == source)
                from.push_back(relation);
        return from;
    }
    if (const std::set<int>* places = m_keys.GeneralisationsFrom(source))
        for (int place : *places)
            from.push_back(m_list[place]);
    return from;
}
