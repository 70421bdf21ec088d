/*
 * Stores key and value pairs in heap nodes that belong to two structures at once: a hash index
 * that finds a node by key, and a doubly linked list that fixes the order of iteration and
 * storing. Searches go through Find, additions through operator[] and Insert, and both structures
 * must change together. The named maps bind the template to concrete types, and CTypedPtrMap lays
 * casts over one of them so that callers work with their own pointer types.
 */
#pragma once
// Maps: CMap<KEY, ARG_KEY, VALUE, ARG_VALUE> and the platform's named maps.
// Every map iterates in insertion order (a key set again keeps its place;
// removing a key keeps the order of the rest), so files written from a map
// do not depend on hashing or addresses.

#include "framework/core/CollectionsBase.h"

#include <unordered_map>

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE> class CMap : public CObject
{
protected:
    struct CAssoc
    {
        CAssoc* pNext;
        CAssoc* pPrev;
        KEY key;
        VALUE value;
    };
    struct Hash
    {
        // Equal keys must hash alike: HashKey has to agree with CompareElements for the key type,
        // or Find misses entries that are present.
        std::size_t operator()(const KEY& k) const { return HashKey<const KEY&>(k); }
    };
    struct Equal
    {
        bool operator()(const KEY& a, const KEY& b) const { return CompareElements(&a, &b) != FALSE; }
    };

public:
    explicit CMap(int blockSize = 10) { (void)blockSize; }
    ~CMap() override { RemoveAll(); }

    int GetCount() const { return int(m_index.size()); }
    int GetSize() const { return GetCount(); }
    BOOL IsEmpty() const { return m_index.empty(); }

    BOOL Lookup(ARG_KEY key, VALUE& value) const
    {
        const CAssoc* a = Find(key);
        // On a miss, value keeps whatever the caller had in it.
        if (a == nullptr)
            return FALSE;
        value = a->value;
        return TRUE;
    }
    // Adds the key (with a value-initialised value) when it is new.
    VALUE& operator[](ARG_KEY key)
    {
        if (CAssoc* a = Find(key))
            return a->value;
        return Insert(KEY(key))->value;
    }
    void SetAt(ARG_KEY key, ARG_VALUE newValue) { (*this)[key] = newValue; }
    BOOL RemoveKey(ARG_KEY key)
    {
        const auto it = m_index.find(KEY(key));
        if (it == m_index.end())
            return FALSE;
        CAssoc* a = it->second;
        // The neighbours, or the list ends, are joined around the node. With A, B, C, removing B
        // sets A's pNext to C and C's pPrev to A; removing A, which has no pPrev, moves m_head to
        // B instead. The node is deleted last because both steps read it.
        m_index.erase(it);
        (a->pPrev ? a->pPrev->pNext : m_head) = a->pNext;
        (a->pNext ? a->pNext->pPrev : m_tail) = a->pPrev;
        delete a;
        return TRUE;
    }
    void RemoveAll()
    {
        // Emptied first, so the index holds no pointers to freed nodes while the list is walked.
        m_index.clear();
        CAssoc* a = m_head;
        while (a != nullptr)
        {
            // Read before the delete, as the link lives in the node being freed.
            CAssoc* next = a->pNext;
            delete a;
            a = next;
        }
        m_head = m_tail = nullptr;
    }

    // Iteration in insertion order: the entry just answered may be removed
    // before the next call.
    POSITION GetStartPosition() const { return reinterpret_cast<POSITION>(m_head); }
    void GetNextAssoc(POSITION& nextPosition, KEY& key, VALUE& value) const
    {
        // A finished walk and an empty map both give a null position, so callers test it before
        // each call. On this path key and value are left unchanged.
        if (nextPosition == nullptr || nextPosition == BEFORE_START_POSITION)
        {
            AfxAssertFailedLine(__FILE__, __LINE__, "valid position");
            nextPosition = nullptr;
            return;
        }
        const CAssoc* a = reinterpret_cast<const CAssoc*>(nextPosition);
        key = a->key;
        value = a->value;
        // The position is the address of the following node, so removing that entry, or calling
        // RemoveAll, between two calls leaves it dangling.
        nextPosition = reinterpret_cast<POSITION>(a->pNext);
    }

    // The hash table's size is the container's own business.
    void InitHashTable(UINT hashSize, BOOL allocNow = TRUE)
    {
        (void)allocNow;
        // The argument counts entries, not buckets, and is capped at 65536: a request for 100000
        // makes room for 65536, and the map can still grow past that.
        m_index.reserve(std::min<UINT>(hashSize, 1u << 16));
    }
    UINT GetHashTableSize() const { return UINT(m_index.bucket_count()); }

    void Serialize(CArchive& ar) override
    {
        if (AfxCollectionIsStoring(ar))
        {
            // The stored form is the count, then key and value in turn in list order; the loading
            // branch must read in the same sequence.
            AfxCollectionWriteCount(ar, DWORD_PTR(m_index.size()));
            for (CAssoc* a = m_head; a != nullptr; a = a->pNext)
            {
                SerializeElements<KEY>(ar, &a->key, 1);
                SerializeElements<VALUE>(ar, &a->value, 1);
            }
            return;
        }
        DWORD_PTR count = AfxCollectionReadCount(ar);
        AfxCollectionLoad(
            [&]
            {
                // Loaded pairs are added to what the map already holds. A key that is already
                // present keeps its place and takes the value just read.
                while (count-- > 0)
                {
                    KEY key{};
                    VALUE value{};
                    SerializeElements<KEY>(ar, &key, 1);
                    SerializeElements<VALUE>(ar, &value, 1);
                    (*this)[key] = value;
                }
            });
    }

protected:
    CAssoc* Find(ARG_KEY key) const
    {
        const auto it = m_index.find(KEY(key));
        return it == m_index.end() ? nullptr : it->second;
    }
    // Indexed before it is linked: when indexing throws, the map is as it was.
    CAssoc* Insert(KEY key)
    {
        // The new node already points back at the old tail, but no list pointer leads to it yet,
        // so it can simply be deleted if indexing fails.
        CAssoc* a = new CAssoc{nullptr, m_tail, key, VALUE()};
        try
        {
            m_index.emplace(std::move(key), a);
        }
        catch (...)
        {
            delete a;
            throw;
        }
        (m_tail ? m_tail->pNext : m_head) = a;
        m_tail = a;
        return a;
    }

    // Points at the nodes without owning them; between calls it has one entry for each node in the
    // list.
    std::unordered_map<KEY, CAssoc*, Hash, Equal> m_index;
    // Both ends are null when the map is empty, which is how Insert recognises the first node.
    CAssoc* m_head = nullptr;
    CAssoc* m_tail = nullptr;
};

