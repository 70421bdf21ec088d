/*
 * A state variable is a property that adds its own class name, serial record, rename rule and
 * short declaration text.
 */
#include "quilma/kernel/QLMStateVariable.h"

#include "quilma/kernel/NamingRules.h"
#include "quilma/kernel/QLMType.h"

IMPLEMENT_SERIAL(QLMStateVariable, QLMProperty, VERSIONABLE_SCHEMA | 37)

QLMStateVariable::QLMStateVariable(const CString& name, const CString& description, QLMProjectEntity* owner)
    : QLMProperty(name, description, owner)
{
}

CString QLMStateVariable::GetClassName()
{
    return "QLMStateVariable";
}

BOOL QLMStateVariable::IsA(const CString& className)
{
    return className == "QLMStateVariable" || QLMProperty::IsA(className);
}

BOOL QLMStateVariable::Rename(const CString& name)
{
    // A rejected name leaves the current one in place.
    if (!IsCppIdentifier(name))
        return FALSE;
    SetName(name);
    return TRUE;
}

QLMProjectEntity* QLMStateVariable::Clone()
{
    auto* copy = new QLMStateVariable();
    CopyTo(copy);
    return copy;
}

CString QLMStateVariable::GetDeclarationText()
{
    // A variable n whose type is labelled Integer gives "n:Integer"; without a type the colon
    // stays, giving "n:".
    return GetName() + ":" + (GetType() != nullptr ? GetType()->GetLabel() : CString());
}
