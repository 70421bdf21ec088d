#include "quilma/ocl/EAExpressionList.h"

#include <algorithm>

EAExpressionList::~EAExpressionList()
{
    for (EAExpression* element : m_elements)
        delete element;
}

void EAExpressionList::Append(EAExpression* pElement)
{
    m_elements.push_back(pElement);
}

int EAExpressionList::Remove(EAExpression* pElement)
{
    auto it = std::find(m_elements.begin(), m_elements.end(), pElement);
    if (it == m_elements.end())
        return 0;
    m_elements.erase(it);
    return 1;
}

void EAExpressionList::RemoveAll()
{
    m_elements.clear();
}

BOOL EAExpressionList::Contains(const EAExpression* pElement) const
{
    return std::find(m_elements.begin(), m_elements.end(), pElement) != m_elements.end() ? TRUE : FALSE;
}