// ---- the named maps ---------------------------------------------------------

class CMapStringToPtr : public CMap<CString, LPCTSTR, void*, void*>
{
    DECLARE_DYNAMIC(CMapStringToPtr)
public:
    explicit CMapStringToPtr(int blockSize = 10) : CMap(blockSize) {}
};

// Objects are not owned.
class CMapStringToOb : public CMap<CString, LPCTSTR, CObject*, CObject*>
{
    DECLARE_SERIAL(CMapStringToOb)
public:
    explicit CMapStringToOb(int blockSize = 10) : CMap(blockSize) {}
    void Serialize(CArchive& ar) override;
};

// A key pointer goes through CString's constructor, where a value below 0x10000 means a string
// resource id; a value pointer goes through its assignment, which reads text only. Null becomes an
// empty string in both.
class CMapStringToString : public CMap<CString, LPCTSTR, CString, LPCTSTR>
{
    DECLARE_SERIAL(CMapStringToString)
public:
    explicit CMapStringToString(int blockSize = 10) : CMap(blockSize) {}
};

class CMapPtrToPtr : public CMap<void*, void*, void*, void*>
{
    DECLARE_DYNAMIC(CMapPtrToPtr)
public:
    explicit CMapPtrToPtr(int blockSize = 10) : CMap(blockSize) {}
};

class CMapPtrToWord : public CMap<void*, void*, WORD, WORD>
{
    DECLARE_DYNAMIC(CMapPtrToWord)
public:
    explicit CMapPtrToWord(int blockSize = 10) : CMap(blockSize) {}
};

class CMapWordToPtr : public CMap<WORD, WORD, void*, void*>
{
    DECLARE_DYNAMIC(CMapWordToPtr)
public:
    explicit CMapWordToPtr(int blockSize = 10) : CMap(blockSize) {}
};

// Objects are not owned.
class CMapWordToOb : public CMap<WORD, WORD, CObject*, CObject*>
{
    DECLARE_SERIAL(CMapWordToOb)
public:
    explicit CMapWordToOb(int blockSize = 10) : CMap(blockSize) {}
    void Serialize(CArchive& ar) override;
};

// BASE_CLASS is one of the pointer or object maps; KEY and VALUE its typed forms.
template <class BASE_CLASS, class KEY, class VALUE> class CTypedPtrMap : public BASE_CLASS
{
    using Base = BASE_CLASS;

public:
    explicit CTypedPtrMap(int blockSize = 10) : Base(blockSize) {}

    BOOL Lookup(KEY key, VALUE& value) const
    {
        // The type the base map really stores, taken from its operator[]: CObject* over
        // CMapStringToOb, void* over CMapPtrToPtr.
        std::remove_reference_t<decltype(std::declval<Base&>()[key])> stored{};
        if (!Base::Lookup(key, stored))
            return FALSE;
        // An unchecked cast: the entry must really have been stored as a VALUE.
        value = static_cast<VALUE>(stored);
        return TRUE;
    }
    // Gives the base map's own slot seen as a VALUE, so assigning through it changes the map; a
    // new key starts out null.
    VALUE& operator[](KEY key) { return reinterpret_cast<VALUE&>(Base::operator[](key)); }
    void SetAt(KEY key, VALUE newValue) { Base::SetAt(key, newValue); }
    BOOL RemoveKey(KEY key) { return Base::RemoveKey(key); }
    void GetNextAssoc(POSITION& nextPosition, KEY& key, VALUE& value) const
    {
        std::remove_reference_t<decltype(std::declval<Base&>()[key])> stored{};
        GetNextKey(nextPosition, key, stored);
        value = static_cast<VALUE>(stored);
    }

private:
    template <class S> void GetNextKey(POSITION& nextPosition, KEY& key, S& stored) const
    {
        // These key types are passed to the base as they are. Any other KEY is taken to be a
        // pointer kept as void*, read into k and cast back.
        if constexpr (std::is_same_v<KEY, CString> || std::is_same_v<KEY, WORD> || std::is_same_v<KEY, void*>)
        {
            Base::GetNextAssoc(nextPosition, key, stored);
        }
        else
        {
            // A typed pointer key over a void* key.
            void* k = nullptr;
            Base::GetNextAssoc(nextPosition, k, stored);
            key = static_cast<KEY>(k);
        }
    }
};
