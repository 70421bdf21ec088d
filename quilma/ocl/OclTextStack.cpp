/*
 * Keeps scanned texts in an array for popping while a linked list holds the copies for freeing, so
 * Pop moves only the count and the memory lasts until Free.
 */
#include "quilma/ocl/OclTextStack.h"

#include "quilma/kernel/NameList.h"

#include <cstdlib>
#include <cstring>

OclTextStack::~OclTextStack()
{
    Free();
}

void OclTextStack::Free()
{
    NameList::Free(m_pList, 0);
    m_pList = nullptr;
    m_nCount = 0;
    m_entries[1] = OclText{};
}

bool OclTextStack::Reset(const char* pszSentinel)
{
    Free();
    char* copy = strdup(pszSentinel);
    if (!copy)
        return false;
    m_pList = NameList::New(copy);
    if (!m_pList) {
        // No node took the copy over, so it is freed here.
        std::free(copy);
        return false;
    }
    m_entries[1] = OclText{copy, 0};
    m_nCount = 1;
    return true;
}

bool OclTextStack::Push(char* pszCopy, DWORD key)
{
    NameList* node = m_pList && m_nCount < Capacity ? NameList::New(pszCopy) : nullptr;
    if (!node) {
        std::free(pszCopy);
        return false;
    }
    // Linked in behind the head, which stays the sentinel's node.
    node->next = m_pList->next;
    m_pList->next = node;
    ++m_nCount;
    m_entries[m_nCount] = OclText{pszCopy, key};
    return true;
}

OclText OclTextStack::Pop()
{
    const OclText top = m_entries[m_nCount];
    if (m_nCount > 1)
        --m_nCount;
    return top;
}
