#pragma once
// The process-wide reclaimer: heap objects that may have to be freed later by
// someone who does not know who still holds them. Free deletes an object only
// while the reclaimer owns it, so nothing is deleted twice; FreeAll deletes
// whatever is still owned (at project close and at exit). An address the
// registry does not own needs no entry: objects registered as released make
// none, and released entries are dropped when the table needs room.

#include "framework/core/WinTypes.h"
#include "quilma/kernel/AddressTable.h"
#include "quilma/kernel/BackgroundFree.h"

#include <cstddef>
#include <unordered_map>
#include <vector>

class CObject;

class GarbageCollector
{
public:
    // Ownership kinds: 0 released (not owned), 1 deleted through CObject's
    // virtual destructor, 2 deleted through the object's own virtual
    // destructor (objects without the framework root, the undo commands).
    enum
    {
        kindReleased = 0,
        kindObject = 1,
        kindVirtual = 2
    };

    using Deleter = void (*)(void*);
    // The deleter of an object of static type T (T's destructor is virtual).
    template <class T> static void DeleteAs(void* p) { delete static_cast<T*>(p); }

    virtual ~GarbageCollector() = default;

    // The one registry, created on first use.
    static GarbageCollector* GetInstance() { return s_instance != nullptr ? s_instance : Create(); }
    // Frees what is still owned and deletes the registry; the next GetInstance
    // makes a new one. Tests use it as the reset between cases.
    static void Destroy();

    // A framework object (kinds 0 and 1). Objects embedded in others or on
    // the stack, most of those a large read builds, make no entry and need
    // no call.
    BOOL Register(CObject* object, int kind = kindObject)
    {
        if (kind == kindReleased && object != nullptr && m_oddKinds.empty())
            return TRUE;
        return RegisterObject(object, kind);
    }
    // Any object with the deleter that reaches its destructor (kind 2 objects).
    BOOL Register(void* address, int kind, Deleter deleter);
    // The registry stops owning the object; FALSE when it was never registered.
    BOOL Release(const void* address);
    // Deletes the object when it is registered and owned; answers its previous
    // kind (0 when it was not owned or not registered).
    int Free(const void* address);
    // Deletes every owned object once, then forgets every entry.
    void FreeAll();
    // Asks the processor for the entry of an object about to be freed, while
    // the one before it goes: the entries of a large model lie all over the
    // table, and freeing it object by object would wait for each.
    void PrefetchEntry(const void* address) const { m_entries.Prefetch(address); }

    // A mark of everything registered so far; FreeSince deletes what was
    // registered after it and is still owned (what a failed file read made).
    unsigned long long Mark() const { return m_sequence; }
    void FreeSince(unsigned long long mark);

    // The class-specific new and delete of registering classes use these, so
    // that a constructor can tell a heap object (ClaimTracked answers true
    // once for the block it lies in) from one on the stack or embedded in
    // another object, which the reclaimer must never delete.
    static void* AllocateTracked(std::size_t size);
    static void FreeTracked(void* block) noexcept;
    static bool ClaimTracked(const void* object)
    {
        // Objects embedded in one already built find nothing pending: no call.
        return t_trackedPending != 0 && ClaimPendingBlock(object);
    }

    // For tests and diagnostics: the kind of an entry, -1 when there is none
    // (an object never owned, or one released a while ago).
    int GetKind(const void* address) const;
    std::size_t GetCount() const;
    std::size_t GetOwnedCount() const;

private:
    // Kind, deleter and registration number in one word (a large model
    // registers an entry per object): the kind in the low 2 bits, the
    // deleter's place in m_deleters in the next 14, the number above.
    struct Entry
    {
        unsigned long long bits = 0;
        int Kind() const { return int(bits & 3u); }
        unsigned DeleterIndex() const { return unsigned(bits >> 2) & 0x3FFFu; }
        unsigned long long Sequence() const { return bits >> 16; }
        void SetKind(int kind) { bits = (bits & ~3ull) | (static_cast<unsigned long long>(kind) & 3u); }
    };
    BOOL RegisterObject(CObject* object, int kind);
    unsigned DeleterIndex(Deleter deleter);
    // The kind as registered: kinds outside the three are kept aside.
    int KindOf(const void* address, const Entry& entry) const;

    // How many blocks AllocateTracked handed out on this thread whose
    // objects have not claimed them yet.
    static inline thread_local int t_trackedPending = 0;
    static bool ClaimPendingBlock(const void* object);

    GarbageCollector() = default;
    static GarbageCollector* Create();
    inline static GarbageCollector* s_instance = nullptr;
    int FreeEntry(const void* address, Entry* entry);
    // Puts the queued registrations into the table; every use of the table
    // but a registration does this first.
    void FlushPending() const;
    Entry* FindEntry(const void* address) const;
    // Deletes every owned object registered after the mark, each once, in
    // address order (owners come before what they embed).
    void FreeOwnedSince(unsigned long long mark);

    // A registration waits in a short queue while its slot is fetched into
    // the cache: a large read registers an object every microsecond or so,
    // and a slot missed in the cache costs a tenth of that. The queue and the
    // table change together, so both change also under const queries.
    struct Pending
    {
        const void* address;
        unsigned long long bits;
    };
    static constexpr int kPendingRoom = 16;
    mutable AddressTable<Entry> m_entries;
    mutable Pending m_pending[kPendingRoom];
    mutable int m_pendingCount = 0;
    std::vector<Deleter> m_deleters{nullptr}; // the few distinct deleters; 0: none
    std::unordered_map<const void*, int> m_oddKinds; // entries of kind bits 3
    bool m_walking = false;
    unsigned long long m_sequence = 0;
};

// While one lives on a thread, the memory of the tracked objects deleted
// there goes back to the system only when it ends, on a thread of its own:
// a large project's close deletes a million objects, and giving their
// blocks back costs as much again as their destructors. The destructors
// still run where the objects are deleted. What else is handed to the
// freeing thread meanwhile waits for its end too.
class DeferredBlockFrees
{
public:
    DeferredBlockFrees();
    ~DeferredBlockFrees();
    DeferredBlockFrees(const DeferredBlockFrees&) = delete;
    DeferredBlockFrees& operator=(const DeferredBlockFrees&) = delete;

private:
    background_free::Hold m_hold;
    std::vector<void*>* m_blocks = nullptr;
};
