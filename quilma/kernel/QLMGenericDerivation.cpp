/*
 * Implements a type relation whose default name is built from the names of its two ends.
 */
#include "quilma/kernel/QLMGenericDerivation.h"

#include "quilma/kernel/NamingRules.h"

IMPLEMENT_SERIAL(QLMGenericDerivation, QLMTypeRelation, VERSIONABLE_SCHEMA | 37)

QLMGenericDerivation::QLMGenericDerivation(const CString& name, const CString& description,
                                           QLMProjectEntity* owner)
    : QLMTypeRelation(name, description, owner)
{
}

CString QLMGenericDerivation::GetClassName()
{
    return "QLMGenericDerivation";
}

BOOL QLMGenericDerivation::IsA(const CString& className)
{
    return className == "QLMGenericDerivation" || QLMTypeRelation::IsA(className);
}

CString QLMGenericDerivation::MakeDefaultName()
{
    // No module is asked for a free number, so two derivations between the same two ends get the
    // same default name.
    return "G_" + NameBeforeBracket(GetSource()) + "_" + NameBeforeBracket(GetTarget());
}
