/*
 * Maps names and generalisation sources to ordered sets of list places, and remembers for each
 * relation the keys and places it was filed under. Refile needs that memory: once a relation has
 * changed, it can no longer tell which entries it must leave.
 */
#include "quilma/kernel/RelationKeys.h"

#include "quilma/kernel/QLMDiagramEntity.h"
#include "quilma/kernel/QLMInheritance.h"

namespace
{
template <class Map, class Key> void Erase(Map& map, const Key& key, int place)
{
    auto found = map.find(key);
    if (found == map.end())
        return;
    found->second.erase(place);
    // Callers read the first place of a set they find, so an emptied set must not stay in the map.
    if (found->second.empty())
        map.erase(found);
}

template <class Map, class Key> const std::set<int>* Lookup(const Map& map, const Key& key)
{
    auto found = map.find(key);
    return found != map.end() ? &found->second : nullptr;
}
} // namespace

RelationKeys::Keys RelationKeys::KeysOf(QLMRelation* relation)
{
    Keys keys;
    keys.name = relation->GetName().str();
    keys.generalisation = relation->IsKindOf(RUNTIME_CLASS(QLMInheritance));
    // The source stays null for other relations, so a change of their ends moves nothing in
    // Refile.
    if (keys.generalisation)
        keys.source = relation->GetSource();
    return keys;
}

void RelationKeys::Add(const Keys& keys, int place)
{
    m_named[keys.name].insert(place);
    if (keys.generalisation)
        m_generalisationsFrom[keys.source].insert(place);
}

void RelationKeys::Take(const Keys& keys, int place)
{
    Erase(m_named, keys.name, place);
    if (keys.generalisation)
        Erase(m_generalisationsFrom, keys.source, place);
}

void RelationKeys::Clear()
{
    m_filed.clear();
    m_named.clear();
    m_generalisationsFrom.clear();
}

void RelationKeys::File(QLMRelation* relation, int place)
{
    if (relation == nullptr)
        return;
    auto [filed, added] = m_filed.try_emplace(relation);
    // A relation at places 3 and 7 has one entry. Its second filing reuses the first keys, so
    // Refile can move both places together.
    if (added)
        filed->second.keys = KeysOf(relation);
    filed->second.places.push_back(place);
    Add(filed->second.keys, place);
}

void RelationKeys::Refile(QLMRelation* relation)
{
    auto filed = m_filed.find(relation);
    if (filed == m_filed.end())
        return;
    Keys now = KeysOf(relation);
    Keys& was = filed->second.keys;
    if (now.name == was.name && now.source == was.source && now.generalisation == was.generalisation)
        return;
    for (int place : filed->second.places)
    {
        Take(was, place);
        Add(now, place);
    }
    // This must follow the loop, as Take reads the old keys through was.
    was = std::move(now);
}

const std::set<int>* RelationKeys::Named(const CString& name) const
{
    return Lookup(m_named, name.str());
}

const std::set<int>* RelationKeys::GeneralisationsFrom(const QLMDiagramEntity* source) const
{
    return Lookup(m_generalisationsFrom, source);
}
