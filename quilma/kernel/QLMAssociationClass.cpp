/*
 * Ties an association to its association class and passes its own name on to the association. Both
 * ends are plain pointers that this object stores and reloads but does not free. Default names
 * come from one counter shared by the whole program, and deletion is left entirely to the command
 * manager.
 */
#include "quilma/kernel/QLMAssociationClass.h"

#include "framework/core/CArchive.h"
#include "quilma/kernel/KernelVisitor.h"
#include "quilma/kernel/QLMAssociation.h"
#include "quilma/kernel/QLMKernelInterface.h"
#include "quilma/kernel/QLMSimpleClass.h"

IMPLEMENT_SERIAL(QLMAssociationClass, QLMDiagramEntity, VERSIONABLE_SCHEMA | 37)

namespace
{
// Shared by all projects in the process and not stored, so numbering starts again at AC1 in each
// run.
int g_associationClassCounter = 0;
}

CString MakeAssociationClassName()
{
    CString name;
    name.Format("AC%d", ++g_associationClassCounter);
    return name;
}

void ResetAssociationClassNames()
{
    g_associationClassCounter = 0;
}

QLMAssociationClass::QLMAssociationClass(const CString& name, const CString& description,
                                         QLMProjectEntity* owner)
    : QLMDiagramEntity(name, description, owner)
{
}

CString QLMAssociationClass::GetClassName()
{
    return "QLMAssociationClass";
}

BOOL QLMAssociationClass::IsA(const CString& className)
{
    return className == "QLMAssociationClass" || QLMDiagramEntity::IsA(className);
}

// The association is written before the class and must be read back in that order. After loading,
// the link reports itself to the kernel, if there is one.
void QLMAssociationClass::Serialize(CArchive& ar)
{
    QLMDiagramEntity::Serialize(ar);
    if (ar.IsStoring())
    {
        ar.WriteObject(m_association);
        ar.WriteObject(m_class);
        return;
    }
    m_association = static_cast<QLMAssociation*>(ar.ReadObject(RUNTIME_CLASS(QLMAssociation)));
    m_class = static_cast<QLMSimpleClass*>(ar.ReadObject(RUNTIME_CLASS(QLMSimpleClass)));
    if (QLMKernelInterface* kernel = GetKernelInterface())
        kernel->AddLoadedEntity(this);
}

void QLMAssociationClass::SetName(const CString& name)
{
    QLMDiagramEntity::SetName(name);
    // Before the association is set, only the link's own name changes; setting it later does not
    // pass the name on.
    if (m_association == nullptr)
        return;
    m_association->SetName(name);
    if (QLMKernelInterface* kernel = GetKernelInterface())
        kernel->GetTreeLink().Update(m_association->GetId());
}

bool QLMAssociationClass::Accept(Visitor* visitor)
{
    KernelVisitor* kernelVisitor = AsKernelVisitor(visitor);
    return kernelVisitor != nullptr && kernelVisitor->VisitAssociationClass(this);
}

// There is no direct deletion here: without a command manager nothing happens and 0 is returned.
BOOL QLMAssociationClass::Delete()
{
    QLMKernelInterface* kernel = GetKernelInterface();
    IKernelCommands* commands = kernel != nullptr ? kernel->GetCommands() : nullptr;
    if (commands == nullptr)
        return 0;
    commands->DeleteAssociationClass(this);
    return 1;
}
