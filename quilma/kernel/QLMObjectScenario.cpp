/*
 * Keeps one scenario as two owned lists, instances and links, and answers searches, checks, counts
 * and default names by walking them. Objects made here join the list unregistered, while loaded
 * contents get registered through RegisterContents. Instances and messages only point at classes
 * and actors, so the Forget methods clear those pointers when such an entity leaves the model.
 * Dialogs are also found through an index built on demand, which has to be marked stale whenever
 * the instances change. Delete hands the work to the command manager or takes the scenario apart
 * itself, and the destructor frees what the lists still hold.
 */
#include "quilma/kernel/QLMObjectScenario.h"

#include "framework/core/CArchive.h"
#include "quilma/kernel/DefaultNames.h"
#include "quilma/kernel/GarbageCollector.h"
#include "quilma/kernel/KernelArchive.h"
#include "quilma/kernel/KernelPorts.h"
#include "quilma/kernel/KernelVisitor.h"
#include "quilma/kernel/QLMInheritableType.h"
#include "quilma/kernel/QLMInstanceLink.h"
#include "quilma/kernel/QLMKernelInterface.h"
#include "quilma/kernel/QLMModule.h"
#include "quilma/kernel/QLMControlObject.h"
#include "quilma/kernel/QLMDialogObject.h"
#include "quilma/kernel/QLMObject.h"
#include "quilma/kernel/QLMProject.h"
#include "quilma/kernel/QLMActor.h"
#include "quilma/kernel/QLMInstantiatedActor.h"
#include "quilma/kernel/QLMUseCase.h"
#include "quilma/kernel/QLMUseCaseModule.h"

#include <unordered_set>

IMPLEMENT_SERIAL(QLMObjectScenario, QLMProjectEntity, VERSIONABLE_SCHEMA | 37)

QLMObjectScenario::QLMObjectScenario(const CString& name, const CString& description, QLMProjectEntity* owner)
    : QLMProjectEntity(name, description, owner)
{
}

QLMObjectScenario::~QLMObjectScenario()
{
    // Links first: each frees its messages, which name instances.
    GarbageCollector* reclaimer = GarbageCollector::GetInstance();
    for (int i = int(m_links.GetSize()) - 1; i >= 0; --i)
        reclaimer->Free(m_links[i]);
    // The list is emptied before the instances go, so nothing reaches a freed link through this
    // scenario. After Delete both lists are already empty and the destructor has nothing to free.
    m_links.RemoveAll();
    for (int i = int(m_instances.GetSize()) - 1; i >= 0; --i)
        reclaimer->Free(m_instances[i]);
    m_instances.RemoveAll();
}

CString QLMObjectScenario::GetClassName()
{
    return "QLMObjectScenario";
}

BOOL QLMObjectScenario::IsA(const CString& className)
{
    return className == "QLMObjectScenario" || QLMProjectEntity::IsA(className);
}

BOOL QLMObjectScenario::Rename(const CString& name)
{
    SetName(name);
    return TRUE;
}

// Findings are reported only through results; the values returned by the instances and links are
// dropped and the answer is 0 whatever they find.
int QLMObjectScenario::Check(SCheckResultArray& results)
{
    for (int i = 0; i < int(m_instances.GetSize()); ++i)
    {
        if (m_instances[i] != nullptr)
            m_instances[i]->Check(results);
    }
    for (int i = 0; i < int(m_links.GetSize()); ++i)
    {
        if (m_links[i] != nullptr)
            m_links[i]->Check(results);
    }
    return 0;
}

bool QLMObjectScenario::Accept(Visitor* visitor)
{
    KernelVisitor* kernelVisitor = AsKernelVisitor(visitor);
    return kernelVisitor != nullptr && kernelVisitor->VisitObjectScenario(this);
}

void QLMObjectScenario::RemoveInstance(QLMInstance* instance)
{
    // The index holds plain pointers, so it must be marked stale with every removal, or
    // FindDialogObject could hand out a dialog that has been freed.
    OwnedList::RemoveEvery(m_instances, instance);
    ForgetDialogIndex();
}

