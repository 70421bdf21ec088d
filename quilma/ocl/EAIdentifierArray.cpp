/*
 * Keeps raw pointers to identifiers that the array owns while they are stored. Destruction deletes
 * once per entry, so a pointer must not be added twice.
 */
#include "quilma/ocl/EAIdentifierArray.h"

#include "quilma/ocl/EAIdentifier.h"

#include <algorithm>

EAIdentifierArray::~EAIdentifierArray()
{
    for (EAIdentifier* element : m_elements)
        delete element;
}

int EAIdentifierArray::Add(EAIdentifier* pIdentifier)
{
    m_elements.push_back(pIdentifier);
    return 1;
}

int EAIdentifierArray::Remove(EAIdentifier* pIdentifier)
{
    auto it = std::find(m_elements.begin(), m_elements.end(), pIdentifier);
    if (it == m_elements.end())
        return 0;
    // From here the caller owns the element; the later ones move down and keep their order.
    m_elements.erase(it);
    return 1;
}

int EAIdentifierArray::RemoveAll()
{
    m_elements.clear();
    return 1;
}

int EAIdentifierArray::Contains(const EAIdentifier* pIdentifier) const
{
    return std::find(m_elements.begin(), m_elements.end(), pIdentifier) != m_elements.end() ? 1 : 0;
}
