/*
 * Answers by hash table which types of a basic module carry a name and which numbers its
 * default-named types use. Each question goes through Sync, which rebuilds when the index is not
 * built, is irregular, or a list's size differs from the one noted; in between, Added, Removed and
 * Refile patch the tables. The process-wide Listings map leads from a type to the indexes filing
 * it, which is how Renamed reaches them, so its entries must come and go together with m_filed.
 */
#include "quilma/kernel/ModuleTypeIndex.h"

#include "quilma/kernel/QLMBasicModule.h"
#include "quilma/kernel/QLMDummyType.h"
#include "quilma/kernel/QLMInstantiatedClass.h"
#include "quilma/kernel/QLMStandardType.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace
{

// The indexes that list each type (a type may stand in more than one
// module's lists). Never destroyed: modules may outlive static destruction.
std::unordered_map<const QLMType*, std::vector<ModuleTypeIndex*>>& Listings()
{
    static auto* listings = new std::unordered_map<const QLMType*, std::vector<ModuleTypeIndex*>>;
    return *listings;
}

const std::vector<QLMType*>& NoTypes()
{
    static const std::vector<QLMType*> none;
    return none;
}

// The name split into the text before its trailing digits and the number
// they write, when they write one as "%d" would (no leading zero, no overflow).
bool SplitNumber(const std::string& name, std::string& prefix, int& number)
{
    std::size_t start = name.size();
    while (start > 0 && name[start - 1] >= '0' && name[start - 1] <= '9')
        --start;
    // "Type12" splits into "Type" and 12; "Type07" and "Type0" are refused because their digits
    // start with 0, and "Type" because it has none.
    if (start == name.size() || name[start] == '0')
        return false;
    long long value = 0;
    for (std::size_t i = start; i < name.size(); ++i)
    {
        // Keeps value small enough for the check after the loop: with a 32-bit int, 214748364
        // still passes and can grow to 2147483649 at most, which that check refuses.
        if (value > INT_MAX / 10)
            return false;
        value = value * 10 + (name[i] - '0');
    }
    if (value > INT_MAX)
        return false;
    prefix.assign(name, 0, start);
    number = int(value);
    return true;
}

} // namespace

unsigned long long ModuleTypeIndex::s_numbersFreed = 0;

ModuleTypeIndex::~ModuleTypeIndex()
{
    // Takes the index out of Listings, so that a later Renamed does not call into a destroyed
    // object.
    Clear();
}

const std::vector<QLMType*>& ModuleTypeIndex::Find(List list, const CString& name)
{
    Sync();
    auto found = m_byName[list].find(std::string(name.GetString()));
    return found != m_byName[list].end() ? found->second : NoTypes();
}

bool ModuleTypeIndex::UsesNumber(const char* prefix, int number)
{
    Sync();
    auto found = m_numbers.find(prefix);
    // CountNumber erases a number whose count drops to zero, so being present means being in use.
    return found != m_numbers.end() && found->second.count(number) != 0;
}

int ModuleTypeIndex::LowestFreeNumber(const char* prefix)
{
    // The first question brings the index up to date; a rebuild forgets
    // what was kept. A question may rebuild again (an irregular index is
    // built afresh each time), so nothing kept is held across one.
    int lowest = 1;
    if (UsesNumber(prefix, lowest))
    {
        auto kept = m_lowestFree.find(prefix);
        if (kept != m_lowestFree.end())
            lowest = std::max(lowest, kept->second);
        // With Type1 to Type3 in use and nothing kept, this stops at 4; once Type4 is added, the
        // next question asks 1, 4 and 5 and returns 5.
        while (UsesNumber(prefix, lowest))
            ++lowest;
    }
    m_lowestFree[prefix] = lowest;
    return lowest;
}

void ModuleTypeIndex::Added(List list, QLMType* type)
{
    if (!m_built)
        return;
    ++m_sizes[list];
    if (type == nullptr)
        return;
    // m_filed has room for one entry per type, so a second appearance is left to a rebuild, which
    // marks the index irregular.
    if (m_filed.count(type) != 0)
    {
        Invalidate();
        return;
    }
    File(list, type);
}

void ModuleTypeIndex::Removed(List list, QLMType* type)
{
    if (!m_built)
        return;
    if (m_irregular)
    {
        Invalidate();
        return;
    }
    auto filed = m_filed.find(type);
    if (filed != m_filed.end() && filed->second.list == list)
    {
        // The filed name is used, not the type's present one, and Unfile comes last because it
        // ends the entry that holds that name.
        std::vector<QLMType*>& named = m_byName[list][filed->second.name];
        named.erase(std::remove(named.begin(), named.end(), type), named.end());
        if (named.empty())
            m_byName[list].erase(filed->second.name);
        Unfile(type);
    }
    // The type must have left the list before this call; were it still there, the next Sync would
    // find another size and rebuild.
    m_sizes[list] = ListSize(list);
}

void ModuleTypeIndex::Invalidate()
{
    Clear();
}

void ModuleTypeIndex::Renamed(QLMType* type)
{
    // The type must carry its new name already, as Refile reads it from the type.
    auto listed = Listings().find(type);
    if (listed == Listings().end())
        return;
    // Refiling may rebuild an index, which changes this entry.
    const std::vector<ModuleTypeIndex*> indexes = listed->second;
    for (ModuleTypeIndex* index : indexes)
        index->Refile(type);
}

void ModuleTypeIndex::Sync()
{
    // Only sizes are compared, so replacing one type by another in place goes unnoticed unless
    // Invalidate is called.
    if (m_built && !m_irregular)
    {
        bool same = true;
        for (int list = 0; list < ListCount && same; ++list)
            same = m_sizes[list] == ListSize(List(list));
        if (same)
            return;
    }
    Rebuild();
}

