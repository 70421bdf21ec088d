// Pointer -> index table of a storing archive: every class and object written
// so far with its index. Open addressing over one array (no allocation per
// entry), power-of-two capacity, at most half full. Null is never a key.
#pragma once

#include "framework/core/WinTypes.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class PointerIndexTable
{
public:
    PointerIndexTable() = default;
    // Leaves its slots for the next table (see SpareArrays).
    ~PointerIndexTable();

    // The index entered for p, or 0 when p has none (0 is never entered: it
    // is the null reference).
    DWORD Find(const void* p) const
    {
        if (m_count == 0)
            return 0;
        for (std::size_t i = Slot(p);; i = (i + 1) & m_mask) {
            const Entry& e = m_entries[i];
            if (e.key == p)
                return e.index;
            if (e.key == nullptr)
                return 0;
        }
    }
    // Enters p with index (not 0); p must not be there yet.
    void Insert(const void* p, DWORD index);
    std::size_t GetCount() const { return m_count; }

private:
    struct Entry
    {
        const void* key;
        DWORD index;
    };
    std::size_t Slot(const void* p) const
    {
        // Heap and static addresses share their low bits; a multiplication
        // spreads the rest over the top bits, which pick the slot.
        const std::uint64_t h = std::uint64_t(reinterpret_cast<std::uintptr_t>(p)) * 0x9E3779B97F4A7C15ull;
        return std::size_t(h >> m_shift);
    }
    void Grow();

    std::vector<Entry> m_entries;
    std::size_t m_mask = 0;
    unsigned m_shift = 64;
    std::size_t m_count = 0;
};
