// The facade's rows of object scenarios: creating scenarios, objects, links
// and messages, and the queries and changes the object diagrams make.

#include "quilma/kernel/QLMKernelInterface.h"

#include "framework/core/Assert.h"
#include "quilma/kernel/QLMInstanceLink.h"
#include "quilma/kernel/QLMMessage.h"
#include "quilma/kernel/QLMModule.h"
#include "quilma/kernel/QLMObject.h"
#include "quilma/kernel/QLMObjectScenario.h"
#include "quilma/kernel/QLMProject.h"

namespace
{
// The entity when its class-name test and its run-time class both pass.
template <class T> T* As(QLMProjectEntity* entity, const char* kind)
{
    // The name test and the cast can fail independently, and a null entity fails at once, so
    // callers have a single null to check for whatever went wrong.
    if (entity == nullptr || !entity->IsA(kind))
        return nullptr;
    return dynamic_cast<T*>(entity);
}
} // namespace

QLMKERNELID QLMKernelInterface::AddObjectScenario(QLMKERNELID module)
{
    auto* owner = As<QLMModule>(Resolve(module, "QLMModule"), "QLMModule");
    // An owner that is not found gives 0 without touching the registration. The other creating
    // rows of this group keep the same convention.
    return owner != nullptr ? RegisterCreated(owner->CreateObjectScenario()) : 0;
}

QLMKERNELID QLMKernelInterface::AddObject(QLMKERNELID scenario)
{
    auto* owner = As<QLMObjectScenario>(Resolve(scenario, "QLMObjectScenario"), "QLMObjectScenario");
    return owner != nullptr ? RegisterCreated(owner->AddNewObject()) : 0;
}

QLMKERNELID QLMKernelInterface::AddResourceObject(QLMKERNELID scenario, CString name, CString kind)
{
    auto* owner = As<QLMObjectScenario>(Resolve(scenario, "QLMObjectScenario"), "QLMObjectScenario");
    if (owner == nullptr)
        return 0;
    // An unknown kind makes nothing, which the registration reports.
    return RegisterCreated(owner->AddResourceObject(name, kind));
}

// Either end may be any QLMInstance, not just a QLMObject. The link is owned by whatever owns the
// first instance, so the order of the arguments decides where it lives as well as which end is its
// source.
QLMKERNELID QLMKernelInterface::AddInstanceLink(QLMKERNELID first, QLMKERNELID second)
{
    auto* source = As<QLMInstance>(Resolve(first, "QLMInstance"), "QLMInstance");
    auto* target = As<QLMInstance>(Resolve(second, "QLMInstance"), "QLMInstance");
    if (source == nullptr || target == nullptr)
        return 0;
    QLMProjectEntity* owner = source->GetOwner();
    auto* link = new QLMInstanceLink("InstanceLink", "", owner);
    source->AddRelation(link);
    // An instance linked to itself must list the link once. Without this test the same pointer
    // would be added to one instance's relations twice.
    if (target != source)
        target->AddRelation(link);
    link->SetSource(source);
    link->SetTarget(target);
    // Only a scenario keeps a list of links. Under another owner, or none, the link is still
    // listed at its ends and registered.
    if (owner != nullptr && owner->IsKindOf(RUNTIME_CLASS(QLMObjectScenario)))
        static_cast<QLMObjectScenario*>(owner)->AddLink(link);
    // Registration comes last, once the ends, the relations and the scenario's list are all in
    // place.
    return RegisterCreated(link);
}

