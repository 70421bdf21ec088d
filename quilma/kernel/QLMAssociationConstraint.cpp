/*
 * Implements a constraint between two associations: it stores two texts after the relation's own
 * data, lets kernel visitors in and hands its deletion to the command manager.
 */
#include "quilma/kernel/QLMAssociationConstraint.h"

#include "framework/core/CArchive.h"
#include "quilma/kernel/KernelVisitor.h"
#include "quilma/kernel/QLMKernelInterface.h"

IMPLEMENT_SERIAL(QLMAssociationConstraint, QLMRelation, VERSIONABLE_SCHEMA | 37)

QLMAssociationConstraint::QLMAssociationConstraint(const CString& name, const CString& description,
                                                   QLMProjectEntity* owner)
    : QLMRelation(name, description, owner)
{
}

CString QLMAssociationConstraint::GetClassName()
{
    return "QLMAssociationConstraint";
}

BOOL QLMAssociationConstraint::IsA(const CString& className)
{
    return className == "QLMAssociationConstraint" || QLMRelation::IsA(className);
}

// The same calls serve storing and loading, so the order of the two texts is fixed by the file
// format. Both receive the schema of the constraint itself.
void QLMAssociationConstraint::Serialize(CArchive& ar)
{
    QLMRelation::Serialize(ar);
    m_firstText.SerializeWithSchema(ar, GetSchema());
    m_secondText.SerializeWithSchema(ar, GetSchema());
}

bool QLMAssociationConstraint::Accept(Visitor* visitor)
{
    KernelVisitor* kernelVisitor = AsKernelVisitor(visitor);
    return kernelVisitor != nullptr && kernelVisitor->VisitAssociationConstraint(this);
}

// Without a command manager the constraint stays untouched and 0 is returned; otherwise the result
// is 1, whatever the command does.
BOOL QLMAssociationConstraint::Delete()
{
    QLMKernelInterface* kernel = GetKernelInterface();
    IKernelCommands* commands = kernel != nullptr ? kernel->GetCommands() : nullptr;
    if (commands == nullptr)
        return 0;
    commands->DeleteAssociationConstraint(this);
    return 1;
}
