/*
 * Keeps elements sorted by a comparison function and stays balanced as it grows. Insert works with
 * the recursive InsertAt through members: m_key goes down, m_result and m_taller come back up.
 * Each level holds a reference to the link that leads to its node, so a rotation can put another
 * node there, the root included. Searching and freeing must both test the thread flags before
 * following a link, because a thread leads back to an ancestor.
 */
#pragma once
// A height-balanced binary search tree whose empty child links are threads
// to the in-order neighbours of their node. Elements are pointers that the
// tree does not own; equal elements are stored once. There is no removal.

#include <cassert>
#include <cstdint>

template <class TYPE, class ARG_TYPE> class CAVLTree
{
public:
    // Bits of a node's flags: the balance, then the two thread marks.
    enum : uint32_t
    {
        kBalanceMask = 0x3,
        kEven = 0,
        kLeftHigh = 1,
        kRightHigh = 2,
        kLeftThread = 0x4,
        kRightThread = 0x8
    };

    // With its thread flag set, left is the in-order predecessor and right the successor, null at
    // the two ends of the order; with the flag clear, the link is a real child.
    struct CAVLNode
    {
        CAVLNode* left;
        CAVLNode* right;
        uint32_t flags;
        TYPE element;

        uint32_t Balance() const { return flags & kBalanceMask; }
        void SetBalance(uint32_t balance) { flags = (flags & ~uint32_t(kBalanceMask)) | balance; }
        bool HasLeft() const { return (flags & kLeftThread) == 0; }
        bool HasRight() const { return (flags & kRightThread) == 0; }
    };

    // Negative, zero or positive as the first element orders before, with or
    // after the second.
    using CompareFunction = int (*)(ARG_TYPE a, ARG_TYPE b);

    explicit CAVLTree(CompareFunction compare) : m_compare(compare) {}
    virtual ~CAVLTree() { FreeNode(m_root); }
    CAVLTree(const CAVLTree&) = delete;
    CAVLTree& operator=(const CAVLTree&) = delete;

    // The place of the element in the tree: the new one, or the equal one
    // that was already there (which stays).
    TYPE* Insert(ARG_TYPE element)
    {
        if (m_root == nullptr)
        {
            assert(m_count == 0);
            m_root = NewLeaf(element, nullptr, nullptr);
            m_count = 1;
            return &m_root->element;
        }
        // Cleared here because an equal element returns without touching it, and a leftover 1
        // would rebalance ancestors that did not grow.
        m_taller = 0;
        m_key = &element;
        InsertAt(m_root);
        m_key = nullptr;
        return &m_result->element;
    }

    CAVLNode* GetRoot() const { return m_root; }
    int GetCount() const { return m_count; }

protected:
    // The node whose element compares equal with the probe, or null; the
    // probe is compared by the given function (probe first).
    template <class PROBE, class FN> CAVLNode* FindNode(const PROBE& probe, FN compareProbe) const
    {
        CAVLNode* node = m_root;
        while (node != nullptr)
        {
            // compareProbe must agree with the order the tree was built with, or the descent takes
            // a wrong branch.
            const int order = compareProbe(probe, node->element);
            if (order == 0)
                return node;
            if (order < 0)
            {
                // The link here is a thread; following it upward could loop for ever.
                if (!node->HasLeft())
                    return nullptr;
                node = node->left;
            }
            else
            {
                if (!node->HasRight())
                    return nullptr;
                node = node->right;
            }
        }
        return nullptr;
    }

private:
    CAVLNode* m_root = nullptr;
    int m_count = 0;
    int m_taller = 0;
    TYPE* m_key = nullptr;
    CAVLNode* m_result = nullptr;
    CompareFunction m_compare;

    static CAVLNode* NewLeaf(ARG_TYPE element, CAVLNode* left, CAVLNode* right)
    {
        return new CAVLNode{left, right, kEven | kLeftThread | kRightThread, element};
    }

    void InsertAt(CAVLNode*& link)
    {
        CAVLNode* p = link;
        const int order = m_compare(*m_key, p->element);
        if (order == 0)
        {
            m_result = p;
            return;
        }
        if (order < 0)
        {
            if (!p->HasLeft())
            {
                // The new leaf falls between p's old predecessor and p, so it takes over p's left
                // thread and gets p as successor.
                CAVLNode* n = NewLeaf(*m_key, p->left, p);
                p->left = n;
                p->flags &= ~uint32_t(kLeftThread);
                ++m_count;
                m_taller = 1;
                m_result = n;
            }
            else
                InsertAt(p->left);
            if (m_taller)
            {
                // The left side has grown. An even node becomes left-high and is itself taller, so
                // its parent must look too; a right-high one evens out and ends the climb; a
                // left-high one is rotated back to its former height, which ends it as well.
                switch (p->Balance())
                {
                case kEven:
                    p->SetBalance(kLeftHigh);
                    break;
                case kRightHigh:
                    p->SetBalance(kEven);
                    m_taller = 0;
                    break;
                default:
                    RebalanceLeft(link);
                    m_taller = 0;
                    break;
                }
            }
            return;
        }
        if (!p->HasRight())
        {
            CAVLNode* n = NewLeaf(*m_key, p, p->right);
            p->right = n;
            p->flags &= ~uint32_t(kRightThread);
            ++m_count;
            m_taller = 1;
            m_result = n;
        }
        else
            InsertAt(p->right);
        if (m_taller)
        {
            switch (p->Balance())
            {
            case kEven:
                p->SetBalance(kRightHigh);
                break;
            case kLeftHigh:
                p->SetBalance(kEven);
                m_taller = 0;
                break;
            default:
                RebalanceRight(link);
                m_taller = 0;
                break;
            }
        }
    }

    // Moves the thread flag of one link onto another.
    static void CopyFlag(CAVLNode* to, uint32_t toFlag, const CAVLNode* from, uint32_t fromFlag)
    {
        if (from->flags & fromFlag)
            to->flags |= toFlag;
        else
            to->flags &= ~toFlag;
    }

    static void RebalanceLeft(CAVLNode*& link)
    {
        CAVLNode* p = link;
        CAVLNode* s = p->left;
        if (s->Balance() == kLeftHigh)
        {
            // Single rotation. Inserting 3, 2, 1 gives p 3 and s 2; s has no right child, so p's
            // left becomes a thread to s, its new predecessor, and 2 ends on top.
            p->left = s->HasRight() ? s->right : s;
            // Must read s's flag before it is cleared below.
            CopyFlag(p, kLeftThread, s, kRightThread);
            s->right = p;
            s->flags &= ~uint32_t(kRightThread);
            p->SetBalance(kEven);
            s->SetBalance(kEven);
            link = s;
            return;
        }
        // Double rotation, for growth in s's right subtree: t rises above both and hands its left
        // subtree to s and its right one to p. Inserting 3, 1, 2 puts 2 above 1 and 3, whose inner
        // links become threads to it.
        CAVLNode* t = s->right;
        s->right = t->HasLeft() ? t->left : t;
        CopyFlag(s, kRightThread, t, kLeftThread);
        t->left = s;
        t->flags &= ~uint32_t(kLeftThread);
        p->left = t->HasRight() ? t->right : t;
        CopyFlag(p, kLeftThread, t, kRightThread);
        t->right = p;
        t->flags &= ~uint32_t(kRightThread);
        // A left-high t gave p its shorter subtree, so p ends right-high; when t is the new leaf,
        // both p and s end even.
        p->SetBalance(t->Balance() == kLeftHigh ? kRightHigh : kEven);
        s->SetBalance(t->Balance() == kRightHigh ? kLeftHigh : kEven);
        t->SetBalance(kEven);
        link = t;
    }

    static void RebalanceRight(CAVLNode*& link)
    {
        CAVLNode* p = link;
        CAVLNode* s = p->right;
        if (s->Balance() == kRightHigh)
        {
            // Mirror of the single rotation in RebalanceLeft: inserting 1, 2, 3 puts 2 on top, and
            // 1's right link becomes a thread to 2.
            p->right = s->HasLeft() ? s->left : s;
            CopyFlag(p, kRightThread, s, kLeftThread);
            s->left = p;
            s->flags &= ~uint32_t(kLeftThread);
            p->SetBalance(kEven);
            s->SetBalance(kEven);
            link = s;
            return;
        }
        CAVLNode* t = s->left;
        s->left = t->HasRight() ? t->right : t;
        CopyFlag(s, kLeftThread, t, kRightThread);
        t->right = s;
        t->flags &= ~uint32_t(kRightThread);
        p->right = t->HasLeft() ? t->left : t;
        CopyFlag(p, kRightThread, t, kLeftThread);
        t->left = p;
        t->flags &= ~uint32_t(kLeftThread);
        p->SetBalance(t->Balance() == kRightHigh ? kLeftHigh : kEven);
        s->SetBalance(t->Balance() == kLeftHigh ? kRightHigh : kEven);
        t->SetBalance(kEven);
        link = t;
    }

    static void FreeNode(CAVLNode* node)
    {
        if (node == nullptr)
            return;
        // Following a thread here would delete a node twice.
        if (node->HasLeft())
            FreeNode(node->left);
        if (node->HasRight())
            FreeNode(node->right);
        delete node;
    }
};
