/*
 * Implements a standard type with a list of literals, which is edited through the kernel's dialogs
 * and archived after the base part.
 */
#include "quilma/kernel/QLMEnumeratedType.h"

#include "framework/core/CArchive.h"
#include "quilma/kernel/QLMKernelInterface.h"

IMPLEMENT_SERIAL(QLMEnumeratedType, QLMStandardType, VERSIONABLE_SCHEMA | 37)

QLMEnumeratedType::QLMEnumeratedType(const CString& name, const CString& description, QLMProjectEntity* owner)
    : QLMStandardType(name, description, owner)
{
}

CString QLMEnumeratedType::GetClassName()
{
    return "QLMEnumeratedType";
}

BOOL QLMEnumeratedType::IsA(const CString& className)
{
    return className == "QLMEnumeratedType" || QLMStandardType::IsA(className);
}

int QLMEnumeratedType::EditLiterals()
{
    QLMKernelInterface* kernel = GetKernelInterface();
    IKernelDialogs* dialogs = kernel != nullptr ? kernel->GetDialogs() : nullptr;
    // A missing kernel interface or missing dialogs count as a cancelled edit, and every nonzero
    // answer from the dialog is returned as 1.
    return dialogs != nullptr && dialogs->EditLiterals(this) != 0 ? 1 : 0;
}

void QLMEnumeratedType::Serialize(CArchive& ar)
{
    QLMStandardType::Serialize(ar);
    m_literals.Serialize(ar);
}
