#pragma once
// A receiver followed by "." and a feature (kind 0), "->" and a feature
// (kind 1), or "@pre" (kind 2, no feature).

#include "quilma/ocl/EAExpression.h"

class EAPostFixExpression : public EAExpression
{
public:
    enum : int
    {
        Dot = 0,
        Arrow = 1,
        Pre = 2,
    };

    ~EAPostFixExpression() override;
    BOOL Translate(QLMType* pType, QLMType* pExpected, TranslationContext& context) override;

    virtual void SetKind(int nKind) { m_nKind = nKind; }
    virtual int GetKind() const { return m_nKind; }
    void SetLeftOperand(EAExpression* pOperand) { m_pLeft = pOperand; }
    EAExpression* GetLeftOperand() const { return m_pLeft; }
    void SetRightOperand(EAExpression* pOperand) { m_pRight = pOperand; }
    EAExpression* GetRightOperand() const { return m_pRight; }

private:
    // "@pre": the receiver's value captured at the entry of the method.
    BOOL TranslatePre(QLMType* pType, TranslationContext& context);
    // "T.allInstances" or "T.allInstances()": the set of a class's objects.
    bool IsAllInstances() const;
    BOOL TranslateAllInstances(TranslationContext& context);

    int m_nKind = Dot;
    EAExpression* m_pLeft = nullptr;
    EAExpression* m_pRight = nullptr;
};
