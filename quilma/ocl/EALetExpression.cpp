#include "quilma/ocl/EALetExpression.h"

#include "quilma/ocl/EATypeSpecifier.h"
#include "quilma/kernel/QLMType.h"
#include "quilma/ocl/CppTranslation.h"
#include "quilma/ocl/EAIdentifier.h"
#include "quilma/ocl/OclCollections.h"
#include "quilma/ocl/OclMessages.h"
#include "quilma/ocl/OclTypes.h"
#include "quilma/ocl/TranslationContext.h"

EALetExpression::~EALetExpression()
{
    delete m_pValue;
    delete m_pDeclaredType;
}

BOOL EALetExpression::Translate(QLMType* pType, TranslationContext& context)
{
    CppTranslation& t = *context.GetTranslation();
    // A name already visible here (a member, a parameter, a declared name)
    // cannot be defined again.
    {
        EAIdentifier probe;
        probe.SetText(m_strName);
        const CString messages = t.GetMessages();
        const CString warnings = t.GetWarnings();
        const int marks = t.GetMarkCount();
        const bool wasQuiet = t.IsQuiet();
        t.SetQuiet(true);
        const BOOL visible = context.Check(&probe, pType);
        t.SetQuiet(wasQuiet);
        t.SetWarnings(warnings);
        t.TruncateMarks(marks);
        t.SetMessages(messages);
        if (visible)
            return t.Error(this, OclErrorId(27), m_strName.GetString(),
                           OclTypes::TypeName(probe.GetType()).GetString());
    }
    // The value's own translation says whether it reaches its object
    // through a pointer (a role, self, a pointer parameter).
    t.SetPointerFlag(0);
    if (!context.Check(m_pValue, pType))
        return FALSE;
    const bool pointer = t.GetPointerFlag() != 0 && OclTypes::IsObjectType(m_pValue->GetType());
    t.SetPointerFlag(0);
    QLMType* registered = m_pValue->GetType();
    if (m_pDeclaredType != nullptr)
    {
        if (!context.Check(m_pDeclaredType, pType))
            return FALSE;
        QLMType* declared = m_pDeclaredType->GetEnvironmentType();
        QLMType* valueType = m_pValue->GetType();
        if (OclCollections::IsSameTemplate(declared, valueType) &&
            OclCollections::ElementType(valueType) == OclTypes::Undefined(pType))
        {
            m_pValue->SetType(declared);
            // An empty literal collection is declared with that type too.
            if (m_pValue->IsKind("EALiteralCollection") && m_pValue->IsSplit())
                m_pValue->SetCode(OclTypes::CppTypeName(declared) + " " + m_pValue->GetValue() + ";\r\n");
        }
        if (m_pValue->GetType() == nullptr || declared == nullptr || !m_pValue->GetType()->ConformsTo(declared))
            return t.Error(this, OclErrorId(10), m_strName.GetString(), OclTypes::TypeName(declared).GetString(),
                           OclTypes::TypeName(m_pValue->GetType()).GetString());
        registered = declared;
    }
    SetType(OclTypes::Undefined(pType));
    auto& names = t.GetNames();
    auto found = names.find(m_strName);
    if (found != names.end())
        return t.Error(this, OclErrorId(27), m_strName.GetString(), OclTypes::TypeName(found->second).GetString());
    names.emplace(m_strName, registered);
    // The variable has the type the value's translation gives: an object
    // reached through a pointer (a role reads as one) is held by its pointer.
    CString cppType = OclTypes::CppTypeName(m_pValue->GetType());
    if (pointer)
    {
        cppType += "*";
        t.AddPointerName(m_strName);
    }
    const CString head = cppType + " " + m_strName + " = ";
    if (m_pValue->IsSplit())
    {
        SetSplit(1);
        SetCode(m_pValue->GetCode());
        SetValue(head + m_pValue->GetValue());
    }
    else
    {
        SetSplit(0);
        SetCode(head + m_pValue->GetCode());
    }
    return TRUE;
}
