/*
 * Turns OCL text into C++: Run parses it to a tree, checks and translates that tree in the given
 * context, and copies the outcome into a result that BuildCheck can wrap as a Boolean check. The
 * status tells which step ended the run, and type and code are filled only after a full
 * translation.
 */
#include "quilma/ocl/OclAnalysis.h"

#include "quilma/ocl/CppTranslation.h"
#include "quilma/ocl/EAExpression.h"
#include "quilma/ocl/EAFeatureCall.h"
#include "quilma/ocl/OclGrammar.h"
#include "quilma/ocl/OclTypes.h"
#include "quilma/ocl/OclVisibleTypes.h"
#include "quilma/ocl/TranslationContext.h"

#include <memory>

void OclAnalysis::Run(const CString& text, int nKind, QLMType* pContextClass, QLMProjectEntity* pEntity,
                      QLMMethod* pMethod, const CString& header, OclMarkList* pMarks, OclAnalysisResult& result,
                      CppTranslation* pTranslation)
{
    // Nothing of an earlier run stays in a reused result.
    result = OclAnalysisResult();
    EAExpression* parsed = nullptr;
    if (ParseOcl(text.GetString(), &parsed, &result.strParseError) != 0 || parsed == nullptr)
    {
        delete parsed;
        result.nStatus = OclAnalysisResult::SyntaxError;
        return;
    }
    // From here on each return frees the tree.
    std::unique_ptr<EAExpression> root(parsed);
    EAFeatureCall::ResetAuxNumber();
    std::unique_ptr<CppTranslation> own;
    if (pTranslation == nullptr)
    {
        // This record ends with the call, so its messages and warnings are copied into the result
        // before the returns below.
        own = std::make_unique<CppTranslation>(pMarks);
        pTranslation = own.get();
    }
    pTranslation->SetMessages(header);
    OclTypes::Scope lookups;
    OclVisibleTypes::Scope visibleTypes;
    // A transition's conditions name the transition; the states come from it.
    const bool transition =
        nKind == TranslationContext::TransitionPrecondition || nKind == TranslationContext::TransitionPostcondition;
    TranslationContext context = transition ? TranslationContext(pContextClass, nullptr, pEntity, pTranslation)
                                            : TranslationContext(pContextClass, pEntity, pTranslation);
    context.SetKind(nKind);
    context.SetMethod(pMethod);
    // An alternative path's root is a path too, so that a lone role
    // reports its ends.
    const BOOL ok = nKind == TranslationContext::AlternativePath ? root->CheckPath(pContextClass, context)
                                                                 : root->CheckExpression(pContextClass, context);
    result.strMessages = pTranslation->GetMessages();
    result.strWarnings = pTranslation->GetWarnings();
    if (!ok)
    {
        result.nStatus = OclAnalysisResult::CheckFailed;
        return;
    }
    result.nStatus = OclAnalysisResult::Translated;
    result.pType = root->GetType();
    result.strCode = root->GetCode();
    result.strValue = root->GetValue();
    result.nSplit = root->IsSplit();
}

BOOL OclAnalysis::Parse(const CString& text, CString& error)
{
    EAExpression* parsed = nullptr;
    const int status = ParseOcl(text.GetString(), &parsed, &error);
    // Only the status is wanted; the tree goes on success and failure alike.
    delete parsed;
    return status == 0;
}

CString OclAnalysis::BuildCheck(const OclAnalysisResult& result, const char* pszFlag)
{
    const CString flag = pszFlag;
    const CString head = "Boolean " + flag + " = FALSE;\r\n{\r\n";
    if (result.nSplit)
        return head + result.strCode + "\r\n" + flag + " = " + result.strValue + ";\r\n}\r\n";
    // Code that already declares the flag is a complete check and is returned alone; another head
    // would declare the flag twice. Plain code such as a > 0 with the flag bOk gets the head and
    // then bOk = a > 0; inside the block.
    if (result.strCode.Find(("Boolean " + flag).GetString()) >= 0)
        return result.strCode;
    return head + flag + " = " + result.strCode + ";\r\n}\r\n";
}
