#include "quilma/kernel/ConstraintRefresh.h"

#include "quilma/kernel/KernelPorts.h"
#include "quilma/kernel/QLMClass.h"
#include "quilma/kernel/QLMMethod.h"
#include "quilma/kernel/QLMSemanticInfo.h"

#include <functional>

namespace
{

// A record with a check of its own: valid, with a text and its translation.
bool IsAccepted(QLMSemanticInfo* record)
{
    return record != nullptr && record->IsValid() == 1 && !record->GetExpression().IsEmpty() &&
           !record->GetTranslation().IsEmpty() && record->GetTranslation() != QLMSemanticInfo::kRejectedTranslation;
}

using Translate = std::function<BOOL(const CString& text, CString& error)>;

BOOL Refresh(QLMSemanticInfo* record, const Translate& translate, CString& report)
{
    // Without the analysis nothing can be said of the text: it stays as it is.
    if (!IsAccepted(record) || GetConstraintAnalysis() == nullptr)
        return TRUE;
    // The text as typed keeps its comments; the analysis reads it without.
    const CString typed = record->GetExpression();
    CString error;
    if (translate(QLMSemanticInfo::StripComments(typed), error))
    {
        record->SetExpression(typed);
        return TRUE;
    }
    record->SetExpression(CString());
    record->SetText(typed);
    record->SetValid(0);
    record->SetTranslation(QLMSemanticInfo::kRejectedTranslation);
    report = error;
    return FALSE;
}

} // namespace

namespace ConstraintRefresh
{

BOOL Invariant(QLMClass* cls, CString& report)
{
    return Refresh(cls->GetInvariant(),
                   [cls](const CString& text, CString& error)
                   {
                       CString declarations;
                       return cls->TranslateInvariant(text, error, declarations, 0, nullptr) != 0;
                   },
                   report);
}

BOOL Condition(QLMMethod* method, BOOL postcondition, CString& report)
{
    QLMSemanticInfo* record = postcondition ? method->GetPostcondition() : method->GetPrecondition();
    return Refresh(record,
                   [method, postcondition](const CString& text, CString& error)
                   {
                       CString code;
                       return postcondition ? method->SetPostconditionText(text, error, code, 0, nullptr)
                                            : method->SetPreconditionText(text, error, code, 0, nullptr);
                   },
                   report);
}

} // namespace ConstraintRefresh
