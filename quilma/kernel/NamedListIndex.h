#pragma once
// The elements of one owned list by name, for the list's FindByName and
// FindAllByName without walking the list. The owner tells it of each append
// and removal; it is built afresh when first asked, when the list's size is
// not the one it knows (an edit in place) and after a name of the kinds
// listed changed. Each list keeps the order of the owned list.

#include "framework/core/Collections.h"
#include "framework/core/CString.h"

#include <algorithm>
#include <string>
#include <unordered_map>
#include <vector>

// Counts the name changes of the entities such lists hold (types and
// project libraries, set, copied or read), so an index can tell it may be
// stale.
namespace NamedListIndexNames
{
inline unsigned long long g_generation = 0;
inline void Changed()
{
    ++g_generation;
}
inline unsigned long long Generation()
{
    return g_generation;
}
} // namespace NamedListIndexNames

template <class T> class NamedListIndex
{
public:
    using List = CArray<T*, T*>;

    void Added(T* element)
    {
        if (!m_built)
            return;
        ++m_size;
        if (element != nullptr)
            File(element);
    }
    // Every occurrence of the element left the list (the element may be
    // gone already: its name is not asked).
    void Removed(const T* element)
    {
        if (!m_built)
            return;
        auto filed = m_filed.find(element);
        if (filed == m_filed.end())
        {
            m_built = false;
            return;
        }
        std::vector<T*>& named = m_byName[filed->second];
        const auto kept = std::remove(named.begin(), named.end(), element);
        m_size -= int(named.end() - kept);
        named.erase(kept, named.end());
        if (named.empty())
            m_byName.erase(filed->second);
        m_filed.erase(filed);
    }

    T* FindFirst(List& list, const CString& name)
    {
        const std::vector<T*>* named = Find(list, name);
        return named != nullptr ? named->front() : nullptr;
    }
    // A new array (the caller deletes it) of every element of that name.
    List* FindAll(List& list, const CString& name)
    {
        auto* found = new List;
        if (const std::vector<T*>* named = Find(list, name))
            for (T* element : *named)
                found->Add(element);
        return found;
    }

private:
    const std::vector<T*>* Find(List& list, const CString& name)
    {
        if (!m_built || m_size != list.GetSize() || m_generation != NamedListIndexNames::Generation())
            Rebuild(list);
        auto named = m_byName.find(std::string(name.GetString()));
        return named != m_byName.end() && !named->second.empty() ? &named->second : nullptr;
    }

    void Rebuild(List& list)
    {
        m_byName.clear();
        m_filed.clear();
        for (int i = 0; i < list.GetSize(); ++i)
            if (list[i] != nullptr)
                File(list[i]);
        m_size = list.GetSize();
        m_generation = NamedListIndexNames::Generation();
        m_built = true;
    }

    void File(T* element)
    {
        std::string name(element->GetName().GetString());
        m_byName[name].push_back(element);
        m_filed.emplace(element, std::move(name));
    }

    bool m_built = false;
    int m_size = 0;
    unsigned long long m_generation = 0;
    std::unordered_map<std::string, std::vector<T*>> m_byName;
    // The name each element is filed under.
    std::unordered_map<const T*, std::string> m_filed;
};
