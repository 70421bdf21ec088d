/*
 * Provides the default behaviour of a constraint node: storing its text and position, running a
 * check, and testing the resulting types. A check first calls Translate, which fills the node's
 * types and texts, and only on success CheckConformance, which reads those types and may replace a
 * nested collection with a flat one.
 */
#include "quilma/ocl/EAExpression.h"

#include "framework/core/Assert.h"
#include "quilma/kernel/QLMType.h"
#include "quilma/ocl/CppTranslation.h"
#include "quilma/ocl/OclCollections.h"
#include "quilma/ocl/OclMessages.h"
#include "quilma/ocl/OclTypes.h"
#include "quilma/ocl/TranslationContext.h"

#include <cstring>

EAExpression::~EAExpression() = default;

void EAExpression::SetText(const CString& text)
{
    m_strText = text;
}

// Adds up the lengths first so that the buffer is resized once: appending "cd" and "e" to "ab"
// sizes it to 5 and copies at offsets 2 and 4. A piece viewing the text itself could dangle after
// that resize.
void AppendPieces(CString& text, std::initializer_list<std::string_view> pieces)
{
    std::size_t added = 0;
    for (std::string_view piece : pieces)
        added += piece.size();
    const std::size_t old = std::size_t(text.GetLength());
    char* at = text.GetBufferSetLength(int(old + added)) + old;
    for (std::string_view piece : pieces)
    {
        // An empty view may hold a null pointer, which memcpy must not be given even for zero
        // bytes.
        if (!piece.empty())
            std::memcpy(at, piece.data(), piece.size());
        at += piece.size();
    }
}

CString EAExpression::GetText() const
{
    return m_strText;
}

BOOL EAExpression::IsKind(const CString&) const
{
    return FALSE;
}

void EAExpression::SetPosition(int nLine, int nOffset, int nLength)
{
    m_nLine = nLine;
    m_nOffset = nOffset;
    m_nLength = nLength;
}

void EAExpression::CopyPosition(const EAExpression& other)
{
    SetPosition(other.m_nLine, other.m_nOffset, other.m_nLength);
}

BOOL EAExpression::CheckExpression(QLMType* pType, QLMType* pExpected, TranslationContext& context)
{
    return Translate(pType, pExpected, context) && CheckConformance(context);
}

BOOL EAExpression::CheckExpression(QLMType* pType, TranslationContext& context)
{
    return Translate(pType, context) && CheckConformance(context);
}

BOOL EAExpression::CheckCondition(QLMType* pType, QLMType* pExpected, TranslationContext& context)
{
    return Translate(pType, pExpected, context) && CheckConformance(context);
}

BOOL EAExpression::CheckCondition(QLMType* pType, TranslationContext& context)
{
    return Translate(pType, context) && CheckConformance(context);
}

BOOL EAExpression::CheckPath(QLMType* pType, QLMType* pExpected, TranslationContext& context)
{
    return Translate(pType, pExpected, context) && CheckConformance(context);
}

BOOL EAExpression::CheckPath(QLMType* pType, TranslationContext& context)
{
    return Translate(pType, context) && CheckConformance(context);
}

BOOL EAExpression::Translate(QLMType* pType, QLMType*, TranslationContext& context)
{
    // The flag is set only while this node's base form is handing over, so finding it set means
    // the call came back without meeting an override. It is kept per node, so translating child
    // nodes does not trip it.
    if (m_bInBaseTranslate)
        return AfxAssertFailedLine(__FILE__, __LINE__, "a node kind that is never checked");
    m_bInBaseTranslate = true;
    const BOOL result = Translate(pType, context);
    m_bInBaseTranslate = false;
    return result;
}

BOOL EAExpression::Translate(QLMType* pType, TranslationContext& context)
{
    if (m_bInBaseTranslate)
        return AfxAssertFailedLine(__FILE__, __LINE__, "a node kind that is never checked");
    m_bInBaseTranslate = true;
    // This form has no expected type to pass on, so the environment type stands in for it.
    const BOOL result = Translate(pType, pType, context);
    m_bInBaseTranslate = false;
    return result;
}

namespace
{
// The conformance test of one type cell; may flatten a collection of
// collections in place.
BOOL ConformingType(EAExpression& node, QLMType* pType, void (EAExpression::*set)(QLMType*),
                    TranslationContext& context)
{
    if (pType == nullptr)
        return TRUE;
    QLMType* undefined = OclTypes::Undefined(pType);
    if (undefined == nullptr)
        return TRUE;
    // For a collection the element type is what gets tested, so a collection of undefined elements
    // is an error too.
    if (QLMType* element = OclCollections::ElementType(pType))
    {
        if (OclTypes::ConformsTo(element, undefined))
            return context.GetTranslation()->Error(&node, OclErrorId(5), node.GetText().GetString());
        if (OclCollections::IsCollectionInstance(element))
        {
            QLMType* flat = OclCollections::Flatten(pType);
            // The setter passed in decides which of the node's two type cells receives the flat
            // collection.
            if (flat == nullptr)
                AfxAssertFailedLine(__FILE__, __LINE__, "a nested collection of no known kind");
            (node.*set)(flat);
        }
        return TRUE;
    }
    if (OclTypes::ConformsTo(pType, undefined))
        return context.GetTranslation()->Error(&node, OclErrorId(5), node.GetText().GetString());
    return TRUE;
}
} // namespace

BOOL EAExpression::CheckConformance(TranslationContext& context)
{
    // Asked of every node: the kind names are made once.
    static const CString literalCollection("EALiteralCollection");
    static const CString let("EALetExpression");
    // These two kinds skip both tests, so their types are neither rejected nor flattened here.
    if (IsKind(literalCollection) || IsKind(let))
        return TRUE;
    // The result type goes first, and its failure ends the test, so one call reports at most one
    // error.
    if (!ConformingType(*this, m_pType, &EAExpression::SetType, context))
        return FALSE;
    return ConformingType(*this, m_pEnvironmentType, &EAExpression::SetEnvironmentType, context);
}
