#include "quilma/kernel/GarbageCollector.h"

#include "framework/core/Assert.h"
#include "framework/core/CObject.h"

#include <algorithm>
#include <functional>
#include <vector>

GarbageCollector* GarbageCollector::Create()
{
    s_instance = new GarbageCollector;
    return s_instance;
}

void GarbageCollector::Destroy()
{
    if (s_instance == nullptr)
        return;
    s_instance->FreeAll();
    delete s_instance;
    s_instance = nullptr;
}

BOOL GarbageCollector::RegisterObject(CObject* object, int kind)
{
    return Register(static_cast<void*>(object), kind, &DeleteAs<CObject>);
}

BOOL GarbageCollector::Register(void* address, int kind, Deleter deleter)
{
    if (address == nullptr)
        return FALSE;
    // A kind outside the three is marked 3 and kept aside; FreeEntry reports it and deletes nothing.
    const unsigned kindBits = kind >= kindReleased && kind <= kindVirtual ? unsigned(kind) : 3u;
    if (kindBits == 3u)
        m_oddKinds[address] = kind;
    else if (!m_oddKinds.empty())
        m_oddKinds.erase(address);
    // Never owned (an object embedded in another or on the stack): an entry
    // and no entry mean the same, so none is made. An entry an earlier object
    // at this address left is released already: every registering class
    // releases itself when it is destroyed.
    if (kindBits == kindReleased)
        return TRUE;
    const unsigned deleterIndex = DeleterIndex(deleter);
    const unsigned long long bits =
        (++m_sequence << 16) | (static_cast<unsigned long long>(deleterIndex) << 2) | kindBits;
    m_entries.Prefetch(address);
    m_pending[m_pendingCount++] = Pending{address, bits};
    if (m_pendingCount == kPendingRoom)
        FlushPending();
    return TRUE;
}

void GarbageCollector::FlushPending() const
{
    for (int i = 0; i < m_pendingCount; ++i)
    {
        // Released entries mean nothing but take room: they go when the table is full.
        m_entries.MakeRoom([](const Entry& entry) { return entry.Kind() != kindReleased; });
        // Known already: the memory was reused by a new object.
        bool inserted = false;
        m_entries.Insert(m_pending[i].address, inserted).bits = m_pending[i].bits;
    }
    m_pendingCount = 0;
}

GarbageCollector::Entry* GarbageCollector::FindEntry(const void* address) const
{
    FlushPending();
    return m_entries.Find(address);
}

std::size_t GarbageCollector::GetCount() const
{
    FlushPending();
    return m_entries.Size();
}

int GarbageCollector::KindOf(const void* address, const Entry& entry) const
{
    if (entry.Kind() != 3)
        return entry.Kind();
    const auto odd = m_oddKinds.find(address);
    return odd != m_oddKinds.end() ? odd->second : 3;
}

unsigned GarbageCollector::DeleterIndex(Deleter deleter)
{
    for (std::size_t i = 0; i < m_deleters.size(); ++i)
        if (m_deleters[i] == deleter)
            return unsigned(i);
    // More distinct deleters than the entry holds cannot happen (one per
    // registering class); the last place is then shared, never misused.
    ASSERT(m_deleters.size() < 0x3FFF);
    if (m_deleters.size() >= 0x3FFF)
        return 0;
    m_deleters.push_back(deleter);
    return unsigned(m_deleters.size() - 1);
}

BOOL GarbageCollector::Release(const void* address)
{
    Entry* entry = FindEntry(address);
    if (entry == nullptr)
        return FALSE;
    entry->SetKind(kindReleased);
    return TRUE;
}

int GarbageCollector::Free(const void* address)
{
    return FreeEntry(address, FindEntry(address));
}

int GarbageCollector::FreeEntry(const void* address, Entry* entry)
{
    if (entry == nullptr)
        return 0;
    const int kind = KindOf(address, *entry);
    const Deleter deleter = m_deleters[entry->DeleterIndex()];
    // Marked first: the destructor releases the entry anyway, and an object
    // that frees its owner while it goes must not be deleted a second time.
    // The destructor may register objects, so the entry is not touched after.
    entry->SetKind(kindReleased);
    switch (kind)
    {
    case kindReleased:
        break;
    case kindObject:
    case kindVirtual:
        ASSERT(deleter != nullptr);
        if (deleter != nullptr)
            deleter(const_cast<void*>(address));
        break;
    default:
        ASSERT(kind == kindReleased || kind == kindObject || kind == kindVirtual);
        break;
    }
    return kind;
}

void GarbageCollector::FreeAll()
{
    FlushPending();
    if (m_walking || m_entries.Empty())
        return;
    FreeOwnedSince(0);
    m_entries.Clear();
    m_oddKinds.clear();
}

void GarbageCollector::FreeSince(unsigned long long mark)
{
    FreeOwnedSince(mark);
}

void GarbageCollector::FreeOwnedSince(unsigned long long mark)
{
    if (m_walking)
        return;
    m_walking = true;
    // In address order, so an owner goes before what it embeds. Destructors
    // may free or release other entries (which only marks them, and the
    // walk skips them) and register new objects: walk again until nothing
    // owned is left.
    std::vector<const void*> owned;
    for (;;)
    {
        owned.clear();
        FlushPending();
        m_entries.ForEach(
            [&](const void* address, const Entry& entry)
            {
                if (entry.Kind() != kindReleased && entry.Sequence() > mark)
                    owned.push_back(address);
            });
        if (owned.empty())
            break;
        std::sort(owned.begin(), owned.end(), std::less<const void*>());
        for (const void* address : owned)
        {
            Entry* entry = FindEntry(address);
            if (entry != nullptr && entry->Kind() != kindReleased && entry->Sequence() > mark)
                FreeEntry(address, entry);
        }
    }
    m_walking = false;
}

int GarbageCollector::GetKind(const void* address) const
{
    const Entry* entry = FindEntry(address);
    return entry == nullptr ? -1 : KindOf(address, *entry);
}

std::size_t GarbageCollector::GetOwnedCount() const
{
    std::size_t owned = 0;
    FlushPending();
    m_entries.ForEach([&](const void*, const Entry& entry) { owned += entry.Kind() != kindReleased ? 1 : 0; });
    return owned;
}