void ModuleTypeIndex::Rebuild()
{
    Clear();
    m_built = true;
    for (int list = 0; list < ListCount; ++list)
    {
        const std::size_t size = ListSize(List(list));
        m_sizes[list] = size;
        for (std::size_t i = 0; i < size; ++i)
        {
            QLMType* type = ListAt(List(list), i);
            if (type == nullptr)
                continue;
            if (m_filed.count(type) != 0)
            {
                // A repeat: filed again under its name, never refiled.
                m_irregular = true;
                // The type keeps its first Filed entry and its number is counted once; the list's
                // name table alone gets the repeat.
                m_byName[list][m_filed[type].name].push_back(type);
                continue;
            }
            File(List(list), type);
        }
    }
}

void ModuleTypeIndex::Clear()
{
    // Must run before m_filed is emptied, as m_filed is the index's only record of which Listings
    // entries name it.
    for (const auto& [type, filed] : m_filed)
    {
        auto listed = Listings().find(type);
        if (listed == Listings().end())
            continue;
        std::vector<ModuleTypeIndex*>& indexes = listed->second;
        indexes.erase(std::remove(indexes.begin(), indexes.end(), this), indexes.end());
        if (indexes.empty())
            Listings().erase(listed);
    }
    m_filed.clear();
    for (auto& names : m_byName)
        names.clear();
    if (!m_numbers.empty())
        ++s_numbersFreed;
    m_numbers.clear();
    m_lowestFree.clear();
    m_built = false;
    m_irregular = false;
}

std::size_t ModuleTypeIndex::ListSize(List list)
{
    switch (list)
    {
    case Standard:
        return std::size_t(m_module.GetStandardTypes().GetSize());
    case Dummy:
        return std::size_t(m_module.GetDummyTypes()->GetSize());
    default:
        return std::size_t(m_module.GetClasses().GetSize());
    }
}

QLMType* ModuleTypeIndex::ListAt(List list, std::size_t i)
{
    switch (list)
    {
    case Standard:
        return m_module.GetStandardTypes()[INT_PTR(i)];
    case Dummy:
        return (*m_module.GetDummyTypes())[INT_PTR(i)];
    default:
        return m_module.GetClasses()[INT_PTR(i)];
    }
}

void ModuleTypeIndex::File(List list, QLMType* type)
{
    // An instantiated class is named by its label, which follows other
    // types' names: such a module is indexed afresh on every question.
    if (type->IsKindOf(RUNTIME_CLASS(QLMInstantiatedClass)))
        m_irregular = true;
    std::string name(type->GetName().GetString());
    m_byName[list][name].push_back(type);
    CountNumber(name, 1);
    m_filed.emplace(type, Filed{list, std::move(name)});
    Listings()[type].push_back(this);
}

void ModuleTypeIndex::Unfile(const QLMType* type)
{
    auto filed = m_filed.find(type);
    if (filed == m_filed.end())
        return;
    CountNumber(filed->second.name, -1);
    m_filed.erase(filed);
    auto listed = Listings().find(type);
    if (listed == Listings().end())
        return;
    std::vector<ModuleTypeIndex*>& indexes = listed->second;
    indexes.erase(std::remove(indexes.begin(), indexes.end(), this), indexes.end());
    if (indexes.empty())
        Listings().erase(listed);
}

void ModuleTypeIndex::Refile(QLMType* type)
{
    auto filed = m_filed.find(type);
    if (filed == m_filed.end())
        return;
    if (m_irregular)
    {
        Invalidate();
        return;
    }
    const List list = filed->second.list;
    const std::string old = filed->second.name;
    std::string name(type->GetName().GetString());
    if (name == old)
        return;
    std::vector<QLMType*>& before = m_byName[list][old];
    before.erase(std::remove(before.begin(), before.end(), type), before.end());
    if (before.empty())
        m_byName[list].erase(old);
    CountNumber(old, -1);
    CountNumber(name, 1);
    std::vector<QLMType*>& after = m_byName[list][name];
    if (after.empty())
        after.push_back(type);
    else
    {
        // Among namesakes the type takes its place in the list's order.
        after.clear();
        // With A and C named "X" and B between them renamed to "X", appending would give A, C, B;
        // walking the list gives A, B, C, the order Find promises.
        const std::size_t size = ListSize(list);
        for (std::size_t i = 0; i < size; ++i)
        {
            QLMType* listed = ListAt(list, i);
            if (listed != nullptr && (listed == type || std::string(listed->GetName().GetString()) == name))
                after.push_back(listed);
        }
    }
    m_filed[type].name = std::move(name);
}

void ModuleTypeIndex::CountNumber(const std::string& name, int step)
{
    std::string prefix;
    int number = 0;
    if (!SplitNumber(name, prefix, number))
        return;
    std::unordered_map<int, int>& numbers = m_numbers[prefix];
    // The three lists share one count, so "Type3" as both a class and a standard type stays in use
    // until both are gone.
    if ((numbers[number] += step) <= 0)
    {
        numbers.erase(number);
        ++s_numbersFreed;
        auto lowest = m_lowestFree.find(prefix);
        // A freed number below the kept one becomes the new starting point: kept 5, freed 2, kept
        // 2. A higher one changes nothing, as numbers from the kept one up are asked again anyway.
        if (lowest != m_lowestFree.end() && number < lowest->second)
            lowest->second = number;
    }
    if (numbers.empty())
        m_numbers.erase(prefix);
}
