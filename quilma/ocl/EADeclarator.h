#pragma once
// An iterator or accumulator declaration of a collection operation:
// "name", "name : Type" or "name : Type = value".

#include "quilma/ocl/EAExpression.h"

class EAIdentifier;
class EATypeSpecifier;

class EADeclarator : public EAExpression
{
public:
    ~EADeclarator() override;

    void SetTypeSpecifier(EATypeSpecifier* pType) { m_pTypeSpecifier = pType; }
    EATypeSpecifier* GetTypeSpecifier() const { return m_pTypeSpecifier; }
    void SetIdentifier(EAIdentifier* pIdentifier) { m_pIdentifier = pIdentifier; }
    EAIdentifier* GetIdentifier() const { return m_pIdentifier; }
    void SetInitialValue(EAExpression* pValue) { m_pInitialValue = pValue; }
    EAExpression* GetInitialValue() const { return m_pInitialValue; }
    // The name of the C++ variable: the declared name, or for an
    // accumulator one made unique, so that two iterations of a constraint
    // may name their accumulators alike.
    void SetCppName(const CString& name) { m_strCppName = name; }
    CString GetCppName() const { return m_strCppName.IsEmpty() ? GetText() : m_strCppName; }

private:
    CString m_strCppName;
    EATypeSpecifier* m_pTypeSpecifier = nullptr;
    EAIdentifier* m_pIdentifier = nullptr;
    EAExpression* m_pInitialValue = nullptr;
};
