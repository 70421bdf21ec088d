#pragma once
// An owned list of nodes: arguments, collection items, qualifiers and
// declarators (kind 0), or a constraint that starts with let definitions
// (kind 1: a let definition, then the rest of the constraint).

#include "quilma/ocl/EAExpression.h"

#include <vector>

class EAExpressionList : public EAExpression
{
public:
    ~EAExpressionList() override;

    virtual void SetKind(int nKind) { m_nKind = nKind; }
    virtual int GetKind() const { return m_nKind; }
    BOOL Translate(QLMType* pType, QLMType* pExpected, TranslationContext& context) override;

    const std::vector<EAExpression*>& GetElements() const { return m_elements; }
    int GetCount() const { return static_cast<int>(m_elements.size()); }
    // Appends an element that the list then owns.
    void Append(EAExpression* pElement);
    // Takes the first element equal to the pointer out of the list without
    // deleting it: 1 when found, else 0.
    int Remove(EAExpression* pElement);
    // Empties the list without deleting the elements.
    void RemoveAll();
    BOOL Contains(const EAExpression* pElement) const;

    // After a check: the element at the index is an object held by value
    // (not reached through a pointer), which no collection of objects holds.
    bool IsObjectValue(std::size_t index) const
    {
        return index < m_objectValues.size() && m_objectValues[index];
    }

private:
    std::vector<bool> m_objectValues;
    std::vector<EAExpression*> m_elements;
    int m_nKind = 0;
};
