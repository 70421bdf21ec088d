/*
 * Keeps one operand for derived nodes and owns it from SetOperand on; it is null until then.
 */
#pragma once
// A node with one owned operand.

#include "quilma/ocl/EAComposedExpression.h"

class EAUnaryExpression : public EAComposedExpression
{
public:
    ~EAUnaryExpression() override;

    void SetOperand(EAExpression* pOperand) { m_pOperand = pOperand; }
    EAExpression* GetOperand() const { return m_pOperand; }

private:
    EAExpression* m_pOperand = nullptr;
};
