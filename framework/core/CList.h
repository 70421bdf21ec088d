/*
 * Implements a doubly linked list in which each element sits in its own heap node and a POSITION
 * is simply that node's address in disguise. Insertions all end in Link and single removals in
 * FreeNode, which keep the neighbour links, both ends and the count in step; RemoveAll resets them
 * in one go. Node turns a POSITION back into a node and rejects null and BEFORE_START_POSITION,
 * but it cannot tell whether the node belongs to this list or still exists, so callers must pass
 * only live positions from the same list. The named lists fix the element type, and CTypedPtrList
 * adds casts over a pointer list without storing anything of its own.
 */
#pragma once
// Doubly linked lists with positions: CList<TYPE, ARG_TYPE> and the platform's
// named lists. A POSITION stays valid until its own element is removed.

#include "framework/core/CollectionsBase.h"

template <class TYPE, class ARG_TYPE = const TYPE&> class CList : public CObject
{
protected:
    struct CNode
    {
        CNode* pNext;
        CNode* pPrev;
        TYPE data;
    };

public:
    // The block size is accepted but has no effect, since nodes are allocated one by one.
    explicit CList(int blockSize = 10) { (void)blockSize; }
    ~CList() override { RemoveAll(); }

    int GetCount() const { return m_count; }
    int GetSize() const { return m_count; }
    BOOL IsEmpty() const { return m_count == 0; }

    // The head and tail of an empty list are failed checks (a scratch element is answered).
    TYPE& GetHead() { return m_head ? m_head->data : Missing(); }
    const TYPE& GetHead() const { return m_head ? m_head->data : Missing(); }
    TYPE& GetTail() { return m_tail ? m_tail->data : Missing(); }
    const TYPE& GetTail() const { return m_tail ? m_tail->data : Missing(); }

    TYPE RemoveHead()
    {
        if (m_head == nullptr)
            return Missing();
        // The value is moved out first because FreeNode deletes the node that holds it.
        TYPE value = std::move(m_head->data);
        FreeNode(m_head);
        return value;
    }
    TYPE RemoveTail()
    {
        if (m_tail == nullptr)
            return Missing();
        TYPE value = std::move(m_tail->data);
        FreeNode(m_tail);
        return value;
    }

    POSITION AddHead(ARG_TYPE element)
    {
        // The old head becomes the right neighbour. In an empty list it is null, so Link makes the
        // new node the tail as well.
        return Link(new CNode{nullptr, nullptr, TYPE(element)}, nullptr, m_head);
    }
    POSITION AddTail(ARG_TYPE element)
    {
        return Link(new CNode{nullptr, nullptr, TYPE(element)}, m_tail, nullptr);
    }
    void AddHead(CList* newList)
    {
        if (newList == nullptr)
            return;
        // Walk backwards so the added elements keep their order; copying first
        // makes adding a list to itself safe.
        CList copy;
        copy.AddTail(newList);
        // With 1, 2 added in front of 3, the walk inserts 2 and then 1, giving 1, 2, 3.
        for (CNode* n = copy.m_tail; n != nullptr; n = n->pPrev)
            AddHead(n->data);
    }
    void AddTail(CList* newList)
    {
        if (newList == nullptr)
            return;
        // The tail is noted before anything is added, so a list can be appended to itself: 1, 2
        // becomes 1, 2, 1, 2 and the loop stops at the old tail. Without this mark the walk would
        // keep meeting the nodes it had just added and never end.
        CNode* last = newList->m_tail;
        for (CNode* n = newList->m_head; n != nullptr; n = n->pNext)
        {
            AddTail(n->data);
            if (n == last)
                break;
        }
    }
    void RemoveAll()
    {
        CNode* n = m_head;
        while (n != nullptr)
        {
            // The link must be read before the node holding it is deleted.
            CNode* next = n->pNext;
            delete n;
            n = next;
        }
        m_head = m_tail = nullptr;
        m_count = 0;
    }

    POSITION GetHeadPosition() const { return ToPos(m_head); }
    POSITION GetTailPosition() const { return ToPos(m_tail); }
    // Answers the element at the position and moves the position on (null after the last).
    TYPE& GetNext(POSITION& position)
    {
        CNode* n = Node(position);
        if (n == nullptr)
            return qlm_detail::Scratch<TYPE>();
        // The position moves on before the element is handed back, so the caller may then remove
        // that element and continue the walk. For an invalid position the function returns earlier
        // and leaves the position unchanged, so loops must test it for null before each call.
        position = ToPos(n->pNext);
        return n->data;
    }
    const TYPE& GetNext(POSITION& position) const { return const_cast<CList*>(this)->GetNext(position); }
    TYPE& GetPrev(POSITION& position)
    {
        CNode* n = Node(position);
        if (n == nullptr)
            return qlm_detail::Scratch<TYPE>();
        position = ToPos(n->pPrev);
        return n->data;
    }
    const TYPE& GetPrev(POSITION& position) const { return const_cast<CList*>(this)->GetPrev(position); }
    TYPE& GetAt(POSITION position)
    {
        CNode* n = Node(position);
        return n ? n->data : qlm_detail::Scratch<TYPE>();
    }
    const TYPE& GetAt(POSITION position) const { return const_cast<CList*>(this)->GetAt(position); }
    void SetAt(POSITION position, ARG_TYPE element)
    {
        if (CNode* n = Node(position))
            n->data = element;
    }
    // The caller's position dangles afterwards; to go on walking, fetch the neighbour's position
    // first.
    void RemoveAt(POSITION position)
    {
        if (CNode* n = Node(position))
            FreeNode(n);
    }
    // A null position inserts at the head (before) or the tail (after).
    POSITION InsertBefore(POSITION position, ARG_TYPE element)
    {
        // Null has a meaning of its own here and must be handled before Node, which would report
        // it as a failed check.
        if (position == nullptr)
            return AddHead(element);
        CNode* at = Node(position);
        if (at == nullptr)
            return nullptr;
        // Inserting 9 before 2 in 1, 2 links it between the nodes of 1 and 2. Before the head,
        // pPrev is null and Link moves m_head.
        return Link(new CNode{nullptr, nullptr, TYPE(element)}, at->pPrev, at);
    }
    POSITION InsertAfter(POSITION position, ARG_TYPE element)
    {
        if (position == nullptr)
            return AddTail(element);
        CNode* at = Node(position);
        if (at == nullptr)
            return nullptr;
        return Link(new CNode{nullptr, nullptr, TYPE(element)}, at, at->pNext);
    }

    // The first element equal to the value after startAfter (from the head when null).
    POSITION Find(ARG_TYPE searchValue, POSITION startAfter = nullptr) const
    {
        CNode* n = m_head;
        if (startAfter != nullptr)
        {
            CNode* after = Node(startAfter);
            if (after == nullptr)
                return nullptr;
            // The search starts one past the given element, so passing the last hit back in finds
            // the next one. In 5, 7, 5 a search for 5 yields the first node, then the third, then
            // null.
            n = after->pNext;
        }
        for (; n != nullptr; n = n->pNext)
        {
            if (CompareElements(&n->data, &searchValue))
                return ToPos(n);
        }
        return nullptr;
    }
    // The position of the index-th element (from 0); null when out of range.
    POSITION FindIndex(int index) const
    {
        if (index < 0 || index >= m_count)
            return nullptr;
        CNode* n = m_head;
        // The range check above guarantees that this walk never runs off the end. Index 2 takes
        // two steps from the head, so the cost grows with the index.
        while (index-- > 0)
            n = n->pNext;
        return ToPos(n);
    }

    // Writes the count and then the elements from head to tail. Loading appends in that same order
    // and does not clear the list first, so existing elements stay in front.
    void Serialize(CArchive& ar) override
    {
        if (AfxCollectionIsStoring(ar))
        {
            AfxCollectionWriteCount(ar, DWORD_PTR(m_count));
            for (CNode* n = m_head; n != nullptr; n = n->pNext)
                SerializeElements<TYPE>(ar, &n->data, 1);
            return;
        }
        DWORD_PTR count = AfxCollectionReadCount(ar);
        AfxCollectionLoad(
            [&]
            {
                while (count-- > 0)
                {
                    // Each element is read into a fresh value-initialised object, so nothing
                    // carries over from the one before.
                    TYPE value{};
                    SerializeElements<TYPE>(ar, &value, 1);
                    AddTail(value);
                }
            });
    }

protected:
    // A null node gives a null position, which is how walks and searches signal their end.
    static POSITION ToPos(CNode* n) { return reinterpret_cast<POSITION>(n); }
    static CNode* Node(POSITION p)
    {
        if (p == nullptr || p == BEFORE_START_POSITION)
        {
            AfxAssertFailedLine(__FILE__, __LINE__, "valid position");
            return nullptr;
        }
        return reinterpret_cast<CNode*>(p);
    }
    static TYPE& Missing()
    {
        AfxAssertFailedLine(__FILE__, __LINE__, "element exists");
        return qlm_detail::Scratch<TYPE>();
    }
    // Splices a node between two neighbours, which must be adjacent. A null prev makes it the head
    // and a null next the tail; each conditional picks the variable to assign, either the
    // neighbour's link or the list's own end pointer.
    POSITION Link(CNode* n, CNode* prev, CNode* next)
    {
        n->pPrev = prev;
        n->pNext = next;
        (prev ? prev->pNext : m_head) = n;
        (next ? next->pPrev : m_tail) = n;
        ++m_count;
        return ToPos(n);
    }
    // Joins the two neighbours to each other before deleting the node. Removing B from A, B, C
    // points A at C and C back at A; removing a sole element sets both ends to null.
    void FreeNode(CNode* n)
    {
        (n->pPrev ? n->pPrev->pNext : m_head) = n->pNext;
        (n->pNext ? n->pNext->pPrev : m_tail) = n->pPrev;
        --m_count;
        delete n;
    }

    // Both ends are null exactly when m_count is 0; the head's pPrev and the tail's pNext are
    // always null.
    CNode* m_head = nullptr;
    CNode* m_tail = nullptr;
    int m_count = 0;
};

