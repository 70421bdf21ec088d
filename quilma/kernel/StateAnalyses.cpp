// The analyses of a state's invariant and of a transition's guard and action:
// the OCL check runs through the kernel's analysis port; a Boolean expression
// is stored in its record.

#include "quilma/kernel/KernelPorts.h"
#include "quilma/kernel/QLMClass.h"
#include "quilma/kernel/QLMConcreteState.h"
#include "quilma/kernel/QLMTransition.h"

namespace
{
// The context kinds of the OCL check.
constexpr int kStateInvariant = 6;
constexpr int kTransitionPrecondition = 7;
constexpr int kTransitionPostcondition = 8;

// Returns TRUE for an empty or an accepted text, the two cases that store the text given. On a
// refusal clearOnFailure decides: with "x > 0" stored and a new text refused, a guard keeps "x >
// 0", while an invariant ends up blank.
BOOL Analyse(int kind, QLMClass* cls, QLMProjectEntity* entity, QLMSemanticInfo* record, const CString& text,
             CString& error, QLMType** type, CString* translated, bool clearOnFailure)
{
    if (type != nullptr)
        *type = nullptr;
    // Handled before the port and the class are looked at, so an expression can be removed even
    // where no analysis is possible.
    if (text.IsEmpty())
    {
        record->SetExpression(CString());
        record->SetTranslation(CString());
        return TRUE;
    }
    IConstraintAnalysis* analysis = GetConstraintAnalysis();
    BOOL accepted = FALSE;
    if (analysis == nullptr || cls == nullptr)
        error = "This constraint cannot be analysed.";
    else
        accepted = analysis->CheckStateConstraint(kind, cls, entity, text, error, type, translated);
    if (accepted)
    {
        // The stored translation belonged to the previous expression. The new one goes to the
        // caller through translated and is not kept in the record.
        record->SetTranslation(CString());
        record->SetExpression(text);
    }
    else if (clearOnFailure)
    {
        record->SetExpression(CString());
        record->SetTranslation(CString());
    }
    return accepted;
}
} // namespace

BOOL QLMConcreteState::AnalyseStateInvariant(const CString& text, CString& error, QLMType** type,
                                             CString* translated)
{
    return Analyse(kStateInvariant, FindOwnerClass(), this, GetInvariant(), text, error, type, translated, true);
}

BOOL QLMTransition::AnalysePrecondition(const CString& text, CString& error, QLMType** type, CString* translated)
{
    // The last argument is false: a refused text leaves the stored guard and its translation as
    // they were.
    return Analyse(kTransitionPrecondition, GetOwnerClass(), this, GetPrecondition(), text, error, type, translated,
                   false);
}

BOOL QLMTransition::AnalysePostcondition(const CString& text, CString& error, QLMType** type, CString* translated)
{
    return Analyse(kTransitionPostcondition, GetOwnerClass(), this, GetPostcondition(), text, error, type,
                   translated, false);
}
