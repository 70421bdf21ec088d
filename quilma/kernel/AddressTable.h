#pragma once
// A table from object addresses to values, for registries that add and look
// up an entry per object of a large model: one array, open addressing, no
// allocation per entry. Entries are never taken out one by one (their values
// mark them instead); MakeRoom drops the marked ones when the table would
// grow, and Clear empties the whole table. The null address is no key.
// Pointers to values stay valid only until the next Insert or MakeRoom.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <type_traits>

template <class V> class AddressTable
{
    static_assert(std::is_trivially_copyable_v<V> && std::is_trivially_destructible_v<V>,
                  "slots are zeroed memory: values must be plain data that zero bytes make empty");

public:
    AddressTable() = default;
    ~AddressTable() { std::free(m_slots); }
    AddressTable(const AddressTable&) = delete;
    AddressTable& operator=(const AddressTable&) = delete;

    std::size_t Size() const { return m_count; }
    bool Empty() const { return m_count == 0; }

    V* Find(const void* key)
    {
        if (key == nullptr || m_slots == nullptr)
            return nullptr;
        for (std::size_t i = Home(key);; i = (i + 1) & m_mask)
        {
            Slot& slot = m_slots[i];
            if (slot.key == key)
                return &slot.value;
            if (slot.key == nullptr)
                return nullptr;
        }
    }
    const V* Find(const void* key) const { return const_cast<AddressTable*>(this)->Find(key); }

    // Asks the processor for the memory where key's entry lies, ahead of an
    // Insert or Find that comes soon.
    void Prefetch(const void* key) const
    {
        if (m_slots != nullptr && key != nullptr)
            __builtin_prefetch(&m_slots[Home(key)]);
    }

    // The value of key, made with V() when the key is new; inserted tells which.
    V& Insert(const void* key, bool& inserted)
    {
        if ((m_count + 1) * 2 > Capacity())
            Grow();
        for (std::size_t i = Home(key);; i = (i + 1) & m_mask)
        {
            Slot& slot = m_slots[i];
            if (slot.key == key)
            {
                inserted = false;
                return slot.value;
            }
            if (slot.key == nullptr)
            {
                slot.key = key;
                slot.value = V{};
                ++m_count;
                inserted = true;
                return slot.value;
            }
        }
    }

    // Before an insert: when the table is full, the entries keep(value)
    // rejects are dropped, and the table grows only when the rest would fill
    // more than a quarter of it (so a registry whose entries die as fast as
    // new ones come stays the same size).
    template <class Keep> void MakeRoom(Keep&& keep)
    {
        if ((m_count + 1) * 2 <= Capacity())
            return;
        std::size_t kept = 0;
        ForEach([&](const void*, const V& value) { kept += keep(value) ? 1 : 0; });
        std::size_t capacity = m_slots == nullptr ? 16 : Capacity();
        while ((kept + 1) * 4 > capacity)
            capacity *= 2;
        if (capacity == Capacity())
            CompactInPlace(keep);
        else
            Rehash(capacity, keep);
    }

    // Room for count entries without growing.
    void Reserve(std::size_t count)
    {
        std::size_t capacity = 16;
        while (capacity < count * 2)
            capacity *= 2;
        if (capacity > Capacity())
            Rehash(capacity, KeepAll);
    }

    // Empties the table and keeps its room: a registry filled again to the
    // same size touches memory it already has instead of fresh pages.
    void RemoveAll()
    {
        if (m_slots != nullptr)
            std::memset(static_cast<void*>(m_slots), 0, Capacity() * sizeof(Slot));
        m_count = 0;
    }

    // Empties the table and gives its memory back.
    void Clear()
    {
        std::free(m_slots);
        m_slots = nullptr;
        m_mask = 0;
        m_shift = 64;
        m_count = 0;
    }

    // f(key, value) for every entry, in no particular order; f must not insert.
    template <class F> void ForEach(F&& f)
    {
        for (std::size_t i = 0; i < Capacity(); ++i)
            if (m_slots[i].key != nullptr)
                f(m_slots[i].key, m_slots[i].value);
    }
    template <class F> void ForEach(F&& f) const
    {
        for (std::size_t i = 0; i < Capacity(); ++i)
            if (m_slots[i].key != nullptr)
                f(m_slots[i].key, static_cast<const V&>(m_slots[i].value));
    }

private:
    struct Slot
    {
        const void* key;
        [[no_unique_address]] V value; // a set's empty values take no room
    };

    std::size_t Capacity() const { return m_slots == nullptr ? 0 : m_mask + 1; }

    static bool KeepAll(const V&) { return true; }

    std::size_t Home(const void* key) const
    {
        // Fibonacci hashing of the address without its alignment bits.
        const auto bits = std::uint64_t(reinterpret_cast<std::uintptr_t>(key)) >> 4;
        return std::size_t((bits * 0x9E3779B97F4A7C15ull) >> m_shift);
    }

    void Grow() { Rehash(m_slots == nullptr ? 16 : Capacity() * 2, KeepAll); }

    // Zeroed memory from calloc: a large table comes as fresh pages, not
    // written twice. Only the entries keep(value) accepts move over.
    template <class Keep> void Rehash(std::size_t capacity, Keep&& keep)
    {
        const std::size_t oldCapacity = Capacity();
        Slot* fresh = static_cast<Slot*>(std::calloc(capacity, sizeof(Slot)));
        if (fresh == nullptr)
            throw std::bad_alloc();
        Slot* old = m_slots;
        m_slots = fresh;
        m_mask = capacity - 1;
        m_shift = 64;
        for (std::size_t c = capacity; c > 1; c >>= 1)
            --m_shift;
        m_count = 0;
        for (std::size_t k = 0; k < oldCapacity; ++k)
        {
            if (old[k].key == nullptr || !keep(static_cast<const V&>(old[k].value)))
                continue;
            ++m_count;
            std::size_t i = Home(old[k].key);
            while (m_slots[i].key != nullptr)
                i = (i + 1) & m_mask;
            m_slots[i] = old[k];
        }
        std::free(old);
    }

    // Drops the entries keep(value) rejects without leaving the array: fresh
    // pages cost a fault each on first touch, far more than this walk. From
    // just after an empty slot, each entry in turn is taken out and put back
    // from its home: it lands at or before its old place, and every slot
    // between its home and it holds an entry already put back.
    template <class Keep> void CompactInPlace(Keep&& keep)
    {
        std::size_t start = 0;
        while (m_slots[start].key != nullptr)
            start = (start + 1) & m_mask;
        for (std::size_t k = 1; k <= m_mask + 1; ++k)
        {
            const std::size_t at = (start + k) & m_mask;
            if (m_slots[at].key == nullptr)
                continue;
            const Slot entry = m_slots[at];
            m_slots[at].key = nullptr;
            --m_count;
            if (!keep(static_cast<const V&>(entry.value)))
                continue;
            std::size_t i = Home(entry.key);
            while (m_slots[i].key != nullptr)
                i = (i + 1) & m_mask;
            m_slots[i] = entry;
            ++m_count;
        }
    }

    Slot* m_slots = nullptr;
    std::size_t m_mask = 0;
    unsigned m_shift = 64;
    std::size_t m_count = 0;
};
