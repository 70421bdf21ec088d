#pragma once
// The project registry's table from identifiers to entities: open addressing
// with linear probing over an array of identifiers (beside it the array of
// their entities), no allocation per entry. Identifiers are mostly dense
// serials, registered and looked up in nearly ascending order: a run of 16
// consecutive identifiers keeps its slots side by side, and a multiplicative
// hash spreads the runs (so strided identifiers from a file do not pile up).
// Removal shifts the following entries of the probe run back, so no slot is
// ever marked deleted. The
// identifier 0 (which a renumbered library identifier can become) is kept
// beside the slots. The order of ForEach is the slots' order, not the order
// of insertion.

#include "quilma/kernel/QLMKernelId.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class QLMProjectEntity;

class IdTable
{
public:
    IdTable() = default;
    IdTable(const IdTable&) = delete;
    IdTable& operator=(const IdTable&) = delete;
    // The slot arrays go to SpareArrays: the next project loaded (most often
    // of about the same size) fills them instead of memory fresh from the system.
    ~IdTable();
    void Swap(IdTable& other) noexcept;

    std::size_t GetCount() const { return m_count + (m_hasZero ? 1 : 0); }

    // The entity of id; null when id is not a key (or maps to null).
    QLMProjectEntity* Find(QLMKERNELID id) const
    {
        if (id == 0)
            return m_zero;
        if (m_ids.empty())
            return nullptr;
        for (std::size_t i = Home(id);; i = (i + 1) & m_mask)
        {
            if (m_ids[i] == id)
                return m_entities[i];
            if (m_ids[i] == 0)
                return nullptr;
        }
    }

    // Whether id is a key; its entity in entity when it is.
    bool Lookup(QLMKERNELID id, QLMProjectEntity*& entity) const;
    bool Contains(QLMKERNELID id) const;

    // Maps id to entity unless id is already a key; true when it was added.
    bool Add(QLMKERNELID id, QLMProjectEntity* entity);
    // Maps id to entity, replacing an entity id had.
    void SetAt(QLMKERNELID id, QLMProjectEntity* entity);
    // Takes id out; false when it was not a key.
    bool Remove(QLMKERNELID id);
    void RemoveAll();
    // Room for count entries in all, so as many additions do not regrow.
    void Reserve(std::size_t count);

    // Calls visit(id, entity) for every entry.
    template <class Visit> void ForEach(Visit visit) const
    {
        if (m_hasZero)
            visit(QLMKERNELID(0), m_zero);
        for (std::size_t i = 0; i < m_ids.size(); ++i)
        {
            if (m_ids[i] != 0)
                visit(m_ids[i], m_entities[i]);
        }
    }

private:
    std::size_t Home(QLMKERNELID id) const
    {
        // The product's high bits pick the run's place: they depend on all
        // bits of the run number.
        const std::uint64_t run = std::uint32_t((std::uint32_t(id) >> kRunBits) * 0x9E3779B1u);
        return ((std::size_t(run >> m_shift) << kRunBits) | (id & kRunMask)) & m_mask;
    }
    static constexpr unsigned kRunBits = 4;
    static constexpr std::uint32_t kRunMask = (1u << kRunBits) - 1;
    // The slot that holds id, or the empty slot where it would go.
    std::size_t Probe(QLMKERNELID id) const;
    // Rebuilds the slots with room for count entries at most half full.
    void Rehash(std::size_t count);

    std::vector<QLMKERNELID> m_ids; // 0 marks an empty slot
    std::vector<QLMProjectEntity*> m_entities;
    std::size_t m_mask = 0;
    unsigned m_shift = 32; // 32 less the bits of a run's place
    std::size_t m_count = 0; // entries in the slots (not counting id 0)
    bool m_hasZero = false;
    QLMProjectEntity* m_zero = nullptr;
};
