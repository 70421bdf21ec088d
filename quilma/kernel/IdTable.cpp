/*
 * Keeps identifiers and entities in two parallel arrays, where an identifier's slot number is also
 * its entity's. Lookups and changes go through Probe, which ends only at the identifier or at an
 * empty slot. Additions therefore grow the arrays before they probe, keeping them at most half
 * full, and removal closes the gap it makes. Identifier 0 marks an empty slot, so each operation
 * handles it apart.
 */
#include "quilma/kernel/IdTable.h"

#include "framework/core/SpareArrays.h"

#include <utility>

namespace
{
constexpr std::size_t kMinCapacity = 16;
}

IdTable::~IdTable()
{
    SpareArrays<QLMKERNELID>::GiveBack(m_ids);
    SpareArrays<QLMProjectEntity*>::GiveBack(m_entities);
}

void IdTable::Swap(IdTable& other) noexcept
{
    m_ids.swap(other.m_ids);
    m_entities.swap(other.m_entities);
    std::swap(m_mask, other.m_mask);
    std::swap(m_shift, other.m_shift);
    std::swap(m_count, other.m_count);
    std::swap(m_hasZero, other.m_hasZero);
    std::swap(m_zero, other.m_zero);
}

// Leaves entity untouched when id is not a key. A key mapped to null still answers true, which
// Find cannot tell from a missing one.
bool IdTable::Lookup(QLMKERNELID id, QLMProjectEntity*& entity) const
{
    if (id == 0)
    {
        if (m_hasZero)
            entity = m_zero;
        return m_hasZero;
    }
    if (m_ids.empty())
        return false;
    const std::size_t i = Probe(id);
    if (m_ids[i] == 0)
        return false;
    entity = m_entities[i];
    return true;
}

bool IdTable::Contains(QLMKERNELID id) const
{
    QLMProjectEntity* entity = nullptr;
    return Lookup(id, entity);
}

// The arrays must not be empty, and one slot must be free, or the loop would not end for an
// unknown id.
std::size_t IdTable::Probe(QLMKERNELID id) const
{
    std::size_t i = Home(id);
    while (m_ids[i] != id && m_ids[i] != 0)
        i = (i + 1) & m_mask;
    return i;
}

bool IdTable::Add(QLMKERNELID id, QLMProjectEntity* entity)
{
    if (id == 0)
    {
        if (m_hasZero)
            return false;
        m_hasZero = true;
        m_zero = entity;
        return true;
    }
    // With 16 slots and 8 entries, 9 * 2 exceeds 16, so the ninth addition first doubles the slots
    // to 32. This comes before the probe because Rehash moves every slot.
    if ((m_count + 1) * 2 > m_ids.size())
        Rehash(m_count + 1);
    const std::size_t i = Probe(id);
    if (m_ids[i] != 0)
        return false;
    m_ids[i] = id;
    m_entities[i] = entity;
    ++m_count;
    return true;
}

void IdTable::SetAt(QLMKERNELID id, QLMProjectEntity* entity)
{
    if (id == 0)
    {
        m_hasZero = true;
        m_zero = entity;
        return;
    }
    if ((m_count + 1) * 2 > m_ids.size())
        Rehash(m_count + 1);
    const std::size_t i = Probe(id);
    if (m_ids[i] == 0)
        ++m_count;
    m_ids[i] = id;
    m_entities[i] = entity;
}

bool IdTable::Remove(QLMKERNELID id)
{
    if (id == 0)
    {
        const bool had = m_hasZero;
        m_hasZero = false;
        // Find returns m_zero without asking m_hasZero, so it must go back to null.
        m_zero = nullptr;
        return had;
    }
    if (m_ids.empty())
        return false;
    std::size_t hole = Probe(id);
    if (m_ids[hole] == 0)
        return false;
    // Later entries of the run whose home lies at or before the hole (going
    // round the end) move into it, so every entry stays reachable from its home.
    for (std::size_t i = (hole + 1) & m_mask; m_ids[i] != 0; i = (i + 1) & m_mask)
    {
        const std::size_t home = Home(m_ids[i]);
        const std::size_t fromHome = (i - home) & m_mask;
        const std::size_t fromHole = (i - hole) & m_mask;
        // With the hole at slot 4, an entry at 5 whose home is 3 has distances 2 and 1 and moves;
        // one whose home is 5 has 0 and 1 and stays.
        if (fromHome >= fromHole)
        {
            m_ids[hole] = m_ids[i];
            m_entities[hole] = m_entities[i];
            hole = i;
        }
    }
    m_ids[hole] = 0;
    m_entities[hole] = nullptr;
    --m_count;
    return true;
}

void IdTable::RemoveAll()
{
    SpareArrays<QLMKERNELID>::GiveBack(m_ids);
    SpareArrays<QLMProjectEntity*>::GiveBack(m_entities);
    m_mask = 0;
    m_shift = 32;
    m_count = 0;
    m_hasZero = false;
    m_zero = nullptr;
}

void IdTable::Reserve(std::size_t count)
{
    if (count * 2 > m_ids.size())
        Rehash(count);
}

void IdTable::Rehash(std::size_t count)
{
    std::size_t capacity = kMinCapacity;
    unsigned bits = 4;
    while (capacity < count * 2)
    {
        capacity *= 2;
        ++bits;
    }
    std::vector<QLMKERNELID> oldIds = SpareArrays<QLMKERNELID>::Take(capacity);
    std::vector<QLMProjectEntity*> oldEntities = SpareArrays<QLMProjectEntity*>::Take(capacity);
    // The spare arrays may hold earlier contents, so every slot is cleared. Despite their names,
    // these are the new arrays until the swaps below.
    oldIds.assign(capacity, 0);
    oldEntities.assign(capacity, nullptr);
    oldIds.swap(m_ids);
    oldEntities.swap(m_entities);
    // Home and Probe use the mask and shift, so both must fit the new capacity before entries are
    // put back. For 32 slots, bits is 5 and the shift 31, which leaves one bit to choose between
    // two runs of 16.
    m_mask = capacity - 1;
    m_shift = 32 - (bits - kRunBits);
    for (std::size_t k = 0; k < oldIds.size(); ++k)
    {
        if (oldIds[k] == 0)
            continue;
        const std::size_t i = Probe(oldIds[k]);
        m_ids[i] = oldIds[k];
        m_entities[i] = oldEntities[k];
    }
    SpareArrays<QLMKERNELID>::GiveBack(oldIds);
    SpareArrays<QLMProjectEntity*>::GiveBack(oldEntities);
}