QLMInstance* QLMObjectScenario::FindInstanceByName(const CString& name)
{
    return OwnedList::FindByName(m_instances, name);
}

QLMInstanceArray* QLMObjectScenario::FindInstancesByName(const CString& name)
{
    return OwnedList::FindAllByName(m_instances, name);
}

void QLMObjectScenario::RemoveLink(QLMInstanceLink* link)
{
    OwnedList::RemoveEvery(m_links, link);
}

QLMInstanceLink* QLMObjectScenario::FindLinkByName(const CString& name)
{
    return OwnedList::FindByName(m_links, name);
}

QLMInstanceLinkArray* QLMObjectScenario::FindLinksByName(const CString& name)
{
    return OwnedList::FindAllByName(m_links, name);
}

// Needs a project reachable through the owners; without one it does nothing. Each entity keeps its
// stored identifier: RegisterOldEntity skips an identifier of 0, and one already taken by another
// entity is noted as shared instead of being replaced.
void QLMObjectScenario::RegisterContents()
{
    QLMProject* project = GetProject();
    if (project == nullptr)
        return;
    for (int i = 0; i < int(m_instances.GetSize()); ++i)
    {
        if (m_instances[i] != nullptr)
            project->RegisterOldEntity(m_instances[i]);
    }
    for (int i = 0; i < int(m_links.GetSize()); ++i)
    {
        if (m_links[i] != nullptr)
            project->RegisterOldEntity(m_links[i]);
    }
}

void QLMObjectScenario::ForgetClass(QLMInheritableType* cls)
{
    // A null class would match every object that has no class yet, and the messages to those
    // objects would be detached.
    if (cls == nullptr)
        return;
    // Collected first so that the links can be tested in one pass with a single lookup each,
    // however many objects lose the class.
    std::unordered_set<QLMInstance*> forgotten;
    for (int i = 0; i < int(m_instances.GetSize()); ++i)
    {
        QLMInstance* instance = m_instances[i];
        if (instance == nullptr || !instance->IsKindOf(RUNTIME_CLASS(QLMObject)))
            continue;
        auto* object = static_cast<QLMObject*>(instance);
        if (object->GetClass() != cls)
            continue;
        object->SetClass(nullptr);
        forgotten.insert(object);
    }
    if (forgotten.empty())
        return;
    for (int i = 0; i < int(m_links.GetSize()); ++i)
    {
        QLMInstanceLink* link = m_links[i];
        // Only the target counts, since a message's operation belongs to the class of its
        // receiver. With a link from a to b, forgetting the class of b detaches the link's
        // messages, while forgetting the class of a leaves them. A null target is never in the
        // set, so such a link is skipped.
        if (link == nullptr || forgotten.count(static_cast<QLMInstance*>(link->GetTarget())) == 0)
            continue;
        QLMMessageArray& messages = link->GetMessages();
        for (int k = 0; k < int(messages.GetSize()); ++k)
        {
            if (messages[k] != nullptr)
                messages[k]->Detach();
        }
    }
}

void QLMObjectScenario::ForgetActor(QLMActor* actor)
{
    if (actor == nullptr)
        return;
    for (int i = 0; i < int(m_instances.GetSize()); ++i)
    {
        QLMInstance* instance = m_instances[i];
        if (instance == nullptr || !instance->IsKindOf(RUNTIME_CLASS(QLMInstantiatedActor)))
            continue;
        auto* played = static_cast<QLMInstantiatedActor*>(instance);
        if (played->GetActor() == actor)
            played->SetActor(nullptr);
    }
}

namespace
{
// Appends to found without clearing it, so a caller can gather the matches of several modules in
// one array. An owner that is no module, or a module without a use-case model, adds nothing.
void AddUseCasesNaming(QLMProjectEntity* module, QLMObjectScenario* scenario, QLMUseCaseArray& found)
{
    if (module == nullptr || !module->IsKindOf(RUNTIME_CLASS(QLMModule)))
        return;
    QLMUseCaseModule* model = static_cast<QLMModule*>(module)->GetUseCaseModule();
    if (model == nullptr)
        return;
    QLMUseCaseArray& useCases = model->GetUseCases();
    for (int i = 0; i < int(useCases.GetSize()); ++i)
    {
        if (useCases[i] != nullptr && useCases[i]->GetScenario() == scenario)
            found.Add(useCases[i]);
    }
}
} // namespace

