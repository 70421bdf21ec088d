/*
 * Node of a let definition, which owns its value and its optional declared type. Translation
 * registers the name with the declared type when there is one and otherwise with the value's type.
 */
#pragma once
// A let definition at the head of a constraint: "let name = value" or
// "let name : Type = value".

#include "quilma/ocl/EAExpression.h"

class EATypeSpecifier;

class EALetExpression : public EAExpression
{
public:
    ~EALetExpression() override;
    BOOL IsKind(const CString& className) const override { return className == "EALetExpression"; }
    BOOL Translate(QLMType* pType, TranslationContext& context) override;

    virtual void SetName(const CString& name) { m_strName = name; }
    virtual CString GetName() const { return m_strName; }
    // The destructor deletes the value, so it must be a heap node with no other owner.
    void SetValueExpression(EAExpression* pValue) { m_pValue = pValue; }
    EAExpression* GetValueExpression() const { return m_pValue; }
    // Null stands for the form without a type.
    void SetDeclaredType(EATypeSpecifier* pType) { m_pDeclaredType = pType; }
    EATypeSpecifier* GetDeclaredType() const { return m_pDeclaredType; }

private:
    CString m_strName;
    EAExpression* m_pValue = nullptr;
    EATypeSpecifier* m_pDeclaredType = nullptr;
};
