/*
 * Implements a library type without properties or diagram picture, which is compatible with others
 * by family and saves only a header file name beyond its entity data.
 */
#include "quilma/kernel/QLMStandardType.h"

#include "framework/core/CArchive.h"
#include "quilma/kernel/KernelVisitor.h"
#include "quilma/kernel/QLMKernelInterface.h"
#include "quilma/kernel/QLMStdioFile.h"

IMPLEMENT_SERIAL(QLMStandardType, QLMType, VERSIONABLE_SCHEMA | 37)

QLMStandardType::QLMStandardType(const CString& name, const CString& description, QLMProjectEntity* owner)
    : QLMType(name, description, owner)
{
    SetLibraryFlag(TRUE);
    SetHasProperties(FALSE);
    SetHasDiagramRepresentation(FALSE);
    EnableAutomation();
}

CString QLMStandardType::GetClassName()
{
    return "QLMStandardType";
}

BOOL QLMStandardType::IsA(const CString& className)
{
    return className == "QLMStandardType" || QLMType::IsA(className);
}

bool QLMStandardType::Accept(Visitor* visitor)
{
    KernelVisitor* kernelVisitor = AsKernelVisitor(visitor);
    return kernelVisitor != nullptr && kernelVisitor->VisitStandardType(this);
}

BOOL QLMStandardType::IsCompatibleWith(QLMType* type)
{
    if (type == nullptr)
        return FALSE;
    // Two different numeric types are compatible; types that share no family fall through to the
    // identity test.
    if (IsNumeric() && type->IsNumeric())
        return TRUE;
    if (IsBoolean() && type->IsBoolean())
        return TRUE;
    if (IsString() && type->IsString())
        return TRUE;
    return type == this;
}

void QLMStandardType::Serialize(CArchive& ar)
{
    // Calls the diagram entity's version directly, not QLMType's, so the header file name follows
    // the entity data in the archive; adding a level here would change the layout.
    QLMDiagramEntity::Serialize(ar);
    if (ar.IsStoring())
    {
        ar << m_headerFile;
        return;
    }
    ar >> m_headerFile;
    if (!m_headerFile.IsEmpty())
        QLMStdioFile(this, TRUE).Report(m_headerFile);
}
