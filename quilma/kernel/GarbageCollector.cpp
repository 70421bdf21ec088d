#include "quilma/kernel/GarbageCollector.h"

#include "framework/core/Assert.h"
#include "framework/core/CObject.h"

namespace
{
GarbageCollector* g_instance = nullptr;
}

GarbageCollector* GarbageCollector::GetInstance()
{
    if (g_instance == nullptr)
        g_instance = new GarbageCollector;
    return g_instance;
}

void GarbageCollector::Destroy()
{
    if (g_instance == nullptr)
        return;
    g_instance->FreeAll();
    delete g_instance;
    g_instance = nullptr;
}

BOOL GarbageCollector::Register(CObject* object, int kind)
{
    return Register(static_cast<void*>(object), kind, &DeleteAs<CObject>);
}

BOOL GarbageCollector::Register(void* address, int kind, Deleter deleter)
{
    if (address == nullptr)
        return FALSE;
    auto it = m_entries.find(address);
    if (it != m_entries.end())
    {
        // The memory was reused by a new object.
        it->second.kind = kind;
        it->second.deleter = deleter;
        it->second.sequence = ++m_sequence;
        return TRUE;
    }
    return m_entries.emplace(address, Entry{kind, deleter, ++m_sequence}).second ? TRUE : FALSE;
}

BOOL GarbageCollector::Release(const void* address)
{
    auto it = m_entries.find(address);
    if (it == m_entries.end())
        return FALSE;
    it->second.kind = kindReleased;
    return TRUE;
}

int GarbageCollector::Free(const void* address)
{
    auto it = m_entries.find(address);
    if (it == m_entries.end())
        return 0;
    return FreeEntry(it);
}

int GarbageCollector::FreeEntry(Map::iterator position)
{
    if (position == m_entries.end())
        return 0;
    const int kind = position->second.kind;
    const Deleter deleter = position->second.deleter;
    void* address = const_cast<void*>(position->first);
    // Marked first: the destructor releases the entry anyway, and an object
    // that frees its owner while it goes must not be deleted a second time.
    position->second.kind = kindReleased;
    switch (kind)
    {
    case kindReleased:
        break;
    case kindObject:
    case kindVirtual:
        ASSERT(deleter != nullptr);
        if (deleter != nullptr)
            deleter(address);
        break;
    default:
        ASSERT(kind == kindReleased || kind == kindObject || kind == kindVirtual);
        break;
    }
    return kind;
}

void GarbageCollector::FreeAll()
{
    if (m_walking || m_entries.empty())
        return;
    FreeOwnedSince(0);
    m_entries.clear();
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
    // may free or release other entries (which only marks them) and register
    // new objects (which only adds entries, perhaps before the walk's
    // position): walk again until nothing owned is left.
    bool freedSome = true;
    while (freedSome)
    {
        freedSome = false;
        for (auto it = m_entries.begin(); it != m_entries.end(); ++it)
        {
            if (it->second.kind != kindReleased && it->second.sequence > mark)
            {
                FreeEntry(it);
                freedSome = true;
            }
        }
    }
    m_walking = false;
}

int GarbageCollector::GetKind(const void* address) const
{
    auto it = m_entries.find(address);
    return it == m_entries.end() ? -1 : it->second.kind;
}

std::size_t GarbageCollector::GetOwnedCount() const
{
    std::size_t owned = 0;
    for (const auto& [address, entry] : m_entries)
        owned += entry.kind != kindReleased ? 1 : 0;
    return owned;
}
