#pragma once
// One of the three stacks of token texts of an OCL parse (names, type
// names, strings). A scanned text is pushed; the grammar rule that consumes
// it pops it. Every text ever pushed stays on the stack's list, which owns
// the copies until the end of the parse, so a text popped or never popped
// is freed exactly once. Position 0 is never used; position 1 holds the
// sentinel from the start of the parse.

#include "framework/core/WinTypes.h"
#include "quilma/ocl/OclNesting.h"

struct NameList;

// A text copy and the key of its source position in the position map.
struct OclText
{
    char* text = nullptr;
    DWORD key = 0;
};

class OclTextStack
{
public:
    // Positions 1 to Capacity, the sentinel included.
    static constexpr int Capacity = OclNestingLimit;

    OclTextStack() = default;
    OclTextStack(const OclTextStack&) = delete;
    OclTextStack& operator=(const OclTextStack&) = delete;
    ~OclTextStack();

    // Frees what the stack held and starts again with a fresh copy of the
    // sentinel; false when memory runs out (the stack is then inactive).
    bool Reset(const char* pszSentinel);
    // Frees the list with all its texts; the stack becomes inactive.
    void Free();
    bool IsActive() const { return m_pList != nullptr; }

    // Takes a malloc'd copy: false when the stack is full or inactive, or
    // memory runs out (the copy is then freed).
    bool Push(char* pszCopy, DWORD key);
    // The top entry, removed; the sentinel is never removed.
    OclText Pop();
    const OclText& Top() const { return m_entries[m_nCount]; }
    int GetCount() const { return m_nCount; }

private:
    OclText m_entries[Capacity + 1];
    int m_nCount = 0;
    NameList* m_pList = nullptr;
};
