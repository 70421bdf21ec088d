/*
 * Translates the path call "Type::feature" and supplies what identifiers and function calls share:
 * the auxiliary number counter and the loop of an implicit collect. Translate checks the path
 * first, then takes one of three ways: a label of an enumeration, a feature of the receiver seen
 * as the path's type, or that feature on each element of a collection. The last way needs the
 * result type set before BuildCollectLoop, which declares its variable with that type. The loop
 * becomes the node's code and the Bag's name its value.
 */
#include "quilma/ocl/EAFeatureCall.h"

#include "quilma/ocl/EAExpressionList.h"
#include "quilma/ocl/EAIdentifier.h"
#include "quilma/ocl/EATypeSpecifier.h"
#include "framework/core/Assert.h"
#include "quilma/kernel/QLMEnumeratedType.h"
#include "quilma/kernel/QLMType.h"
#include "quilma/ocl/CppTranslation.h"
#include "quilma/ocl/OclCollections.h"
#include "quilma/ocl/OclMessages.h"
#include "quilma/ocl/OclTypes.h"
#include "quilma/ocl/TranslationContext.h"

namespace {
// Names built from this number differ only between two resets, so a reset in the middle of a
// translation would let names repeat.
int g_nAuxNumber = 0;
}

int EAFeatureCall::NextAuxNumber()
{
    return g_nAuxNumber++;
}

void EAFeatureCall::ResetAuxNumber()
{
    g_nAuxNumber = 0;
}

// The node owns its qualifiers, path and path feature. The resolved feature is an element of the
// model and is not deleted here.
EAFeatureCall::~EAFeatureCall()
{
    delete m_pQualifiers;
    delete m_pPath;
    delete m_pPathFeature;
}

BOOL EAFeatureCall::Translate(QLMType* pType, QLMType* pExpected, TranslationContext& context)
{
    if (m_pPath == nullptr || m_pPathFeature == nullptr)
        return AfxAssertFailedLine(__FILE__, __LINE__, "a path call without its path");
    if (!context.Check(m_pPath, pType, pExpected))
        return FALSE;
    QLMType* path = m_pPath->GetEnvironmentType();
    // "Enumeration::label": one of the enumeration's labels.
    if (auto* enumeration = dynamic_cast<QLMEnumeratedType*>(path))
    {
        auto* label = dynamic_cast<EAIdentifier*>(m_pPathFeature);
        if (label == nullptr || label->GetQualifiers() != nullptr || label->GetLiteralMarker() != 0)
            return context.GetTranslation()->Error(m_pPathFeature, OclErrorId(60),
                                                   m_pPathFeature->GetText().GetString(),
                                                   enumeration->GetName().GetString());
        if (!OclTypes::TranslateEnumerationLabel(enumeration, m_pPathFeature->GetText(), this,
                                                 *context.GetTranslation()))
            return FALSE;
        return TRUE;
    }
    const CString pathText = m_pPath->GetCode() + "::";
    SetCode(CString());
    // The receiver is of the path's type or derived from it. The feature is written behind the
    // receiver and the path, so "this->" and "Base" give the prefix "this->Base::".
    if (pType != nullptr && path != nullptr && pType->ConformsTo(path))
    {
        m_pPathFeature->SetPrefix(GetPrefix() + pathText);
        if (!context.Check(m_pPathFeature, path, pExpected))
            return FALSE;
        SetType(m_pPathFeature->GetType());
        // The call takes over the type, feature and split state of its path feature, so that an
        // enclosing node can read them here.
        SetFeature(OwnFeature(m_pPathFeature));
        AppendCode(m_pPathFeature->GetCode());
        if (m_pPathFeature->IsSplit())
        {
            SetValue(m_pPathFeature->GetValue());
            SetSplit(1);
        }
        return TRUE;
    }
    QLMType* element = OclCollections::IsCollectionInstance(pType) ? OclCollections::ElementType(pType) : nullptr;
    if (element != nullptr && path != nullptr && element->ConformsTo(path))
    {
        // Applied to every element: the implicit collect of "Path::feature".
        m_pPathFeature->SetPrefix(pathText);
        m_pPathFeature->SetSplit(0);
        m_pPathFeature->SetValue(CString());
        if (!context.Check(m_pPathFeature, path, pExpected))
            return FALSE;
        // Only the feature's code is handed to the loop, so statements it needed first would have
        // no place there.
        if (m_pPathFeature->IsSplit())
            return AfxAssertFailedLine(__FILE__, __LINE__, "a path feature with statements of its own");
        QLMType* bag = OclCollections::CollectionOf(OclCollections::Bag, m_pPathFeature->GetType());
        if (bag == nullptr)
            return AfxAssertFailedLine(__FILE__, __LINE__, "no Bag template");
        // BuildCollectLoop reads this type for the declaration of its result variable, so it is
        // set before the call.
        SetType(bag);
        SetFeature(OwnFeature(m_pPathFeature));
        SetValue(BuildCollectLoop(pType, m_pPathFeature->GetCode()));
        SetSplit(1);
        return TRUE;
    }
    return context.GetTranslation()->Error(m_pPathFeature, OclErrorId(6),
                                           m_pPathFeature->GetText().GetString(),
                                           OclTypes::TypeName(pType).GetString());
}

QLMProjectEntity* EAFeatureCall::OwnFeature(EAExpression* pNode)
{
    auto* feature = dynamic_cast<EAFeatureCall*>(pNode);
    return feature != nullptr ? feature->GetFeature() : nullptr;
}

CString EAFeatureCall::BuildCollectLoop(QLMType* pCollection, const CString& feature)
{
    if (GetType() == nullptr)
        AfxAssertFailedLine(__FILE__, __LINE__, "an implicit collect without its result type");
    // One number serves all four names of a loop: 3 gives _vAux_3, _itB_3, _itE_3 and
    // _pCollElement_3.
    CString number;
    number.Format("%d", NextAuxNumber());
    // The collection is the prefix without its separator, so "this->items." becomes "this->items"
    // and ".begin()" can follow. The node keeps the shortened prefix afterwards.
    CString collection = GetPrefix();
    if (collection.GetLength() >= 1 && collection.Right(1) == ".")
        collection = collection.Left(collection.GetLength() - 1);
    else if (collection.GetLength() >= 2 && collection.Right(2) == "->")
        collection = collection.Left(collection.GetLength() - 2);
    SetPrefix(collection);
    QLMType* element = OclCollections::ElementType(pCollection);
    const CString variable = "_vAux_" + number;
    const CString begin = "_itB_" + number;
    const CString end = "_itE_" + number;
    const CString item = "_pCollElement_" + number;
    CString code = OclTypes::CppTypeName(GetType()) + " " + variable + "; //Operation: collect\r\n";
    code += "for ( " + OclTypes::CppTypeName(pCollection) + "::iterator " + begin + " = " + collection +
            ".begin(), " + end + " = " + collection + ".end(); " + begin + " != " + end + "; ++" + begin + ")";
    code += "\r\n{\r\n\t" + OclTypes::CppTypeName(element) +
            (OclTypes::IsObjectType(element) ? " *" : " ") + item + " = (*" + begin +
            "); //The current collection element\r\n";
    code += "\t" + variable + ".add( " + item + "->" + feature + ");" +
            " //Collect the value of the expression on this element.\r\n}\r\n";
    AppendCode(code);
    return variable;
}
