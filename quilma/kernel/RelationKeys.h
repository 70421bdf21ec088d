#pragma once
// The places of the relations of a list by name and, for generalisations,
// by source, each in list order. The owner files each relation at its
// places and files it again when its name or ends may have changed.

#include "framework/core/CString.h"

#include <set>
#include <string>
#include <unordered_map>
#include <vector>

class QLMDiagramEntity;
class QLMRelation;

class RelationKeys
{
public:
    void Clear();
    // The relation stands at that place of the list (an empty entry is not
    // filed). A relation filed already keeps the keys it was filed under.
    void File(QLMRelation* relation, int place);
    // Files the relation again under its name and source as they are now; a
    // relation that is not filed is not asked anything.
    void Refile(QLMRelation* relation);

    // The places of the relations of that name, ascending; null when none.
    const std::set<int>* Named(const CString& name) const;
    // The places of the generalisations from that source, ascending; null
    // when none.
    const std::set<int>* GeneralisationsFrom(const QLMDiagramEntity* source) const;

private:
    struct Keys
    {
        std::string name;
        const QLMDiagramEntity* source = nullptr;
        bool generalisation = false;
    };
    struct Filed
    {
        Keys keys;
        std::vector<int> places;
    };
    static Keys KeysOf(QLMRelation* relation);
    void Add(const Keys& keys, int place);
    void Take(const Keys& keys, int place);

    std::unordered_map<const QLMRelation*, Filed> m_filed;
    std::unordered_map<std::string, std::set<int>> m_named;
    std::unordered_map<const QLMDiagramEntity*, std::set<int>> m_generalisationsFrom;
};
