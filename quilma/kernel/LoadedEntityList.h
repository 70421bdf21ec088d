#pragma once
// The entities one load pass has read, in the order read (not owned). A load
// lists an entity or two per object of the file; emptied, the list keeps its
// room for the next load.

#include <algorithm>
#include <cstddef>
#include <unordered_set>
#include <vector>

class QLMProjectEntity;

class LoadedEntityList
{
public:
    void Add(QLMProjectEntity* entity) { m_entities.push_back(entity); }
    void RemoveAll() { m_entities.clear(); }
    // Takes every entity of the set off the list (one pass).
    void RemoveEvery(const std::unordered_set<QLMProjectEntity*>& entities)
    {
        m_entities.erase(std::remove_if(m_entities.begin(), m_entities.end(),
                                        [&entities](QLMProjectEntity* entity) { return entities.count(entity) != 0; }),
                         m_entities.end());
    }
    int GetCount() const { return int(m_entities.size()); }
    bool IsEmpty() const { return m_entities.empty(); }
    QLMProjectEntity* GetAt(int index) const { return m_entities[std::size_t(index)]; }

    std::vector<QLMProjectEntity*>::const_iterator begin() const { return m_entities.begin(); }
    std::vector<QLMProjectEntity*>::const_iterator end() const { return m_entities.end(); }

private:
    std::vector<QLMProjectEntity*> m_entities;
};
