/*
 * A transition links two states and is stored with a class, while callers asking for its owner are
 * given that class's top state when there is one. Its label is not a stored name but is built from
 * the operation, the precondition and the postcondition. Deleting it detaches it from both ends
 * and from the class.
 */
#include "quilma/kernel/QLMTransition.h"

#include "framework/core/CArchive.h"
#include "quilma/kernel/KernelVisitor.h"
#include "quilma/kernel/QLMClass.h"
#include "quilma/kernel/QLMConcreteState.h"
#include "quilma/kernel/QLMKernelInterface.h"
#include "quilma/kernel/QLMMethod.h"
#include "quilma/kernel/QLMState.h"

IMPLEMENT_SERIAL(QLMTransition, QLMRelation, VERSIONABLE_SCHEMA | 37)

QLMTransition::QLMTransition(const CString& name, const CString& description, QLMProjectEntity* owner)
    : QLMRelation(name, description, owner)
{
}

CString QLMTransition::GetClassName()
{
    return "QLMTransition";
}

BOOL QLMTransition::IsA(const CString& className)
{
    return className == "QLMTransition" || QLMRelation::IsA(className);
}

QLMClass* QLMTransition::GetOwnerClass()
{
    // This reads the stored owner because GetOwner calls this method; asking GetOwner here would
    // recurse without end.
    return dynamic_cast<QLMClass*>(GetStoredOwner());
}

QLMProjectEntity* QLMTransition::GetOwner()
{
    QLMClass* cls = GetOwnerClass();
    if (cls != nullptr && cls->GetTopState() != nullptr)
        return cls->GetTopState();
    return GetStoredOwner();
}

QLMState* QLMTransition::GetSourceState()
{
    // The result is null when the source is missing or is not a state.
    return dynamic_cast<QLMState*>(GetSource());
}

QLMState* QLMTransition::GetTargetState()
{
    return dynamic_cast<QLMState*>(GetTarget());
}

BOOL QLMTransition::Rename(const CString& /*name*/)
{
    // The name is ignored and success reported, as the visible text comes from GetLabel.
    return TRUE;
}

bool QLMTransition::Accept(Visitor* visitor)
{
    KernelVisitor* kernelVisitor = AsKernelVisitor(visitor);
    return kernelVisitor != nullptr && kernelVisitor->VisitTransition(this);
}

BOOL QLMTransition::Delete()
{
    if (QLMDiagramEntity* source = GetSource())
        source->RemoveRelation(this);
    if (QLMDiagramEntity* target = GetTarget())
        target->RemoveRelation(this);
    if (QLMClass* cls = GetOwnerClass())
        cls->RemoveTransition(this);
    return TRUE;
}

CString QLMTransition::GetLabel()
{
    // Without an operation the label is empty, even when conditions are set.
    if (m_operation == nullptr)
        return CString();
    // A transition into a final state stands for its class's destructor,
    // which the user never chooses: it shows no method, only its conditions
    // (the destructor's own signature would read "~() : Undefined").
    QLMClass* cls = GetOwnerClass();
    CString label =
        cls != nullptr && m_operation == cls->GetDestructor() ? CString() : m_operation->GetSignatureText();
    // With signature S, guard x>0 and action x=0 the label reads "S[x>0] / [x=0]"; an empty
    // condition adds no brackets.
    const CString guard = m_precondition.GetExpression();
    if (!guard.IsEmpty())
        label += "[" + guard + "]";
    const CString action = m_postcondition.GetExpression();
    if (!action.IsEmpty())
        label += " / [" + action + "]";
    return label;
}

void QLMTransition::Serialize(CArchive& ar)
{
    QLMRelation::Serialize(ar);
    if (ar.IsStoring())
    {
        ar.WriteObject(m_operation);
    }
    else
    {
        m_operation = static_cast<QLMMethod*>(ar.ReadObject(RUNTIME_CLASS(QLMMethod)));
        // The kernel is told of the transition before its conditions are read, so they are not yet
        // available at this call.
        if (QLMKernelInterface* kernel = GetKernelInterface())
            kernel->AddLoadedEntity(this);
    }
    // The postcondition comes first in the archive, for storing and loading alike; changing the
    // order would swap guard and action in existing files.
    m_postcondition.SerializeWithSchema(ar, GetSchema());
    m_precondition.SerializeWithSchema(ar, GetSchema());
}
