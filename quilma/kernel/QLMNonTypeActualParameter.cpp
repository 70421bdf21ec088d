/*
 * Names and archives a constant actual argument, whose value text follows the entity part in the
 * archive.
 */
#include "quilma/kernel/QLMNonTypeActualParameter.h"

#include "framework/core/CArchive.h"

IMPLEMENT_SERIAL(QLMNonTypeActualParameter, QLMType, VERSIONABLE_SCHEMA | 37)

QLMNonTypeActualParameter::QLMNonTypeActualParameter(const CString& name, const CString& description,
                                                     QLMProjectEntity* owner)
    : QLMType(name, description, owner)
{
}

CString QLMNonTypeActualParameter::GetClassName()
{
    return "QLMNonTypeActualParameter";
}

BOOL QLMNonTypeActualParameter::IsA(const CString& className)
{
    return className == "QLMNonTypeActualParameter" || QLMType::IsA(className);
}

void QLMNonTypeActualParameter::Serialize(CArchive& ar)
{
    // Calls the diagram entity's version and passes over QLMType's own, so the record is the
    // entity part and then the value; reading must keep that order.
    QLMDiagramEntity::Serialize(ar);
    if (ar.IsStoring())
        ar << m_value;
    else
        ar >> m_value;
}
