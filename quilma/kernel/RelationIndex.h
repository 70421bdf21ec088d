#pragma once
// The generalisations and the associations among an entity's relations, each
// in list order. Member lookups and ancestor walks need only these, and a
// template's list also holds one derivation per instantiation. A long list
// also has its relations by name and its generalisations by source (see
// RelationKeys), brought up to date by the relations changed since
// (RelationChanges): a much-used base's list is asked for a name at each
// relation added to it.
//
// The index remembers the list it was made from and is made again when the
// list no longer holds the same relations in the same order, whoever changed
// it (the entity's own calls, or a command editing the list in place). A
// relation's class never changes; its ends may, so users still test them.

#include "quilma/kernel/QLMDiagramEntity.h"
#include "quilma/kernel/RelationKeys.h"

#include <vector>

class RelationIndex
{
public:
    // Brings the index up to the list (made again only if the list differs).
    void Update(const QLMRelationArray& relations);
    // After one relation was appended to the list: indexes it alone when the
    // index stood for the list before it, else leaves the work to Update.
    void Appended(const QLMRelationArray& relations);
    // The next Update makes the index again whatever the list holds (a
    // relation freed and another made at its address).
    void Invalidate() { m_made = false; }

    // The relations that are generalisations, in list order.
    const std::vector<QLMRelation*>& Generalisations() const { return m_generalisations; }
    // The relations that are associations (of any association class), in list order.
    const std::vector<QLMRelation*>& Associations() const { return m_associations; }

    // The list's first relation of that name (exact, case-sensitive), or null.
    QLMRelation* FirstNamed(const QLMRelationArray& relations, const CString& name);
    // Appends every relation of that name to out, in list order.
    void AppendNamed(const QLMRelationArray& relations, const CString& name, QLMRelationArray& out);
    // The generalisations whose source is that entity, in list order.
    std::vector<QLMRelation*> GeneralisationsFrom(const QLMRelationArray& relations,
                                                  const QLMDiagramEntity* source);

    // Lists shorter than this are walked rather than keyed.
    static constexpr int kKeyedFrom = 32;

private:
    bool Matches(const QLMRelationArray& relations, int count) const;
    void File(QLMRelation* relation);
    // Brings the keys up to the list and its relations; false for a list
    // short enough to be walked instead.
    bool Keyed();

    bool m_made = false;
    std::vector<QLMRelation*> m_list;
    std::vector<QLMRelation*> m_generalisations;
    std::vector<QLMRelation*> m_associations;
    // Made when first asked; true to the relations as changed up to
    // m_keysSeen (a count of RelationChanges).
    bool m_keysMade = false;
    unsigned long long m_keysSeen = 0;
    RelationKeys m_keys;
};
