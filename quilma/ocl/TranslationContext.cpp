/*
 * Passes a node's check on to its child in the form that the constraint kind calls for: condition,
 * path or expression. Both overloads use the same grouping of kinds, one with an expected type and
 * one without, and hand this context along so that the whole tree shares it.
 */
#include "quilma/ocl/TranslationContext.h"

#include "framework/core/Assert.h"
#include "quilma/ocl/EAExpression.h"

BOOL TranslationContext::Check(EAExpression* pChild, QLMType* pType, QLMType* pExpected)
{
    if (pChild == nullptr)
        return AfxAssertFailedLine(__FILE__, __LINE__, "a node without a child to check");
    switch (m_nKind)
    {
    case Precondition:
    case Postcondition:
    case TransitionPrecondition:
    case TransitionPostcondition:
        return pChild->CheckCondition(pType, pExpected, *this);
    case AlternativePath:
        return pChild->CheckPath(pType, pExpected, *this);
    case ClassInvariant:
    case MessageParameter:
    case StateInvariant:
        return pChild->CheckExpression(pType, pExpected, *this);
    // A context whose SetKind was not called still holds None and ends here.
    default:
        return AfxAssertFailedLine(__FILE__, __LINE__, "unknown constraint kind");
    }
}

// A kind added to the enum needs a case in both switches.
BOOL TranslationContext::Check(EAExpression* pChild, QLMType* pType)
{
    if (pChild == nullptr)
        return AfxAssertFailedLine(__FILE__, __LINE__, "a node without a child to check");
    switch (m_nKind)
    {
    case Precondition:
    case Postcondition:
    case TransitionPrecondition:
    case TransitionPostcondition:
        return pChild->CheckCondition(pType, *this);
    case AlternativePath:
        return pChild->CheckPath(pType, *this);
    case ClassInvariant:
    case MessageParameter:
    case StateInvariant:
        return pChild->CheckExpression(pType, *this);
    default:
        return AfxAssertFailedLine(__FILE__, __LINE__, "unknown constraint kind");
    }
}
