// The analyses of a transition's guard and action.

#include "quilma/kernel/QLMTransition.h"

BOOL QLMTransition::AnalysePrecondition(const CString& text, CString& /*error*/)
{
    GetPrecondition()->SetExpression(text);
    return TRUE;
}

BOOL QLMTransition::AnalysePostcondition(const CString& text, CString& /*error*/)
{
    GetPostcondition()->SetExpression(text);
    return TRUE;
}
