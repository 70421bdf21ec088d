// The model's OCL constraints: the thin members of classes, methods,
// attributes, parameters and associations that hand a text to the OCL
// analysis through its port. An empty text needs no analysis: it clears what
// was stored. Without the analysis, a text is refused with a message and
// nothing stored changes.

#include "quilma/kernel/KernelPorts.h"
#include "quilma/kernel/QLMAssociation.h"
#include "quilma/kernel/QLMAttribute.h"
#include "quilma/kernel/QLMClass.h"
#include "quilma/kernel/QLMKernelInterface.h"
#include "quilma/kernel/QLMMethod.h"
#include "quilma/kernel/QLMParameter.h"
#include "quilma/kernel/QLMSemanticInfo.h"

namespace
{
const char* const kNoAnalysis = "OCL analysis is not installed.";

// A method's condition: cleared by an empty text, else analysed.
BOOL SetConditionText(QLMMethod* method, BOOL postcondition, const CString& text, CString& error, CString& code,
                      QLMType** type)
{
    if (text.IsEmpty())
    {
        QLMSemanticInfo* record = postcondition ? method->GetPostcondition() : method->GetPrecondition();
        record->SetExpression(CString());
        record->SetTranslation(CString());
        return TRUE;
    }
    if (type != nullptr)
        *type = nullptr;
    IConstraintAnalysis* analysis = GetConstraintAnalysis();
    if (analysis == nullptr)
    {
        error = kNoAnalysis;
        return FALSE;
    }
    return analysis->TranslateCondition(method, postcondition, text, error, code, type);
}

// A value of the expected type in the class's context. An accepted value
// whose translation needs temporary declarations shows them in a message box.
BOOL CheckValueText(const CString& text, QLMType* expected, QLMClass* cls, QLMProjectEntity* entity, CString& error)
{
    IConstraintAnalysis* analysis = GetConstraintAnalysis();
    if (analysis == nullptr)
    {
        error = kNoAnalysis;
        return FALSE;
    }
    CString declarations;
    if (!analysis->CheckValue(text, expected, cls, entity, error, &declarations))
        return FALSE;
    QLMKernelInterface* kernel = GetKernelInterface();
    IKernelApplication* application = kernel != nullptr ? kernel->GetApplication() : nullptr;
    if (!declarations.IsEmpty() && application != nullptr)
        application->ShowMessage(declarations);
    return TRUE;
}
} // namespace

int QLMClass::CheckInvariant(const CString& text, CString& message)
{
    if (text.IsEmpty())
        return 1;
    IConstraintAnalysis* analysis = GetConstraintAnalysis();
    CString error;
    if (analysis == nullptr)
        message = kNoAnalysis;
    else if (!analysis->Parse(text, error))
        message = "Class invariant: \r\n" + error;
    else
        message = "//Class invariant analysis results\r\n";
    return 0;
}

int QLMClass::TranslateInvariant(const CString& text, CString& message, CString& declarations, int /*kind*/,
                                 QLMType** type)
{
    if (text.IsEmpty())
    {
        QLMSemanticInfo* invariant = GetInvariant();
        invariant->SetExpression(CString());
        invariant->SetTranslation(CString());
        return 1;
    }
    IConstraintAnalysis* analysis = GetConstraintAnalysis();
    if (analysis == nullptr)
    {
        if (type != nullptr)
            *type = nullptr;
        message = kNoAnalysis;
        return 0;
    }
    return analysis->TranslateInvariant(this, text, message, declarations, type);
}

BOOL QLMMethod::SetPreconditionText(const CString& text, CString& error, CString& code, int /*kind*/,
                                    QLMType** type)
{
    return SetConditionText(this, FALSE, text, error, code, type);
}

BOOL QLMMethod::SetPostconditionText(const CString& text, CString& error, CString& code, int /*kind*/,
                                     QLMType** type)
{
    // The captures of the last analysis go; a refused condition leaves none.
    GetSnapshotDeclarations().RemoveAll();
    const BOOL accepted = SetConditionText(this, TRUE, text, error, code, type);
    if (!accepted)
        GetSnapshotDeclarations().RemoveAll();
    return accepted;
}

BOOL QLMParameter::SetDefaultValueText(const CString& text, CString& error)
{
    if (!text.IsEmpty())
    {
        QLMProjectEntity* member = GetOwner();
        auto* cls = dynamic_cast<QLMClass*>(member != nullptr ? member->GetOwner() : nullptr);
        if (!CheckValueText(text, GetType(), cls, this, error))
            return FALSE;
    }
    GetDefaultValue()->SetExpression(text);
    return TRUE;
}

BOOL QLMAttribute::SetInitialValueText(const CString& text, CString& error)
{
    if (!text.IsEmpty() && !CheckValueText(text, GetType(), dynamic_cast<QLMClass*>(GetOwner()), this, error))
        return FALSE;
    GetInitialValue()->SetExpression(text);
    return TRUE;
}

int QLMAssociation::CheckAlternativePath(const CString& path, CString& message)
{
    if (path.IsEmpty())
    {
        message = "Alternative Path: This is not a path!";
        return 0;
    }
    IConstraintAnalysis* analysis = GetConstraintAnalysis();
    if (analysis == nullptr)
    {
        message = kNoAnalysis;
        return 0;
    }
    return analysis->CheckAlternativePath(this, path, message);
}
