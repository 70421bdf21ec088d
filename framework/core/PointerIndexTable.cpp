/*
 * Enters pointers by linear probing and rebuilds the table at twice the size before it gets more
 * than half full. The free slots this leaves are what ends the probing loops, here and in Find.
 */
#include "framework/core/PointerIndexTable.h"

#include "framework/core/SpareArrays.h"

void PointerIndexTable::Insert(const void* p, DWORD index)
{
    // With 64 slots the 33rd entry triggers growth, since 66 > 64.
    if (2 * (m_count + 1) > m_entries.size())
        Grow();
    std::size_t i = Slot(p);
    while (m_entries[i].key != nullptr)
        i = (i + 1) & m_mask;
    m_entries[i] = {p, index};
    ++m_count;
}

PointerIndexTable::~PointerIndexTable()
{
    SpareArrays<Entry>::GiveBack(m_entries);
}

void PointerIndexTable::Grow()
{
    const std::size_t capacity = m_entries.empty() ? 64 : 2 * m_entries.size();
    // Each store grows its table to about the size of the one before.
    std::vector<Entry> old = SpareArrays<Entry>::Take(capacity);
    // The spare array comes without elements; this marks every slot free.
    old.assign(capacity, Entry{nullptr, 0});
    old.swap(m_entries);
    m_mask = capacity - 1;
    m_shift = 64;
    // 64 slots give a shift of 58, leaving six bits: 0 to 63.
    for (std::size_t c = capacity; c > 1; c >>= 1)
        --m_shift;
    for (const Entry& e : old) {
        if (e.key == nullptr)
            continue;
        std::size_t i = Slot(e.key);
        while (m_entries[i].key != nullptr)
            i = (i + 1) & m_mask;
        m_entries[i] = e;
    }
    SpareArrays<Entry>::GiveBack(old);
}
