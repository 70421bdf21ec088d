/*
 * Node of a conditional expression that carries its condition and two branches as raw pointers,
 * null until the parser side sets them. The setters only overwrite the pointer, so a node stored
 * earlier is not freed by a second call.
 */
#pragma once
// "if condition then a else b endif".

#include "quilma/ocl/EAExpression.h"

class EAIfExpression : public EAExpression
{
public:
    ~EAIfExpression() override;
    int GetCppPrecedence() const override { return 0; }
    BOOL Translate(QLMType* pType, QLMType* pExpected, TranslationContext& context) override;

    void SetCondition(EAExpression* pCondition) { m_pCondition = pCondition; }
    EAExpression* GetCondition() const { return m_pCondition; }
    void SetThenBranch(EAExpression* pBranch) { m_pThen = pBranch; }
    EAExpression* GetThenBranch() const { return m_pThen; }
    void SetElseBranch(EAExpression* pBranch) { m_pElse = pBranch; }
    EAExpression* GetElseBranch() const { return m_pElse; }

private:
    EAExpression* m_pCondition = nullptr;
    EAExpression* m_pThen = nullptr;
    EAExpression* m_pElse = nullptr;
};