QLMUseCaseArray* QLMObjectScenario::GetRealisedUseCases()
{
    auto* found = new QLMUseCaseArray;
    AddUseCasesNaming(GetOwner(), this, *found);
    return found;
}

QLMUseCaseArray* QLMObjectScenario::GetUseCasesNamingIt()
{
    auto* found = new QLMUseCaseArray;
    // The owner and every enclosing module; a broken file's owner loop ends.
    int depth = 0;
    // Stops at the first owner that is not a module, or after 10000 modules. In an owner loop the
    // same use case may be added more than once, which does no harm to Delete, as it only sets the
    // scenario to null again.
    for (QLMProjectEntity* module = GetOwner(); module != nullptr && module->IsKindOf(RUNTIME_CLASS(QLMModule)) &&
                                                depth < 10000;
         module = module->GetOwner(), ++depth)
        AddUseCasesNaming(module, this, *found);
    return found;
}

void QLMObjectScenario::ForgetPathText(QLMProjectEntity* entity)
{
    for (int i = 0; i < int(m_links.GetSize()); ++i)
    {
        if (m_links[i] != nullptr)
            m_links[i]->ResetPathsNamed(entity);
    }
}

void QLMObjectScenario::ForgetReferences(QLMProjectEntity* entity)
{
    if (entity != nullptr && entity->IsKindOf(RUNTIME_CLASS(QLMInheritableType)))
        ForgetClass(static_cast<QLMInheritableType*>(entity));
}

BOOL QLMObjectScenario::Delete()
{
    // With a command manager the deletion is a step of the undo history.
    QLMKernelInterface* kernel = GetKernelInterface();
    IKernelCommands* commands = kernel != nullptr ? kernel->GetCommands() : nullptr;
    // A nonzero answer means the command has taken over, so nothing here may be touched
    // afterwards. On zero the scenario is deleted directly, without an undo step.
    if (commands != nullptr && commands->DeleteObjectScenario(this) != 0)
        return TRUE;
    QLMProjectEntity* owner = GetOwner();
    if (owner != nullptr && owner->IsKindOf(RUNTIME_CLASS(QLMModule)))
        static_cast<QLMModule*>(owner)->RemoveObjectScenario(this);
    QLMUseCaseArray* naming = GetUseCasesNamingIt();
    // The use cases hold a plain pointer to this scenario, so it is cleared before the scenario is
    // freed.
    for (int i = 0; i < int(naming->GetSize()); ++i)
        (*naming)[i]->SetScenario(nullptr);
    delete naming;
    QLMProject* project = GetProject();
    // Each instance takes itself off the list and its links with it; walked
    // over a copy, so an instance that did not is not deleted twice.
    QLMInstanceArray instances;
    instances.Copy(m_instances);
    std::unordered_set<QLMInstance*> deleted;
    for (int i = 0; i < int(instances.GetSize()); ++i)
    {
        // The set lets an instance listed twice be deleted once; insert reports false the second
        // time.
        if (instances[i] != nullptr && deleted.insert(instances[i]).second)
            instances[i]->Delete();
    }
    m_instances.RemoveAll();
    QLMInstanceLinkArray links;
    // Copied only now, after the instances have taken their own links away, so just the links left
    // over are deleted here. The member list is emptied first, so the destructor does not free
    // them again.
    links.Copy(m_links);
    m_links.RemoveAll();
    std::unordered_set<QLMInstanceLink*> gone;
    for (int i = 0; i < int(links.GetSize()); ++i)
    {
        if (links[i] != nullptr && gone.insert(links[i]).second)
            links[i]->Delete();
    }
    // The identifier is given up before the object is freed, because the registry keeps a plain
    // pointer to it.
    if (project != nullptr)
        project->UnregisterEntity(GetId());
    GarbageCollector::GetInstance()->Free(this);
    return TRUE;
}