QLMKERNELID QLMKernelInterface::AddMessage(QLMKERNELID id)
{
    auto* link = As<QLMInstanceLink>(Resolve(id, "QLMInstanceLink"), "QLMInstanceLink");
    if (link == nullptr)
        return 0;
    auto* message = new QLMMessage("newMessage", "", link);
    QLMDiagramEntity* source = link->GetSource();
    // A new message starts with the link's source as its receiver. A source that is missing or is
    // not a QLMObject leaves the receiver null, for which GetMessageObject later returns 0.
    message->SetReceiver(source != nullptr && source->IsKindOf(RUNTIME_CLASS(QLMObject))
                             ? static_cast<QLMObject*>(source)
                             : nullptr);
    QLMProjectEntity* owner = link->GetOwner();
    // Within a scenario the number comes from the scenario's own sequence. Otherwise it counts
    // within the link: with two messages already there the new one gets 3. The count must be taken
    // before AddMessage, or the message would count itself.
    const int number = owner != nullptr && owner->IsKindOf(RUNTIME_CLASS(QLMObjectScenario))
                           ? static_cast<QLMObjectScenario*>(owner)->NextMessageNumber()
                           : int(link->GetMessages().GetSize()) + 1;
    message->SetNumber(number);
    link->AddMessage(message);
    QLMProject* project = link->GetProject();
    return project != nullptr ? project->RegisterEntity(message) : 0;
}

CString QLMKernelInterface::GetObjectClassName(QLMKERNELID id)
{
    // This query asks the project directly instead of going through Resolve. A missing project, an
    // unknown identifier and an entity of another kind all end in an empty string.
    auto* object = As<QLMObject>(m_project != nullptr ? m_project->GetEntity(id) : nullptr, "QLMObject");
    return object != nullptr ? object->GetClassNameText() : CString();
}

void QLMKernelInterface::GetLinkMessages(QLMKERNELID id, QLMIdArray& messages)
{
    auto* link = As<QLMInstanceLink>(m_project != nullptr ? m_project->GetEntity(id) : nullptr, "QLMInstanceLink");
    // The array is not cleared here, and it stays as the caller passed it when the identifier
    // names no link.
    if (link != nullptr)
        link->CollectMessageIds(messages);
}

QLMKERNELID QLMKernelInterface::GetMessageObject(QLMKERNELID id)
{
    auto* message = As<QLMMessage>(Resolve(id, "QLMMessage"), "QLMMessage");
    if (message == nullptr)
        return 0;
    QLMObject* receiver = message->GetReceiver();
    // A result of 0 has two meanings: the identifier names no message, or the message has no
    // receiver.
    return receiver != nullptr ? receiver->GetId() : 0;
}

void QLMKernelInterface::SetMessageObject(QLMKERNELID id, QLMKERNELID object)
{
    auto* message = As<QLMMessage>(m_project != nullptr ? m_project->GetEntity(id) : nullptr, "QLMMessage");
    auto* receiver = As<QLMObject>(m_project != nullptr ? m_project->GetEntity(object) : nullptr, "QLMObject");
    // Both entities must be found before anything changes, so an object that is not found keeps
    // the old receiver. This row therefore cannot be used to clear a receiver.
    if (message != nullptr && receiver != nullptr)
        message->SetReceiver(receiver);
}

void QLMKernelInterface::SetMessageValue(QLMKERNELID id, int value)
{
    auto* message = As<QLMMessage>(m_project != nullptr ? m_project->GetEntity(id) : nullptr, "QLMMessage");
    // The value replaces the number that AddMessage assigned. It is not compared here with the
    // numbers of other messages.
    if (message != nullptr)
        message->SetNumber(value);
}

QLMKERNELID QLMKernelInterface::FindInstanceLink(QLMKERNELID first, QLMKERNELID second)
{
    auto* a = As<QLMObject>(m_project != nullptr ? m_project->GetEntity(first) : nullptr, "QLMObject");
    auto* b = As<QLMObject>(m_project != nullptr ? m_project->GetEntity(second) : nullptr, "QLMObject");
    // The search starts from the first object and accepts only QLMObject ends, although
    // AddInstanceLink tests its ends for QLMInstance.
    return a != nullptr && b != nullptr ? a->FindLinkTo(b) : 0;
}
