#pragma once
// A call "name(arguments)" or "name(declarators | arguments)". The name is
// the text; empty parentheses give an empty argument list.

#include "quilma/ocl/EAFeatureCall.h"

class CppTranslation;
class QLMMember;

class EAFunctionCall : public EAFeatureCall
{
public:
    ~EAFunctionCall() override;

    // A collection operation that iterates is checked with the element
    // type as the expected type; no conformance test follows a call.
    BOOL CheckExpression(QLMType* pType, QLMType* pExpected, TranslationContext& context) override;
    BOOL CheckExpression(QLMType* pType, TranslationContext& context) override;
    BOOL CheckCondition(QLMType* pType, QLMType* pExpected, TranslationContext& context) override;
    BOOL CheckCondition(QLMType* pType, TranslationContext& context) override;
    BOOL Translate(QLMType* pType, QLMType* pExpected, TranslationContext& context) override;

    // The iterator and accumulator declarations before "|"; none without "|".
    void SetDeclarators(EAExpressionList* pDeclarators) { m_pDeclarators = pDeclarators; }
    EAExpressionList* GetDeclarators() const { return m_pDeclarators; }
    void SetArguments(EAExpressionList* pArguments) { m_pArguments = pArguments; }
    EAExpressionList* GetArguments() const { return m_pArguments; }

private:
    // A call named as one of the iterating operations, on a collection.
    BOOL IsIteratorCall(QLMType* pType) const;
    BOOL CheckWith(QLMType* pType, QLMType* pExpected, TranslationContext& context);
    BOOL CheckDeclarators(QLMMember* pCandidate, QLMType* pElement, TranslationContext& context);
    void ReleaseDeclarators(TranslationContext& context);
    // Where the navigation this call ends starts, with the prefix its names
    // take: self's class at the top of a constraint or in a body with
    // declarators; inside a body without them, its collection, whose
    // elements' members the names reach. Null where there is neither.
    QLMType* StartEnvironment(TranslationContext& context, CString& prefix) const;
    BOOL CheckArgumentTypes(QLMType* pType, QLMMember* pCandidate, TranslationContext& context, BOOL& bFailed);
    // The operations of OclAny and of the predefined classes, with texts
    // of their own; bDone is set when the whole call text is written.
    BOOL TranslateOclAnyOperation(QLMType* pType, QLMMember* pMember, TranslationContext& context, BOOL& bDone);
    void TranslatePredefinedTypeOperation(QLMMember* pMember, BOOL& bDone);
    CString CallSignature() const;
    // The loop of an iterating operation: the header before the body is
    // checked (it names the element and result variables), then the body
    // and the end of the loop.
    void BuildIterationHeader(QLMType* pType, CString& element, CString& result, CppTranslation& translation);
    void BuildIterationBody(const CString& element, const CString& result);
    // The result type of a collection operation, re-instantiated for the
    // element type; FALSE after an internal error.
    BOOL ApplyCollectionResultType(QLMType* pType, QLMType* pExpected, QLMMember* pCandidate,
                                   TranslationContext& context);
    int m_nDeclared = 0;
    // The loops of the iterators after the first (exists and forAll).
    int m_nInnerLoops = 0;

    EAExpressionList* m_pDeclarators = nullptr;
    EAExpressionList* m_pArguments = nullptr;
};