QLMObject* QLMObjectScenario::AddResourceObject(const CString& name, const CString& kind)
{
    QLMObject* object = nullptr;
    if (kind == "Dialog")
        object = new QLMDialogObject(name, "", this);
    else if (kind == "Control")
        object = new QLMControlObject(name, "", this);
    // An unknown kind leaves object null, and a null must not enter the list. The kinds are
    // compared exactly, so "dialog" gives no object.
    if (object != nullptr)
        AddInstance(object);
    return object;
}

QLMDialogObject* QLMObjectScenario::FindDialogObject(const CString& resourceId)
{
    // The first search after a change pays for a full walk; later ones are a hash lookup.
    // GetInstances hands out the list itself, so code that changes it that way must call
    // ForgetDialogIndex too.
    if (!m_dialogIndexValid)
    {
        m_dialogIndex.clear();
        for (int i = 0; i < int(m_instances.GetSize()); ++i)
        {
            // The cast passes over null slots and other kinds of instance. As emplace keeps an
            // existing entry, of two dialogs with the same identifier at places 0 and 4 the one at
            // place 0 is found.
            if (auto* dialog = dynamic_cast<QLMDialogObject*>(m_instances[i]))
                m_dialogIndex.emplace(std::string(dialog->GetResourceId().GetString()), dialog);
        }
        m_dialogIndexValid = true;
    }
    const auto found = m_dialogIndex.find(std::string(resourceId.GetString()));
    return found != m_dialogIndex.end() ? found->second : nullptr;
}

QLMObject* QLMObjectScenario::AddNewObject()
{
    // The name is chosen before the object joins the list, so it is compared with the other
    // instances only.
    auto* object = new QLMObject(MakeDefaultObjectName(), "", this);
    AddInstance(object);
    return object;
}

int QLMObjectScenario::CountMessages()
{
    int count = 0;
    for (int i = 0; i < int(m_links.GetSize()); ++i)
    {
        if (m_links[i] != nullptr)
            count += int(m_links[i]->GetMessages().GetSize());
    }
    return count;
}

int QLMObjectScenario::NextMessageNumber()
{
    // Follows the number of messages, not the highest number in use: links with 2, 0 and 3
    // messages give 6, and an empty scenario gives 1.
    return CountMessages() + 1;
}

CString QLMObjectScenario::MakeDefaultObjectName()
{
    NumberedNames names("Object");
    for (int i = 0; i < int(m_instances.GetSize()); ++i)
    {
        if (m_instances[i] != nullptr)
            names.Use(m_instances[i]->GetName());
    }
    return names.Next();
}

CString QLMObjectScenario::MakeDefaultInstantiatedActorName()
{
    NumberedNames names("IA");
    for (int i = 0; i < int(m_instances.GetSize()); ++i)
    {
        // The names of all instances count, not just those of actors, so a plain object that
        // carries an "IA" name blocks that number as well.
        if (m_instances[i] != nullptr)
            names.Use(m_instances[i]->GetName());
    }
    return names.Next();
}

CString QLMObjectScenario::MakeDefaultLinkName()
{
    NumberedNames names("Link");
    for (int i = 0; i < int(m_links.GetSize()); ++i)
    {
        if (m_links[i] != nullptr)
            names.Use(m_links[i]->GetName());
    }
    return names.Next();
}

void QLMObjectScenario::Serialize(CArchive& ar)
{
    QLMProjectEntity::Serialize(ar);
    if (ar.IsStoring())
    {
        // Loading reads the lists in this same order; swapping them on one side only would make
        // stored files unreadable.
        WriteObjectList(ar, m_instances);
        WriteObjectList(ar, m_links);
        return;
    }
    ReadObjectList(ar, m_instances, RUNTIME_CLASS(QLMInstance), true, this);
    ReadObjectList(ar, m_links, RUNTIME_CLASS(QLMInstanceLink), true, this);
    // Loading fills the list without going through AddInstance, so the index has to be marked
    // stale here.
    ForgetDialogIndex();
}

QLMObjectScenario* QLMObjectScenario::ReadObjectScenario(CArchive& ar)
{
    return static_cast<QLMObjectScenario*>(ar.ReadObject(RUNTIME_CLASS(QLMObjectScenario)));
}
