#pragma once
// A call "name(arguments)" or "name(declarators | arguments)". The name is
// the text; empty parentheses give an empty argument list.

#include "quilma/ocl/EAFeatureCall.h"

class EAFunctionCall : public EAFeatureCall
{
public:
    ~EAFunctionCall() override;

    // The iterator and accumulator declarations before "|"; none without "|".
    void SetDeclarators(EAExpressionList* pDeclarators) { m_pDeclarators = pDeclarators; }
    EAExpressionList* GetDeclarators() const { return m_pDeclarators; }
    void SetArguments(EAExpressionList* pArguments) { m_pArguments = pArguments; }
    EAExpressionList* GetArguments() const { return m_pArguments; }

private:
    EAExpressionList* m_pDeclarators = nullptr;
    EAExpressionList* m_pArguments = nullptr;
};
