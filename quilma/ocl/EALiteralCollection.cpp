/*
 * Turns a collection literal into statements that declare a fresh variable and append the items to
 * it; the variable's name is the value of the expression. Items are checked first, because the
 * first one fixes the element type that the declaration needs. The node is therefore split: its
 * code must be emitted before the text that uses its value.
 */
#include "quilma/ocl/EALiteralCollection.h"

#include "quilma/ocl/EACollection.h"
#include "quilma/ocl/EAExpressionList.h"
#include "quilma/ocl/EAFeatureCall.h"
#include "quilma/ocl/EAIntervalExpression.h"
#include "framework/core/Assert.h"
#include "quilma/kernel/QLMType.h"
#include "quilma/ocl/CppTranslation.h"
#include "quilma/ocl/OclCollections.h"
#include "quilma/ocl/OclMessages.h"
#include "quilma/ocl/OclTypes.h"
#include "quilma/ocl/TranslationContext.h"

namespace
{
// The numbers of an interval, each appended to the collection in turn.
CString IntervalItems(EAIntervalExpression* interval, const CString& variable)
{
    // With the collection in _vAux_4 and the counter _vAux_5, the interval 1..3 becomes a loop
    // from _vAux_5 = 1 while _vAux_5 <= 3 whose body is _vAux_4.append( _vAux_5), so both bounds
    // are included. A lower bound above the upper one appends nothing.
    EAExpression* lower = interval->GetLeftOperand();
    EAExpression* upper = interval->GetRightOperand();
    CString counter;
    counter.Format("_vAux_%d", EAFeatureCall::NextAuxNumber());
    CString code;
    // A split bound needs its statements ahead of the loop header that names its value.
    for (EAExpression* bound : {lower, upper})
        if (bound->IsSplit())
            code += bound->GetCode();
    code += "for ( " + OclTypes::CppTypeName(interval->GetType()) + " " + counter + " = " +
            lower->GetResultText() + "; " + counter + " <= " + upper->GetResultText() + "; ++" + counter + ")\r\n\t" +
            variable + ".append( " + counter + ");\r\n";
    return code;
}
} // namespace

EALiteralCollection::~EALiteralCollection()
{
    // Kind and items belong to this node; either may be null.
    delete m_pKind;
    delete m_pItems;
}

BOOL EALiteralCollection::Translate(QLMType* pType, TranslationContext& context)
{
    CppTranslation& t = *context.GetTranslation();
    CString variable;
    variable.Format("_vAux_%d", EAFeatureCall::NextAuxNumber());
    SetValue(variable);
    SetCode(CString());
    SetSplit(1);
    // Kept apart from the code because the appends must follow the declaration, whose type is
    // known only after the loop.
    CString appends;
    QLMType* element = nullptr;
    if (m_pItems != nullptr && m_pItems->GetCount() > 0)
    {
        // The permission has to be given before the list is checked, since an interval without it
        // fails its own translation.
        for (EAExpression* item : m_pItems->GetElements())
            if (item->IsKind("EAIntervalExpression"))
                t.AllowInterval(item);
        if (!context.Check(m_pItems, pType))
            return FALSE;
        element = m_pItems->GetElements().front()->GetType();
        std::size_t index = 0;
        for (EAExpression* item : m_pItems->GetElements())
        {
            // Types are compared by identity with no conversion, so a literal mixing Integer and
            // Real items, such as 1 and 2.5, is an error.
            if (item->GetType() != element)
                return t.Error(this, OclErrorId(28));
            // The collection holds its objects by pointer and its values
            // plainly; neither an object held by value nor a collection is one.
            if (m_pItems->IsObjectValue(index++))
                return t.Error(item, OclErrorId(59), OclTypes::TypeName(item->GetType()).GetString(),
                               "an object held by value is not one of the objects a literal collection holds");
            if (OclTypes::IsCollectionType(item->GetType()))
                return t.Error(item, OclErrorId(59), OclTypes::TypeName(item->GetType()).GetString(),
                               "a literal collection holds single values, not collections");
            if (item->IsKind("EAIntervalExpression"))
            {
                appends += IntervalItems(static_cast<EAIntervalExpression*>(item), variable);
                continue;
            }
            if (item->IsSplit())
                AppendCode(item->GetCode());
            appends += variable + ".append( " + item->GetResultText() + ");\r\n";
        }
    }
    else
        element = OclTypes::Undefined(pType);
    if (OclCollections::IsCollectionInstance(element))
        element = OclCollections::ElementType(element);
    // A missing kind becomes -1 and so fails the range test below.
    const int kind = m_pKind != nullptr ? m_pKind->GetKind() : -1;
    if (kind < EACollection::Sequence || kind > EACollection::Collection)
        return AfxAssertFailedLine("EALiteralCollection", __LINE__, "collection kind");
    QLMType* result = OclCollections::CollectionOf(kind, element);
    if (result == nullptr)
        return AfxAssertFailedLine("EALiteralCollection", __LINE__, "no collection template");
    SetType(result);
    // By now the code holds the statements of the split items; the declaration comes next and the
    // appends last.
    AppendCode(OclTypes::CppTypeName(result) + " " + variable + ";\r\n" + appends);
    // The collection is a variable of its own, whatever its items were reached through.
    t.SetPointerFlag(0);
    return TRUE;
}
