/*
 * Implements a link between two diagram entities that owns the messages sent along it and holds a
 * path expression for each direction. Messages come in through AddMessage or from the archive and
 * go with the link. A link leaves the model through Delete, which detaches it from its ends, its
 * scenario and the project registry before the collector gets it; the destructor does no
 * detaching. Path checks find the classes of the two end objects and pass them on to the
 * constraint analysis.
 */
#include "quilma/kernel/QLMInstanceLink.h"

#include "framework/core/Assert.h"
#include "framework/core/CArchive.h"
#include "quilma/kernel/KernelPorts.h"
#include "quilma/kernel/QLMInheritableType.h"
#include "quilma/kernel/QLMObject.h"
#include "quilma/kernel/GarbageCollector.h"
#include "quilma/kernel/KernelArchive.h"
#include "quilma/kernel/KernelVisitor.h"
#include "quilma/kernel/QLMObjectScenario.h"
#include "quilma/kernel/QLMProject.h"

IMPLEMENT_SERIAL(QLMInstanceLink, QLMRelation, VERSIONABLE_SCHEMA | 37)

QLMInstanceLink::QLMInstanceLink(const CString& name, const CString& description, QLMProjectEntity* owner)
    : QLMRelation(name, description, owner)
{
}

QLMInstanceLink::~QLMInstanceLink()
{
    // Delete empties the list before it frees the link, so messages are found here only when the
    // link is destroyed without Delete.
    GarbageCollector* reclaimer = GarbageCollector::GetInstance();
    for (int i = 0; i < int(m_messages.GetSize()); ++i)
        reclaimer->Free(m_messages[i]);
    m_messages.RemoveAll();
}

CString QLMInstanceLink::GetClassName()
{
    return "QLMInstanceLink";
}

BOOL QLMInstanceLink::IsA(const CString& className)
{
    return className == "QLMInstanceLink" || QLMRelation::IsA(className);
}

BOOL QLMInstanceLink::Rename(const CString& name)
{
    SetName(name);
    return TRUE;
}

bool QLMInstanceLink::Accept(Visitor* visitor)
{
    KernelVisitor* kernelVisitor = AsKernelVisitor(visitor);
    return kernelVisitor != nullptr && kernelVisitor->VisitInstanceLink(this);
}

void QLMInstanceLink::RemoveMessage(QLMMessage* message)
{
    OwnedList::RemoveEvery(m_messages, message);
}

QLMMessage* QLMInstanceLink::FindMessageByName(const CString& name)
{
    return OwnedList::FindByName(m_messages, name);
}

QLMMessageArray* QLMInstanceLink::FindMessagesByName(const CString& name)
{
    return OwnedList::FindAllByName(m_messages, name);
}

CString QLMInstanceLink::GetMessagesText()
{
    CString text;
    for (int i = 0; i < int(m_messages.GetSize()); ++i)
    {
        if (m_messages[i] != nullptr)
            text += m_messages[i]->GetLabel() + "\r\n";
    }
    return text;
}

int QLMInstanceLink::CollectMessageIds(QLMIdArray& ids)
{
    for (int i = 0; i < int(m_messages.GetSize()); ++i)
    {
        if (m_messages[i] != nullptr)
            ids.Add(m_messages[i]->GetId());
    }
    return int(m_messages.GetSize());
}

void QLMInstanceLink::ResetPathsNamed(QLMProjectEntity* entity)
{
    if (entity == nullptr)
        return;
    // Only an expression equal to the whole present name is reset: for an entity "a" the path "a"
    // becomes "Undefined" and "a.b" stays. Call this before a rename, while the paths still match.
    const CString name = entity->GetName();
    if (m_firstPath.GetExpression() == name)
        m_firstPath.Get()->SetExpression("Undefined");
    if (m_secondPath.GetExpression() == name)
        m_secondPath.Get()->SetExpression("Undefined");
}

BOOL QLMInstanceLink::Delete()
{
    // Both ends must drop the link before it is freed, or their relation lists would keep a
    // dangling pointer. For a self link the same entity is asked twice.
    if (QLMDiagramEntity* source = GetSource())
        source->RemoveRelation(this);
    if (QLMDiagramEntity* target = GetTarget())
        target->RemoveRelation(this);
    QLMProjectEntity* owner = GetOwner();
    if (owner != nullptr && owner->IsKindOf(RUNTIME_CLASS(QLMObjectScenario)))
        static_cast<QLMObjectScenario*>(owner)->RemoveLink(this);
    QLMProject* project = GetProject();
    if (project != nullptr)
        project->UnregisterEntity(GetId());
    // The messages go with the link, out of the registry too: nothing may
    // find them there once they are freed.
    QLMMessageArray messages;
    // The loop runs over a copy and the member list is emptied first, so nothing that happens to
    // the list during the deletions disturbs the loop, and the destructor has nothing left to free
    // a second time.
    messages.Copy(m_messages);
    m_messages.RemoveAll();
    for (int i = 0; i < int(messages.GetSize()); ++i)
    {
        if (messages[i] == nullptr)
            continue;
        // The identifier is read while the message still exists, hence before its Delete.
        if (project != nullptr)
            project->UnregisterEntity(messages[i]->GetId());
        messages[i]->Delete();
    }
    GarbageCollector::GetInstance()->Free(this);
    return TRUE;
}

void QLMInstanceLink::Serialize(CArchive& ar)
{
    QLMRelation::Serialize(ar);
    // Base part, first path, second path, messages: loading and storing share this order.
    m_firstPath.SerializeWithSchema(ar, GetSchema());
    m_secondPath.SerializeWithSchema(ar, GetSchema());
    if (ar.IsStoring())
        WriteObjectList(ar, m_messages);
    else
        ReadObjectList(ar, m_messages, RUNTIME_CLASS(QLMMessage), true, this);
}

BOOL QLMInstanceLink::IsActorEnd(QLMDiagramEntity* end)
{
    return end != nullptr && (end->IsA("QLMActor") || end->IsA("QLMInstantiatedActor"));
}

BOOL QLMInstanceLink::HasActorEnd()
{
    return IsActorEnd(GetSource()) || IsActorEnd(GetTarget());
}

QLMInheritableType* QLMInstanceLink::ClassOfEnd(QLMDiagramEntity* end)
{
    auto* object = dynamic_cast<QLMObject*>(end);
    // A null end, an end that is no QLMObject and an object without a class all give null.
    return object != nullptr ? object->GetClass() : nullptr;
}

BOOL QLMInstanceLink::AnalysePath(const CString& text, CString& error, BOOL towardsTarget)
{
    if (text.IsEmpty())
        return TRUE;
    QLMInheritableType* start = ClassOfEnd(towardsTarget ? GetSource() : GetTarget());
    QLMInheritableType* end = ClassOfEnd(towardsTarget ? GetTarget() : GetSource());
    // Neither class may be made up: the analysis needs both.
    ASSERT(start != nullptr);
    ASSERT(end != nullptr);
    // This refusal leaves the error text as the caller passed it, unlike the one below, so FALSE
    // does not promise a message.
    if (start == nullptr || end == nullptr)
        return FALSE;
    IConstraintAnalysis* analysis = GetConstraintAnalysis();
    if (analysis == nullptr)
    {
        error = "Path: This is not a path!\n";
        return FALSE;
    }
    return analysis->CheckLinkPath(this, start, end, text, error);
}