// ---- the named lists -------------------------------------------------------

// Lists of object pointers; the objects are not owned.
class CObList : public CList<CObject*, CObject*>
{
    DECLARE_SERIAL(CObList)
public:
    explicit CObList(int blockSize = 10) : CList(blockSize) {}
    void Serialize(CArchive& ar) override; // WriteObject / ReadObject per element
};

// Removing elements deletes only the nodes; what the pointers refer to is left alone.
class CPtrList : public CList<void*, void*>
{
    DECLARE_DYNAMIC(CPtrList)
public:
    explicit CPtrList(int blockSize = 10) : CList(blockSize) {}
};

class CStringList : public CList<CString, const CString&>
{
    DECLARE_SERIAL(CStringList)
public:
    explicit CStringList(int blockSize = 10) : CList(blockSize) {}
};

// BASE_CLASS is CObList or CPtrList; TYPE a pointer type.
template <class BASE_CLASS, class TYPE> class CTypedPtrList : public BASE_CLASS
{
    using Base = BASE_CLASS;
    static_assert(std::is_pointer_v<TYPE>, "CTypedPtrList holds pointers");

public:
    explicit CTypedPtrList(int blockSize = 10) : Base(blockSize) {}

    // Reinterprets the stored pointer itself as a TYPE, so assigning through the result changes
    // the list. No address adjustment takes place, so a TYPE pointer must have the same
    // representation as the stored base pointer.
    TYPE& GetHead() { return reinterpret_cast<TYPE&>(Base::GetHead()); }
    // The const form returns a converted copy of the pointer, so the list cannot be changed
    // through it.
    TYPE GetHead() const { return static_cast<TYPE>(Base::GetHead()); }
    TYPE& GetTail() { return reinterpret_cast<TYPE&>(Base::GetTail()); }
    TYPE GetTail() const { return static_cast<TYPE>(Base::GetTail()); }
    TYPE RemoveHead() { return static_cast<TYPE>(Base::RemoveHead()); }
    TYPE RemoveTail() { return static_cast<TYPE>(Base::RemoveTail()); }
    POSITION AddHead(TYPE element) { return Base::AddHead(element); }
    POSITION AddTail(TYPE element) { return Base::AddTail(element); }
    // Declaring AddHead in this class hides both base overloads, so the whole-list form has to be
    // repeated too; the same holds for AddTail.
    void AddHead(CTypedPtrList* newList) { Base::AddHead(newList); }
    void AddTail(CTypedPtrList* newList) { Base::AddTail(newList); }
    TYPE& GetNext(POSITION& position) { return reinterpret_cast<TYPE&>(Base::GetNext(position)); }
    TYPE GetNext(POSITION& position) const { return static_cast<TYPE>(Base::GetNext(position)); }
    TYPE& GetPrev(POSITION& position) { return reinterpret_cast<TYPE&>(Base::GetPrev(position)); }
    TYPE GetPrev(POSITION& position) const { return static_cast<TYPE>(Base::GetPrev(position)); }
    TYPE& GetAt(POSITION position) { return reinterpret_cast<TYPE&>(Base::GetAt(position)); }
    TYPE GetAt(POSITION position) const { return static_cast<TYPE>(Base::GetAt(position)); }
    void SetAt(POSITION position, TYPE element) { Base::SetAt(position, element); }
    POSITION InsertBefore(POSITION position, TYPE element) { return Base::InsertBefore(position, element); }
    POSITION InsertAfter(POSITION position, TYPE element) { return Base::InsertAfter(position, element); }
};
