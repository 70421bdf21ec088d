#pragma once
// A type written in a constraint: a type name (kind 0), an enumeration
// "enum{...}" (kind 1), a collection type "Kind(type)" (kind 2) or a
// qualified name "Module::...::Type" (kind 3). The text is the type name
// (for a qualified name its last part).

#include "quilma/ocl/EAExpression.h"

class EACollection;
class EAIdentifierArray;

class EATypeSpecifier : public EAExpression
{
public:
    enum : int
    {
        TypeName = 0,
        Enumeration = 1,
        CollectionType = 2,
        QualifiedName = 3,
    };

    ~EATypeSpecifier() override;
    // An enumeration's label ("Enumeration::Label") is a value, not a type.
    BOOL IsKind(const CString& className) const override
    {
        return className == "EATypeSpecifier" && !m_bLabel;
    }
    BOOL Translate(QLMType* pType, TranslationContext& context) override;

    virtual void SetKind(int nKind) { m_nKind = nKind; }
    virtual int GetKind() const { return m_nKind; }

    void SetCollectionKind(EACollection* pKind) { m_pCollectionKind = pKind; }
    EACollection* GetCollectionKind() const { return m_pCollectionKind; }
    void SetEnumerationLiterals(EAIdentifierArray* pLiterals) { m_pLiterals = pLiterals; }
    EAIdentifierArray* GetEnumerationLiterals() const { return m_pLiterals; }
    // The element type of a collection type.
    void SetInnerType(EATypeSpecifier* pInner) { m_pInner = pInner; }
    EATypeSpecifier* GetInnerType() const { return m_pInner; }
    // The part before "::" of a qualified name.
    void SetQualifier(EATypeSpecifier* pQualifier) { m_pQualifier = pQualifier; }
    EATypeSpecifier* GetQualifier() const { return m_pQualifier; }

private:
    // The first type of the text that the context class sees.
    QLMType* FindVisibleType(TranslationContext& context) const;
    // "Module::...::Type" from the project's root module.
    BOOL TranslatePath(QLMType* pType, TranslationContext& context);

    EACollection* m_pCollectionKind = nullptr;
    int m_nKind = TypeName;
    EAIdentifierArray* m_pLiterals = nullptr;
    EATypeSpecifier* m_pInner = nullptr;
    EATypeSpecifier* m_pQualifier = nullptr;
    bool m_bLabel = false;
};
