/*
 * Gives the action its class name for run-time tests and schema-tagged serialization; renaming
 * goes straight to SetName, so any name is accepted and TRUE comes back.
 */
#include "quilma/kernel/QLMAction.h"

IMPLEMENT_SERIAL(QLMAction, QLMTransitionEffect, VERSIONABLE_SCHEMA | 37)

QLMAction::QLMAction(const CString& name, const CString& description, QLMProjectEntity* owner)
    : QLMTransitionEffect(name, description, owner)
{
}

CString QLMAction::GetClassName()
{
    return "QLMAction";
}

BOOL QLMAction::IsA(const CString& className)
{
    return className == "QLMAction" || QLMTransitionEffect::IsA(className);
}

BOOL QLMAction::Rename(const CString& name)
{
    SetName(name);
    return TRUE;
}
