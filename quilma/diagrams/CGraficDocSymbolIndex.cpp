// The document's index of its objects by entity: finding the symbol of an
// entity looks at the few objects that may show it instead of every object.

#include "quilma/diagrams/CGraficDoc.h"

#include "quilma/graphics/CObiectGrafic.h"
#include "quilma/kernel/QLMDiagramEntity.h"
#include "quilma/kernel/QLMKernelInterface.h"
#include "quilma/kernel/QLMMember.h"

#include <algorithm>

// Rebuilds only while m_symbolIndexValid is false. Each entry pairs an object's position in
// m_objects with its pointer, so any change to that list puts the index out of date, even a mere
// reordering.
void CGraficDoc::EnsureSymbolIndex()
{
    if (m_symbolIndexValid)
        return;
    m_symbolIndex.clear();
    for (int i = 0; i < int(m_objects.size()); ++i)
        m_symbolIndex[m_objects[std::size_t(i)]->GetEntityId()].emplace_back(i, m_objects[std::size_t(i)]);
    m_symbolIndexValid = true;
}

std::vector<CObiectGrafic*> CGraficDoc::SymbolsOfEntity(QLMKERNELID id)
{
    EnsureSymbolIndex();
    std::vector<CObiectGrafic*> objects;
    auto it = m_symbolIndex.find(id);
    if (it == m_symbolIndex.end())
        return objects;
    objects.reserve(it->second.size());
    // Positions were filed in rising order, so the symbols come back in drawing order.
    for (const auto& [place, object] : it->second)
        objects.push_back(object);
    return objects;
}

// Gathers the objects filed under the id or under an entity that may draw it: member 12 of class 5
// searches 12 and 5, and relation 20 from 5 to 8 searches 20, 5 and 8. These are only candidates,
// so callers still test each with Shows.
std::vector<CObiectGrafic*> CGraficDoc::SymbolCandidates(QLMKERNELID id)
{
    EnsureSymbolIndex();
    // A class box shows its members; an instantiated class box its derivations.
    std::vector<QLMKERNELID> ids{id};
    QLMKernelInterface* kernel = GetKernelInterface();
    QLMProjectEntity* entity =
        id != 0 && kernel != nullptr && kernel->GetProject() != nullptr ? kernel->GetEntity(id) : nullptr;
    if (entity != nullptr && entity->IsKindOf(RUNTIME_CLASS(QLMMember)) && entity->GetOwner() != nullptr)
        ids.push_back(entity->GetOwner()->GetId());
    if (entity != nullptr && entity->IsKindOf(RUNTIME_CLASS(QLMRelation)))
    {
        auto* relation = static_cast<QLMRelation*>(entity);
        for (QLMDiagramEntity* end : {relation->GetSource(), relation->GetTarget()})
            if (end != nullptr)
                ids.push_back(end->GetId());
    }
    std::vector<std::pair<int, CObiectGrafic*>> found;
    for (QLMKERNELID candidate : ids)
    {
        auto it = m_symbolIndex.find(candidate);
        if (it != m_symbolIndex.end())
            found.insert(found.end(), it->second.begin(), it->second.end());
    }
    // A relation from an entity to itself puts the same id in twice, so its symbols are found
    // twice. Sorting by position brings the equal pairs together, which std::unique needs, and
    // restores drawing order across the ids.
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    found.erase(std::unique(found.begin(), found.end()), found.end());
    std::vector<CObiectGrafic*> objects;
    objects.reserve(found.size());
    for (const auto& [place, object] : found)
        objects.push_back(object);
    return objects;
}
