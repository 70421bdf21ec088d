/*
 * Stores, names and type-tests the generalisation relation, leaving all but its one integer value
 * to QLMTypeRelation.
 */
#include "quilma/kernel/QLMInheritance.h"

#include "framework/core/CArchive.h"
#include "quilma/kernel/NamingRules.h"

IMPLEMENT_SERIAL(QLMInheritance, QLMTypeRelation, VERSIONABLE_SCHEMA | 37)

QLMInheritance::QLMInheritance(const CString& name, const CString& description, QLMProjectEntity* owner)
    : QLMTypeRelation(name, description, owner)
{
}

CString QLMInheritance::GetClassName()
{
    return "QLMInheritance";
}

BOOL QLMInheritance::IsA(const CString& className)
{
    return className == "QLMInheritance" || QLMTypeRelation::IsA(className);
}

void QLMInheritance::Serialize(CArchive& ar)
{
    QLMTypeRelation::Serialize(ar);
    if (ar.IsStoring())
    {
        // The value travels as a LONG right behind the base part; loading reads the same type at
        // the same place, or whatever follows in the archive would be misread.
        ar << LONG(m_inheritanceValue);
        return;
    }
    LONG value = 0;
    ar >> value;
    m_inheritanceValue = value;
}

CString QLMInheritance::MakeDefaultName()
{
    return "I_" + NameBeforeBracket(GetSource()) + "_" + NameBeforeBracket(GetTarget());
}
