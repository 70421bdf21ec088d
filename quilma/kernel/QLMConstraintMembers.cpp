// The model's OCL constraints: the thin members of classes, methods,
// attributes and parameters that hand a text to the OCL analysis and store
// what it accepts.

#include "quilma/kernel/QLMAssociation.h"
#include "quilma/kernel/QLMAttribute.h"
#include "quilma/kernel/QLMRole.h"
#include "quilma/ocl/CppAlternativePath.h"
#include "quilma/ocl/OclCollections.h"
#include "framework/core/Assert.h"
#include "quilma/kernel/QLMClass.h"
#include "quilma/kernel/QLMMethod.h"
#include "quilma/kernel/QLMParameter.h"
#include "quilma/kernel/QLMSemanticInfo.h"
#include "quilma/ocl/OclAnalysis.h"
#include "quilma/ocl/TranslationContext.h"

namespace
{
// A value check (kind 2) of an OCL text against the expected type, in the
// class's context: FALSE with the error text, or TRUE.
BOOL CheckValueText(const CString& text, QLMType* expected, QLMClass* cls, QLMProjectEntity* entity, CString& error)
{
    OclAnalysisResult result;
    OclAnalysis::Run(text, TranslationContext::MessageParameter, cls, entity, nullptr,
                     "//Message Parameter analysis results\r\n", nullptr, result);
    if (result.nStatus == OclAnalysisResult::SyntaxError)
    {
        error = "Message Parameter: " + result.strParseError;
        return FALSE;
    }
    if (result.nStatus == OclAnalysisResult::CheckFailed)
    {
        error = result.strMessages;
        return FALSE;
    }
    if (result.pType == nullptr || expected == nullptr || !result.pType->ConformsTo(expected))
    {
        error = "Parameter Mesage: not a compatible type";
        return FALSE;
    }
    return TRUE;
}

// A method's condition (kinds 3 and 4) under its title and flag names.
BOOL SetConditionText(QLMMethod* method, QLMSemanticInfo* record, int kind, const char* title, const char* flag,
                      const CString& text, CString& error, CString& code, QLMType** type)
{
    if (text.IsEmpty())
    {
        record->SetExpression(CString());
        record->SetTranslation(CString());
        return TRUE;
    }
    if (type != nullptr)
        *type = nullptr;
    OclAnalysisResult result;
    OclAnalysis::Run(text, kind, dynamic_cast<QLMType*>(method->GetOwner()), method, method,
                     CString("//") + title + " analysis results\r\n", nullptr, result);
    BOOL accepted = FALSE;
    if (result.nStatus == OclAnalysisResult::SyntaxError)
        error = CString(title) + ": \r\n" + result.strParseError;
    else if (result.nStatus == OclAnalysisResult::CheckFailed)
        error = result.strMessages;
    else
    {
        if (type != nullptr)
            *type = result.pType;
        if (result.pType == nullptr || !result.pType->IsBoolean())
            error = CString(title) + ": not a boolean expression";
        else
            accepted = TRUE;
    }
    if (!accepted)
    {
        record->SetExpression(CString());
        record->SetTranslation(CString());
        return FALSE;
    }
    code = OclAnalysis::BuildCheck(result, flag);
    record->SetExpression(text);
    record->SetTranslation(code);
    return TRUE;
}
} // namespace

int QLMClass::CheckInvariant(const CString& text, CString& message)
{
    if (text.IsEmpty())
        return 1;
    CString error;
    if (!OclAnalysis::Parse(text, error))
        message = "Class invariant: \r\n" + error;
    else
        message = "//Class invariant analysis results\r\n";
    return 0;
}

int QLMClass::TranslateInvariant(const CString& text, CString& message, CString& declarations, int /*kind*/,
                                 QLMType** type)
{
    QLMSemanticInfo* invariant = GetInvariant();
    if (text.IsEmpty())
    {
        invariant->SetExpression(CString());
        invariant->SetTranslation(CString());
        return 1;
    }
    if (type != nullptr)
        *type = nullptr;
    OclAnalysisResult result;
    OclAnalysis::Run(text, TranslationContext::ClassInvariant, this, this, nullptr,
                     "//Class invariant analysis results\r\n", nullptr, result);
    int accepted = 0;
    if (result.nStatus == OclAnalysisResult::SyntaxError)
        message = "Class invariant: \r\n" + result.strParseError;
    else if (result.nStatus == OclAnalysisResult::CheckFailed)
        message = result.strMessages;
    else
    {
        if (type != nullptr)
            *type = result.pType;
        if (result.pType == nullptr || !result.pType->IsBoolean())
            message = "Class invariant: not a boolean expression";
        else
            accepted = 1;
    }
    if (result.nStatus != OclAnalysisResult::SyntaxError)
        declarations = result.strWarnings;
    if (!accepted)
    {
        invariant->SetTranslation(CString());
        invariant->SetExpression(CString());
        return 0;
    }
    invariant->SetTranslation(OclAnalysis::BuildCheck(result, "bClassInvariant"));
    invariant->SetExpression(text);
    return 1;
}

BOOL QLMMethod::SetPreconditionText(const CString& text, CString& error, CString& code, int /*kind*/,
                                    QLMType** type)
{
    return SetConditionText(this, GetPrecondition(), TranslationContext::Precondition, "Precondition",
                            "bPrecondition", text, error, code, type);
}

BOOL QLMMethod::SetPostconditionText(const CString& text, CString& error, CString& code, int /*kind*/,
                                     QLMType** type)
{
    // The captures of the last analysis go; a refused condition leaves none.
    GetSnapshotDeclarations().RemoveAll();
    const BOOL accepted = SetConditionText(this, GetPostcondition(), TranslationContext::Postcondition,
                                           "Postcondition", "bPostcondition", text, error, code, type);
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
    QLMRole* server = GetServerRole();
    CppAlternativePath translation;
    OclAnalysisResult result;
    OclAnalysis::Run(path, TranslationContext::AlternativePath, server->GetRoleClass(), this, nullptr,
                     "//Alternative Path analysis results\r\n", nullptr, result, &translation);
    if (result.nStatus == OclAnalysisResult::SyntaxError)
    {
        message = "Alternative Path: " + result.strParseError;
        return 0;
    }
    if (result.nStatus == OclAnalysisResult::CheckFailed)
    {
        message = result.strMessages + "This is not a path!";
        return 0;
    }
    if (path == server->GetName())
    {
        message = "The association can't be an alternative for itself!";
        return 0;
    }
    CString code = result.nSplit ? result.strValue : result.strCode;
    ASSERT(!code.IsEmpty());
    const CString last = code.IsEmpty() ? CString() : code.Right(1);
    if (last != "." && last != ">")
        code += translation.GetPointerFlag() ? "->" : ".";
    SetPathCode(code);
    server->SetAggregation(translation.GetAggregation());
    server->SetQualified(translation.GetEndFlag());
    server->GetMultiplicityInfo()->SetExpression(translation.GetMultiplicity());
    if (translation.GetOrderingType() >= 0 && translation.GetOrderingType() <= 3)
        server->SetOrdering(translation.GetOrderingType());
    // The class at the end of the path; a collection ends at its elements.
    QLMType* end = result.pType;
    if (QLMType* element = OclCollections::ElementType(end))
        end = element;
    if (auto* cls = dynamic_cast<QLMInheritableType*>(end))
        GetClientRole()->SetRoleClass(cls);
    return 1;
}
