/*
 * Implements a member's parameter: renaming under naming rules, copying, counting the uses of its
 * type, and deletion as a command. A rename is refused before anything changes, so a FALSE leaves
 * the old name in place.
 */
#include "quilma/kernel/QLMParameter.h"

#include "framework/core/CArchive.h"
#include "quilma/kernel/NamingRules.h"
#include "quilma/kernel/QLMKernelInterface.h"
#include "quilma/kernel/QLMMember.h"
#include "quilma/kernel/QLMProject.h"
#include "quilma/kernel/QLMType.h"

IMPLEMENT_SERIAL(QLMParameter, QLMProperty, VERSIONABLE_SCHEMA | 37)

QLMParameter::QLMParameter(const CString& name, const CString& description, QLMProjectEntity* owner)
    : QLMProperty(name, description, owner)
{
    EnableAutomation();
}

CString QLMParameter::GetClassName()
{
    return "QLMParameter";
}

BOOL QLMParameter::IsA(const CString& className)
{
    return className == "QLMParameter" || QLMProperty::IsA(className);
}

BOOL QLMParameter::Rename(const CString& name)
{
    if (!IsCppIdentifier(name))
        return FALSE;
    QLMProject* project = GetProject();
    if (project != nullptr && project->FindType(name) != nullptr)
        return FALSE;
    QLMProjectEntity* owner = GetOwner();
    if (owner != nullptr && owner->IsKindOf(RUNTIME_CLASS(QLMMember)))
    {
        QLMParameter* other = static_cast<QLMMember*>(owner)->FindParameter(name);
        // Finding the parameter itself is no clash, so giving it the name it already has succeeds.
        if (other != nullptr && other != this)
            return FALSE;
    }
    SetName(name);
    return TRUE;
}

QLMProjectEntity* QLMParameter::Clone()
{
    // The copy starts without an owner; whoever asked for it has to place it.
    auto* copy = new QLMParameter();
    CopyTo(copy);
    return copy;
}

void QLMParameter::CopyTo(QLMProjectEntity* other)
{
    auto* target = dynamic_cast<QLMParameter*>(other);
    // A null or a target of another kind is left untouched, base fields included.
    if (target == nullptr)
        return;
    target->m_defaultValue.SetExpression(m_defaultValue.GetExpression());
    QLMProperty::CopyTo(other);
}

void QLMParameter::AttachTypeUses(QLMProjectEntity* user)
{
    // An untyped parameter has no use to count. Attach and detach should be called with the same
    // user and an unchanged type, or the use stays with the old type.
    if (GetType() != nullptr)
        GetType()->RegisterUse(user);
}

void QLMParameter::DetachTypeUses(QLMProjectEntity* user)
{
    if (GetType() != nullptr)
        GetType()->ReleaseUse(user);
}

CString QLMParameter::GetDeclarationText()
{
    return GetName() + ":" + GetTypeText() + GetModifiersText();
}

BOOL QLMParameter::Delete()
{
    QLMKernelInterface* kernel = GetKernelInterface();
    IKernelCommands* commands = kernel != nullptr ? kernel->GetCommands() : nullptr;
    if (commands == nullptr)
        return FALSE;
    commands->DeleteParameter(this);
    return TRUE;
}

void QLMParameter::Serialize(CArchive& ar)
{
    QLMProperty::Serialize(ar);
    m_defaultValue.SerializeWithSchema(ar, GetSchema());
}
