/*
 * A standard type that adds two integer bounds, stores them after the base record and leaves their
 * editing to the kernel's dialogs.
 */
#include "quilma/kernel/QLMSubdomainType.h"

#include "framework/core/CArchive.h"
#include "quilma/kernel/QLMKernelInterface.h"

IMPLEMENT_SERIAL(QLMSubdomainType, QLMStandardType, VERSIONABLE_SCHEMA | 37)

QLMSubdomainType::QLMSubdomainType(const CString& name, const CString& description, QLMProjectEntity* owner)
    : QLMStandardType(name, description, owner)
{
}

CString QLMSubdomainType::GetClassName()
{
    return "QLMSubdomainType";
}

BOOL QLMSubdomainType::IsA(const CString& className)
{
    return className == "QLMSubdomainType" || QLMStandardType::IsA(className);
}

int QLMSubdomainType::EditRange()
{
    QLMKernelInterface* kernel = GetKernelInterface();
    IKernelDialogs* dialogs = kernel != nullptr ? kernel->GetDialogs() : nullptr;
    // Whatever nonzero value the dialog returns becomes 1.
    return dialogs != nullptr && dialogs->EditRange(this) != 0 ? 1 : 0;
}

void QLMSubdomainType::Serialize(CArchive& ar)
{
    QLMStandardType::Serialize(ar);
    if (ar.IsStoring())
    {
        // The bounds follow the base data as two LONGs, lower first; the loading branch must read
        // the same width and order, or existing archives no longer load correctly.
        ar << LONG(m_lowerBound) << LONG(m_upperBound);
        return;
    }
    LONG lower = 0;
    LONG upper = 0;
    ar >> lower >> upper;
    m_lowerBound = lower;
    m_upperBound = upper;
}
