/*
 * Implements an object of an object scenario: its name, its class, its part of the model check,
 * its archive and its links. A link is entered in the relation lists of both its ends, so either
 * object can find it, and CreateLinkTo relies on this to keep a pair down to one link. An owner
 * that is a scenario also checks names for clashes and takes new links into its list.
 */
#include "quilma/kernel/QLMObject.h"

#include "framework/core/CArchive.h"
#include "quilma/kernel/KernelPorts.h"
#include "quilma/kernel/NamingRules.h"
#include "quilma/kernel/QLMInheritableType.h"
#include "quilma/kernel/QLMInstanceLink.h"
#include "quilma/kernel/QLMKernelInterface.h"
#include "quilma/kernel/QLMObjectScenario.h"

IMPLEMENT_SERIAL(QLMObject, QLMInstance, VERSIONABLE_SCHEMA | 37)

QLMObject::QLMObject(const CString& name, const CString& description, QLMProjectEntity* owner)
    : QLMInstance(name, description, owner)
{
}

CString QLMObject::GetClassName()
{
    return "QLMObject";
}

BOOL QLMObject::IsA(const CString& className)
{
    return className == "QLMObject" || QLMInstance::IsA(className);
}

BOOL QLMObject::Rename(const CString& name)
{
    // A refused name leaves the object unchanged. Outside a scenario this identifier test is the
    // only condition.
    if (!IsCppIdentifier(name))
        return FALSE;
    QLMProjectEntity* owner = GetOwner();
    if (owner != nullptr && owner->IsKindOf(RUNTIME_CLASS(QLMObjectScenario)))
    {
        // Finding the object itself is no clash, so renaming it to the name it already has
        // succeeds.
        QLMInstance* other = static_cast<QLMObjectScenario*>(owner)->FindInstanceByName(name);
        if (other != nullptr && other != this)
            return FALSE;
    }
    SetName(name);
    return TRUE;
}

CString QLMObject::GetClassNameText()
{
    return m_class != nullptr ? m_class->GetName() : CString("Undefined");
}

int QLMObject::Check(SCheckResultArray& results)
{
    QLMInstance::Check(results);
    // An object without a class is allowed and only earns a warning. The result is 0 either way,
    // so a caller has to look in the results array.
    if (m_class == nullptr)
    {
        QLMProjectEntity* owner = GetOwner();
        results.Add(SCheckResult(SCheckResult::kindWarning,
                                 "Object " + GetName() + " in object scenario " +
                                     (owner != nullptr ? owner->GetName() : CString()) + " has not yet a type",
                                 0, GetId()));
    }
    return 0;
}

void QLMObject::Serialize(CArchive& ar)
{
    QLMInstance::Serialize(ar);
    if (ar.IsStoring())
    {
        // The class is archived as an object reference after the instance part; the read below
        // follows the same order and names the expected class, on which its cast depends.
        ar.WriteObject(m_class);
        return;
    }
    m_class = static_cast<QLMInheritableType*>(ar.ReadObject(RUNTIME_CLASS(QLMInheritableType)));
}

QLMKERNELID QLMObject::FindLinkTo(QLMObject* other)
{
    QLMRelationArray& relations = GetRelations();
    for (int i = 0; i < int(relations.GetSize()); ++i)
    {
        QLMRelation* link = relations[i];
        if (link == nullptr)
            continue;
        QLMDiagramEntity* source = link->GetSource();
        QLMDiagramEntity* target = link->GetTarget();
        // Direction does not count: a link drawn from A to B is found from A and from B alike.
        if ((source == this && target == other) || (source == other && target == this))
            return link->GetId();
    }
    return 0;
}

QLMInstanceLink* QLMObject::CreateLinkTo(QLMObject* other)
{
    // A link not registered yet has identifier 0: look for it by pointer too.
    bool linked = FindLinkTo(other) != 0;
    QLMRelationArray& relations = GetRelations();
    for (int i = 0; i < int(relations.GetSize()) && !linked; ++i)
    {
        QLMRelation* link = relations[i];
        linked = link != nullptr && ((link->GetSource() == this && link->GetTarget() == other) ||
                                     (link->GetSource() == other && link->GetTarget() == this));
    }
    if (linked)
    {
        QLMKernelInterface* kernel = GetKernelInterface();
        // The message needs an application; without one the refusal shows only in the null result.
        if (IKernelApplication* application = kernel != nullptr ? kernel->GetApplication() : nullptr)
            application->ShowMessage("Two links or more between the same objects is not allowed!");
        return nullptr;
    }
    // The link gets this object's owner, not the other object's, and the scenario that lists it
    // below is that same owner.
    auto* link = new QLMInstanceLink(NewLinkName(), "", GetOwner());
    link->SetSource(this);
    link->SetTarget(other);
    // The link joins both ends' lists, but a link from an object to itself is added just once, or
    // the list would hold it twice.
    AddRelation(link);
    if (other != nullptr && other != this)
        other->AddRelation(link);
    QLMProjectEntity* owner = GetOwner();
    if (owner != nullptr && owner->IsKindOf(RUNTIME_CLASS(QLMObjectScenario)))
        static_cast<QLMObjectScenario*>(owner)->AddLink(link);
    return link;
}
