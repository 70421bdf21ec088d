/*
 * Resolves a type written in a constraint. A simple name is looked up from the context class, a
 * qualified one by walking the modules down from the project's root, and a collection type by
 * resolving its element first. On success the node's environment type is the type named, its own
 * type is the OCL type of types, and its code is the C++ name. A qualified name may instead turn
 * out to be an enumeration label, which is translated as a value.
 */
#include "quilma/ocl/EATypeSpecifier.h"

#include "framework/core/Assert.h"
#include "quilma/kernel/QLMBasicModule.h"
#include "quilma/kernel/QLMComposedModule.h"
#include "quilma/kernel/QLMEnumeratedType.h"
#include "quilma/kernel/QLMProject.h"
#include "quilma/ocl/CppTranslation.h"
#include "quilma/ocl/OclCollections.h"
#include "quilma/ocl/OclMessages.h"
#include "quilma/ocl/OclTypes.h"
#include "quilma/ocl/OclVisibleTypes.h"
#include "quilma/ocl/TranslationContext.h"

#include <vector>

#include "quilma/ocl/EACollection.h"
#include "quilma/ocl/EAIdentifierArray.h"

EATypeSpecifier::~EATypeSpecifier()
{
    // All four child nodes belong to this one, and deleting a qualifier deletes its own qualifiers
    // in turn.
    delete m_pLiterals;
    delete m_pInner;
    delete m_pCollectionKind;
    delete m_pQualifier;
}

namespace
{
// Indexed by the collection kind, so the order must match the kind numbers of EACollection.
const char* const kCollectionNames[] = {"Sequence{...}", "Bag{...}", "Set{...}", "Collection{...}"};
} // namespace

QLMType* EATypeSpecifier::FindVisibleType(TranslationContext& context) const
{
    return OclVisibleTypes::Find(context.GetContextClass(), GetText());
}

BOOL EATypeSpecifier::TranslatePath(QLMType* pType, TranslationContext& context)
{
    CppTranslation& t = *context.GetTranslation();
    // "Enumeration::Label": a label of an enumeration the context sees.
    if (m_pQualifier != nullptr && m_pQualifier->GetKind() == TypeName)
        if (auto* enumeration = dynamic_cast<QLMEnumeratedType*>(m_pQualifier->FindVisibleType(context)))
        {
            // From here on IsKind no longer answers to EATypeSpecifier, so a following "." in
            // EAPostFixExpression is kept and allInstances is not recognized.
            m_bLabel = true;
            return OclTypes::TranslateEnumerationLabel(enumeration, GetText(), this, t);
        }
    QLMProject* project = OclTypes::ProjectOf(pType);
    // Collected from the inside out: for A::B::T the chain holds B, then A. The walk below runs it
    // backwards, from A to B.
    std::vector<const EATypeSpecifier*> chain;
    for (const EATypeSpecifier* q = m_pQualifier; q != nullptr; q = q->GetQualifier())
        chain.push_back(q);
    QLMModule* module = project != nullptr ? project->GetRootModule() : nullptr;
    if (module == nullptr)
        return AfxAssertFailedLine(__FILE__, __LINE__, "a project without a root module");
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
    {
        // Only a composed module has submodules, so each step down needs one; the module reached
        // last is not tested here.
        auto* composed = dynamic_cast<QLMComposedModule*>(module);
        if (composed == nullptr)
            return t.Error(this, OclErrorId(35), module->GetName().GetString());
        QLMModule* next = composed->FindSubModuleByName((*it)->GetText());
        if (next == nullptr)
            return t.Error(this, OclErrorId(39), (*it)->GetText().GetString());
        module = next;
    }
    // Types are looked up in a basic module, so a path ending in a composed one is an error.
    auto* basic = dynamic_cast<QLMBasicModule*>(module);
    if (basic == nullptr)
        return t.Error(this, OclErrorId(36), module->GetName().GetString());
    QLMType* type = basic->FindType(GetText());
    if (type == nullptr)
        return t.Error(this, OclErrorId(40), GetText().GetString());
    // EAPostFixExpression, EALetExpression and an enclosing collection type read the named type
    // from here.
    SetEnvironmentType(type);
    SetType(OclTypes::OclType(pType));
    SetCode(OclTypes::CppTypeName(type));
    return TRUE;
}

BOOL EATypeSpecifier::Translate(QLMType* pType, TranslationContext& context)
{
    CppTranslation& t = *context.GetTranslation();
    QLMType* type = nullptr;
    switch (m_nKind)
    {
    case QualifiedName:
        return TranslatePath(pType, context);
    case TypeName:
        type = FindVisibleType(context);
        break;
    case CollectionType: {
        if (m_pInner == nullptr)
            return AfxAssertFailedLine("EATypeSpecifier", __LINE__, "a collection type without its element");
        // Only a simple type name may be the element. Set(Sequence(Integer)) is refused with
        // "Sequence{...}" in the message, and a qualified name with its own last part.
        if (m_pInner->GetKind() != TypeName)
        {
            EACollection* innerKind = m_pInner->GetCollectionKind();
            const int k = innerKind != nullptr ? innerKind->GetKind() : -1;
            const CString argument = k >= 0 && k <= 3 ? CString(kCollectionNames[k]) : m_pInner->GetText();
            return t.Error(this, OclErrorId(34), argument.GetString());
        }
        // This check sets the element's environment type, which CollectionOf needs below.
        if (!context.Check(m_pInner, pType))
            return FALSE;
        const int kind = m_pCollectionKind != nullptr ? m_pCollectionKind->GetKind() : -1;
        if (kind < EACollection::Sequence || kind > EACollection::Collection)
            return AfxAssertFailedLine("EATypeSpecifier", __LINE__, "collection kind");
        type = OclCollections::CollectionOf(kind, m_pInner->GetEnvironmentType());
        if (type == nullptr)
            return AfxAssertFailedLine("EATypeSpecifier", __LINE__, "no collection template");
        break;
    }
    // An "enum{...}" type arrives here, keeps the null type and ends in the error below.
    default:
        break;
    }
    if (type == nullptr)
        return t.Error(this, OclErrorId(41), GetText().GetString(), OclTypes::TypeName(pType).GetString());
    SetEnvironmentType(type);
    SetType(OclTypes::OclType(pType));
    SetCode(OclTypes::CppTypeName(type));
    return TRUE;
}
