#include "quilma/ocl/EALiteralCollection.h"

#include "quilma/ocl/EACollection.h"
#include "quilma/ocl/EAExpressionList.h"
#include "quilma/ocl/EAFeatureCall.h"
#include "framework/core/Assert.h"
#include "quilma/kernel/QLMType.h"
#include "quilma/ocl/CppTranslation.h"
#include "quilma/ocl/OclCollections.h"
#include "quilma/ocl/OclMessages.h"
#include "quilma/ocl/OclTypes.h"
#include "quilma/ocl/TranslationContext.h"

EALiteralCollection::~EALiteralCollection()
{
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
    CString appends;
    QLMType* element = nullptr;
    if (m_pItems != nullptr && m_pItems->GetCount() > 0)
    {
        if (!context.Check(m_pItems, pType))
            return FALSE;
        element = m_pItems->GetElements().front()->GetType();
        for (EAExpression* item : m_pItems->GetElements())
        {
            if (item->GetType() != element)
                return t.Error(this, OclErrorId(28));
            if (item->IsSplit())
                AppendCode(item->GetCode());
            appends += variable + ".append( " + item->GetResultText() + ");\r\n";
        }
    }
    else
        element = OclTypes::Undefined(pType);
    if (OclCollections::IsCollectionInstance(element))
        element = OclCollections::ElementType(element);
    const int kind = m_pKind != nullptr ? m_pKind->GetKind() : -1;
    if (kind < EACollection::Sequence || kind > EACollection::Collection)
        return AfxAssertFailedLine("EALiteralCollection", __LINE__, "collection kind");
    QLMType* result = OclCollections::CollectionOf(kind, element);
    if (result == nullptr)
        return AfxAssertFailedLine("EALiteralCollection", __LINE__, "no collection template");
    SetType(result);
    AppendCode(OclTypes::CppTypeName(result) + " " + variable + ";\r\n" + appends);
    return TRUE;
}
