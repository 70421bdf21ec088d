#pragma once
// A collection literal such as "Set{1, 2}": its kind and its items (none
// for empty braces).

#include "quilma/ocl/EALiteral.h"

class EACollection;
class EAExpressionList;

class EALiteralCollection : public EALiteral
{
public:
    ~EALiteralCollection() override;
    BOOL IsKind(const CString& className) const override { return className == "EALiteralCollection"; }
    BOOL Translate(QLMType* pType, TranslationContext& context) override;

    void SetCollectionKind(EACollection* pKind) { m_pKind = pKind; }
    EACollection* GetCollectionKind() const { return m_pKind; }
    void SetItems(EAExpressionList* pItems) { m_pItems = pItems; }
    EAExpressionList* GetItems() const { return m_pItems; }

private:
    EACollection* m_pKind = nullptr;
    EAExpressionList* m_pItems = nullptr;
};
