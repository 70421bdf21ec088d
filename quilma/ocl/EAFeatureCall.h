#pragma once
// A feature of a receiver: the base of identifiers and function calls, and
// itself the path call "Type::feature" (the type specifier before "::" is
// the path, the identifier or function call after it the path feature).

#include "quilma/ocl/EAPrimaryExpression.h"

class EAExpressionList;
class EATypeSpecifier;
class QLMProjectEntity;

class EAFeatureCall : public EAPrimaryExpression
{
public:
    ~EAFeatureCall() override;

    // The path call "Type::feature".
    BOOL Translate(QLMType* pType, QLMType* pExpected, TranslationContext& context) override;
    // The model element the name resolved to.
    virtual void SetFeature(QLMProjectEntity* pFeature) { m_pFeature = pFeature; }
    virtual QLMProjectEntity* GetFeature() const { return m_pFeature; }
    // The implicit collect: appends the loop that applies the feature text
    // to every element of the collection (the node's prefix, its separator
    // removed) and answers the name of the Bag it fills.
    CString BuildCollectLoop(QLMType* pCollection, const CString& feature);

    // The expressions in square brackets behind a name.
    void SetQualifiers(EAExpressionList* pQualifiers) { m_pQualifiers = pQualifiers; }
    EAExpressionList* GetQualifiers() const { return m_pQualifiers; }
    void SetPath(EATypeSpecifier* pPath) { m_pPath = pPath; }
    EATypeSpecifier* GetPath() const { return m_pPath; }
    void SetPathFeature(EAExpression* pFeature) { m_pPathFeature = pFeature; }
    EAExpression* GetPathFeature() const { return m_pPathFeature; }

    // The process-wide counter that numbers the auxiliary names of one
    // translation: returns its value, then counts on. The constraint
    // analyses reset it before each translation.
    static int NextAuxNumber();
    static void ResetAuxNumber();

protected:
    // The element a feature node resolved to (null for any other node).
    static QLMProjectEntity* OwnFeature(EAExpression* pNode);

private:
    QLMProjectEntity* m_pFeature = nullptr;
    EAExpressionList* m_pQualifiers = nullptr;
    EATypeSpecifier* m_pPath = nullptr;
    EAExpression* m_pPathFeature = nullptr;
};
