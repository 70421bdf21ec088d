/*
 * Implements a member that adds a derived flag and an initial value to what QLMMember keeps.
 * Renaming checks the name against the project's types and the owning class before it is set,
 * cloning builds an empty attribute and fills it through CopyTo, and deletion is handed to the
 * kernel's commands. Serialize gates the later flags by schema, so the order in which values are
 * written is part of the file format.
 */
#include "quilma/kernel/QLMAttribute.h"

#include "framework/core/CArchive.h"
#include "quilma/kernel/KernelVisitor.h"
#include "quilma/kernel/NamingRules.h"
#include "quilma/kernel/QLMAssociation.h"
#include "quilma/kernel/QLMClass.h"
#include "quilma/kernel/QLMKernelInterface.h"
#include "quilma/kernel/QLMProject.h"

IMPLEMENT_SERIAL(QLMAttribute, QLMMember, VERSIONABLE_SCHEMA | 37)

QLMAttribute::QLMAttribute(const CString& name, const CString& description, QLMProjectEntity* owner)
    : QLMMember(name, description, owner)
{
    EnableAutomation();
}

CString QLMAttribute::GetClassName()
{
    return "QLMAttribute";
}

BOOL QLMAttribute::IsA(const CString& className)
{
    return className == "QLMAttribute" || QLMMember::IsA(className);
}

BOOL QLMAttribute::Rename(const CString& name)
{
    if (!IsCppIdentifier(name))
        return FALSE;
    QLMProjectEntity* owner = GetOwner();
    // Without an owner there is no class to clash with, so the identifier check is the only
    // condition.
    if (owner == nullptr)
    {
        SetName(name);
        return TRUE;
    }
    QLMProject* project = GetProject();
    if (project != nullptr && project->FindType(name) != nullptr)
        return FALSE;
    if (owner->IsKindOf(RUNTIME_CLASS(QLMClass)))
    {
        auto* cls = static_cast<QLMClass*>(owner);
        // The server role of an association of the class is a member of it too.
        QLMRelationArray& relations = cls->GetRelations();
        for (int i = 0; i < int(relations.GetSize()); ++i)
        {
            auto* association = dynamic_cast<QLMAssociation*>(relations[i]);
            if (association != nullptr && association->GetServerRole() != nullptr &&
                association->GetServerRole()->GetName() == name)
                return FALSE;
        }
        if (cls->FindAttributeByName(name) != nullptr)
            return FALSE;
    }
    SetName(name);
    return TRUE;
}

QLMProjectEntity* QLMAttribute::Clone()
{
    auto* copy = new QLMAttribute();
    CopyTo(copy);
    return copy;
}

void QLMAttribute::CopyTo(QLMProjectEntity* other)
{
    // A target of another kind is left wholly untouched, because the return comes before
    // QLMMember::CopyTo as well.
    auto* target = dynamic_cast<QLMAttribute*>(other);
    if (target == nullptr)
        return;
    target->SetDerived(m_isDerived);
    target->m_initialValue.SetExpression(m_initialValue.GetExpression());
    QLMMember::CopyTo(other);
}

int QLMAttribute::GetImage()
{
    switch (GetAccess())
    {
    case 1:
        return 13;
    case 2:
        return 15;
    default:
        return 4;
    }
}

bool QLMAttribute::Accept(Visitor* visitor)
{
    KernelVisitor* kernelVisitor = AsKernelVisitor(visitor);
    return kernelVisitor != nullptr && kernelVisitor->VisitAttribute(this);
}

int QLMAttribute::Delete()
{
    QLMKernelInterface* kernel = GetKernelInterface();
    IKernelCommands* commands = kernel != nullptr ? kernel->GetCommands() : nullptr;
    return commands != nullptr ? commands->DeleteAttribute(this) : 0;
}

void QLMAttribute::Serialize(CArchive& ar)
{
    QLMMember::Serialize(ar);
    if (ar.IsStoring())
    {
        // The order written here must match the reads below: initial value, derived, shown,
        // static, each flag as a LONG.
        m_initialValue.SerializeWithSchema(ar, GetSchema());
        ar << LONG(m_isDerived);
        ar << LONG(IsShownInDiagram());
        ar << LONG(IsStatic());
        return;
    }
    m_initialValue.SerializeWithSchema(ar, GetSchema());
    LONG value = 0;
    ar >> value;
    m_isDerived = value;
    // An older file holds fewer flags, and reading one it lacks would consume the bytes of
    // whatever follows. At schema 2 the shown flag is read, while the static flag keeps the value
    // it had.
    if (SchemaAtLeast(GetSchema(), 2))
    {
        ar >> value;
        SetShownInDiagram(value);
    }
    if (SchemaAtLeast(GetSchema(), 3))
    {
        ar >> value;
        SetStatic(value);
    }
    // Reported on loading only, and last, when the attribute's own fields have been read.
    if (QLMKernelInterface* kernel = GetKernelInterface())
        kernel->AddLoadedEntity(this);
}
