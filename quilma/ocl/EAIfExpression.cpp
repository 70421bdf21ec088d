/*
 * Translates an OCL conditional into a C++ ?: expression. The condition and both branches are
 * checked first, against the same environment type, and their texts are joined only after the
 * types agree. A split part holds its statements in the code and its expression in the value; one
 * split part makes the whole split.
 */
#include "quilma/ocl/EAIfExpression.h"

#include "quilma/kernel/QLMType.h"
#include "quilma/ocl/CppTranslation.h"
#include "quilma/ocl/OclMessages.h"
#include "quilma/ocl/OclTypes.h"
#include "quilma/ocl/TranslationContext.h"

EAIfExpression::~EAIfExpression()
{
    delete m_pCondition;
    delete m_pThen;
    delete m_pElse;
}

BOOL EAIfExpression::Translate(QLMType* pType, QLMType* pExpected, TranslationContext& context)
{
    CppTranslation& t = *context.GetTranslation();
    // Each part starts with the flag at 0, so navigation in one does not carry into the next; the
    // incoming setting returns once both branches pass.
    const int navigation = t.GetNavigationFlag();
    t.SetNavigationFlag(0);
    m_pCondition->SetPrefix(GetPrefix());
    // The condition reaches its objects its own way, whatever came before.
    t.SetPointerFlag(0);
    if (!context.Check(m_pCondition, pType, pExpected))
        return FALSE;
    QLMType* boolean = OclTypes::Boolean(pType);
    QLMType* conditionType = m_pCondition->GetType();
    if (conditionType == nullptr || boolean == nullptr || !conditionType->ConformsTo(boolean))
        return t.Error(m_pCondition, OclErrorId(24), OclTypes::TypeName(conditionType).GetString());
    for (EAExpression* branch : {m_pThen, m_pElse})
    {
        t.SetNavigationFlag(0);
        branch->SetPrefix(GetPrefix());
        if (!context.Check(branch, pType, pExpected))
            return FALSE;
    }
    t.SetNavigationFlag(navigation);
    QLMType* thenType = m_pThen->GetType();
    QLMType* elseType = m_pElse->GetType();
    // The result is the more general branch type: Integer in one branch and Real in the other give
    // Real. A missing type on either side ends in the error.
    if (thenType != nullptr && elseType != nullptr && thenType->ConformsTo(elseType))
        SetType(elseType);
    else if (thenType != nullptr && elseType != nullptr && elseType->ConformsTo(thenType))
        SetType(thenType);
    else
    {
        CString text;
        text.Format(OclErrorId(25), OclTypes::TypeName(thenType).GetString(),
                    OclTypes::TypeName(elseType).GetString());
        t.AppendMessage(text);
        for (EAExpression* branch : {m_pThen, m_pElse})
            if (branch->GetOffset() != -1)
                t.AddMark(branch, text);
        return FALSE;
    }
    SetSplit(0);
    SetCode(CString());
    SetValue(CString());
    // The condition.
    if (m_pCondition->IsSplit())
    {
        SetCode(m_pCondition->GetCode());
        SetValue(m_pCondition->GetValue() + " ? ");
        SetSplit(1);
    }
    else
        SetCode(m_pCondition->GetCode() + " ? ");
    // The branches, the statements of split parts gathered in front.
    const EAExpression* branches[] = {m_pThen, m_pElse};
    for (int i = 0; i < 2; ++i)
    {
        const EAExpression& branch = *branches[i];
        const CString separator = i == 0 ? " : " : "";
        if (branch.IsSplit())
        {
            if (IsSplit())
                AppendCode(branch.GetCode());
            else
            {
                // The first split part moves the text so far into the value, leaving the code for
                // statements. With condition c, then-part a and an else-part of statements S and
                // value v, "c ? a : " moves over, the code becomes S and the value "c ? a : v".
                SetValue(GetCode());
                SetCode(branch.GetCode());
                SetSplit(1);
            }
            SetValue(GetValue() + branch.GetValue() + separator);
        }
        else if (IsSplit())
            SetValue(GetValue() + branch.GetCode() + separator);
        else
            AppendCode(branch.GetCode() + separator);
    }
    return TRUE;
}
