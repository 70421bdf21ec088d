/*
 * Adds a kind to a state and carries it through the archive, after everything the base state
 * stores.
 */
#include "quilma/kernel/QLMPseudoState.h"

#include "framework/core/CArchive.h"

IMPLEMENT_SERIAL(QLMPseudoState, QLMState, VERSIONABLE_SCHEMA | 37)

QLMPseudoState::QLMPseudoState(const CString& name, const CString& description, QLMProjectEntity* owner,
                               int kind)
    : QLMState(name, description, owner), m_kind(kind)
{
}

CString QLMPseudoState::GetClassName()
{
    return "QLMPseudoState";
}

BOOL QLMPseudoState::IsA(const CString& className)
{
    return className == "QLMPseudoState" || QLMState::IsA(className);
}

void QLMPseudoState::Serialize(CArchive& ar)
{
    // The base part comes first in both directions; the kind is written as a LONG, so the read
    // goes through a LONG as well.
    QLMState::Serialize(ar);
    if (ar.IsStoring())
    {
        ar << LONG(m_kind);
        return;
    }
    LONG kind = 0;
    ar >> kind;
    m_kind = kind;
}
