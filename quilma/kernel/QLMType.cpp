/*
 * Gives types their shared behaviour: renaming with its checks and index updates, the search for
 * clients, deletion through the command manager and tests on the predefined names. Rename decides
 * whether a name is acceptable and SetName carries it out, so a direct SetName call skips the
 * checks. GetClients gathers candidates from several indexes, lets InListingOrder drop strays and
 * repeats and sort the rest, then tests each by its class; relations are judged by
 * AppendRelationClient. Results go into two parallel arrays, one with the clients and one with
 * their kinds.
 */
#include "quilma/kernel/QLMType.h"

#include "quilma/kernel/KernelPorts.h"
#include "quilma/kernel/ModuleTypeIndex.h"
#include "quilma/kernel/NamingRules.h"
#include "quilma/kernel/QLMKernelInterface.h"
#include "quilma/kernel/QLMProject.h"
#include "quilma/kernel/QLMAssociation.h"
#include "quilma/kernel/QLMBasicModule.h"
#include "quilma/kernel/QLMInstantiatedClass.h"
#include "quilma/kernel/QLMObject.h"
#include "quilma/kernel/QLMProperty.h"

#include <algorithm>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

IMPLEMENT_RUNTIMECLASS(QLMType, QLMDiagramEntity, 1, nullptr)

QLMType::QLMType(const CString& name, const CString& description, QLMProjectEntity* owner)
    : QLMDiagramEntity(name, description, owner)
{
}

CString QLMType::GetClassName()
{
    return "QLMType";
}

BOOL QLMType::IsA(const CString& className)
{
    return className == "QLMType" || QLMDiagramEntity::IsA(className);
}

// The base call comes first, so the indexes told afterwards already see the new name. The old name
// is copied before that, because the comparison and TypeRenamed both need it. Setting an unchanged
// name stops after the Changed call.
void QLMType::SetName(const CString& name)
{
    const CString old = GetName();
    QLMDiagramEntity::SetName(name);
    NamedListIndexNames::Changed();
    if (old == name)
        return;
    ModuleTypeIndex::Renamed(this);
    // The cached ancestor labels hold the old name: this type's, its
    // descendants' and, through their arguments, the instantiations'. A
    // rename, its undo and its redo all come through here.
    if (IsKindOf(RUNTIME_CLASS(QLMInheritableType)))
        static_cast<QLMInheritableType*>(this)->InvalidateAncestorLabels();
    QLMProject* project = GetProject();
    // A type the project has not registered leaves the project's index and the instantiations
    // alone.
    if (project != nullptr && project->FindRegistered(this) != 0)
    {
        project->TypeRenamed(this, old);
        // Renaming an instantiation does not refresh the others; for any other type the refresh
        // starts at the root module and so covers the whole tree.
        if (!IsKindOf(RUNTIME_CLASS(QLMInstantiatedClass)))
            QLMBasicModule::RefreshInstantiationsBelow(project->GetRootModule());
    }
}

// The name is stored after the last check, so a refusal leaves the type's own name as it was.
// Asking for the current name counts as success.
BOOL QLMType::Rename(const CString& name)
{
    if (name == GetName())
        return TRUE;
    if (GetClassName() == "QLMDummyType")
        return TRUE;
    QLMProjectEntity* owner = GetOwner();
    if (owner != nullptr && name == owner->GetName())
        return FALSE;
    // Instantiated classes rebuild their labels with their class.
    if (!IsCppIdentifier(name))
        return FALSE;
    if (GetClassName() == "QLMInstantiatedClass")
        return FALSE;
    QLMProject* project = GetProject();
    if (project != nullptr)
    {
        // The lookup covers the whole project, so two types in different modules cannot be given
        // the same name through here.
        QLMType* found = project->FindType(name);
        if (found == this)
            return TRUE;
        if (found != nullptr)
            return FALSE;
    }
    // This step stands last because an override may already change something, such as the name of
    // a class's top state; no check may refuse the name after it.
    if (!AcceptNewName(name))
        return FALSE;
    SetName(name);
    return TRUE;
}

namespace
{
// The registries the facade lists identifiers from (GetAllIds), in its
// order: the open project's, then each open library's.
std::vector<QLMProject*> ListedRegistries(QLMKernelInterface& kernel)
{
    std::vector<QLMProject*> registries{kernel.GetProject()};
    if (ILibraryManager* libraries = kernel.GetLibraryManager())
        libraries->AppendLibraryProjects(registries);
    return registries;
}

// The entities among the candidates that the facade lists (each once), in
// the order it lists them: registry by registry, each in its list's order.
std::vector<QLMProjectEntity*> InListingOrder(QLMKernelInterface& kernel, const std::vector<QLMProject*>& registries,
                                              std::vector<QLMProjectEntity*> candidates)
{
    std::unordered_map<WORD, std::size_t> rankOfNumber;
    // Walking backwards lets the earliest registry win when two share a library number: with the
    // numbers 0, 5, 5 the entry for 5 is first set to 2 and then overwritten with 1.
    for (std::size_t i = registries.size(); i-- > 0;)
        rankOfNumber[::GetLibraryNumber(registries[i]->GetId())] = i;
    struct Listed
    {
        std::size_t rank;
        unsigned long long place;
        QLMProjectEntity* entity;
    };
    std::vector<Listed> listed;
    std::unordered_set<QLMProjectEntity*> seen;
    for (QLMProjectEntity* entity : candidates)
    {
        const QLMKERNELID id = entity->GetId();
        const auto rank = rankOfNumber.find(::GetLibraryNumber(id));
        // Drops entities without an id, those whose library number belongs to no listed registry
        // and those whose id resolves to another object. The insert stands last, so the set
        // records just the entities that passed the other tests, and a failed insert marks a
        // repeat.
        if (id == 0 || rank == rankOfNumber.end() || kernel.GetEntity(id) != entity || !seen.insert(entity).second)
            continue;
        listed.push_back({rank->second, entity->GetRegistryPlace(), entity});
    }
    // The place decides between entities of equal rank: rank 0, place 9 comes before rank 1, place
    // 2.
    std::sort(listed.begin(), listed.end(), [](const Listed& a, const Listed& b)
              { return a.rank != b.rank ? a.rank < b.rank : a.place < b.place; });
    std::vector<QLMProjectEntity*> entities;
    entities.reserve(listed.size());
    for (const Listed& entry : listed)
        entities.push_back(entry.entity);
    return entities;
}
} // namespace

// Appends without clearing, so the caller passes arrays of equal length, normally empty; kinds[i]
// then belongs to clients[i]. Without an open project nothing is added and the result is still
// TRUE.
BOOL QLMType::GetClients(QLMEntityArray& clients, CDWordArray& kinds)
{
    QLMKernelInterface* kernel = GetKernelInterface();
    if (kernel == nullptr || kernel->GetProject() == nullptr)
        return TRUE;
    // The entities that can be clients come from the indexes that hold them:
    // the properties typed with this type, the registered instantiations and
    // objects, and (for a library class) the registered relations; they are
    // then taken in the order of the facade's identifier list, as a walk
    // over that list would meet them.
    const std::vector<QLMProject*> registries = ListedRegistries(*kernel);
    std::vector<QLMProjectEntity*> candidates;
    for (QLMProperty* property : QLMProperty::TypedWith(this))
        candidates.push_back(property);
    for (QLMProject* registry : registries)
    {
        candidates.insert(candidates.end(), registry->GetRegisteredInstantiations().begin(),
                          registry->GetRegisteredInstantiations().end());
        candidates.insert(candidates.end(), registry->GetRegisteredObjects().begin(),
                          registry->GetRegisteredObjects().end());
    }
    const bool boundLibraryClass = IsBoundLibraryClass() != FALSE;
    if (boundLibraryClass)
    {
        // A library class's relations live in the open project's list.
        for (QLMProject* registry : registries)
        {
            QLMIdArray& ids = registry->GetIdList();
            for (int i = 0; i < int(ids.GetSize()); ++i)
                if (auto* relation = dynamic_cast<QLMRelation*>(kernel->GetEntity(ids[i])))
                    candidates.push_back(relation);
        }
    }
    for (QLMProjectEntity* entity : InListingOrder(*kernel, registries, std::move(candidates)))
    {
        if (entity->IsA("QLMProperty"))
        {
            auto* property = static_cast<QLMProperty*>(entity);
            QLMProjectEntity* owner = property->GetOwner();
            const CString name = property->GetName();
            // A type is not its own client, so properties owned by it, or by something it owns
            // directly, are left out. Nameless properties and those named "~" are skipped too.
            if (property->GetType() == this && owner != nullptr && owner != this && owner->GetOwner() != this &&
                !name.IsEmpty() && name != "~")
            {
                clients.Add(entity);
                kinds.Add(IDS_CLIENT_PROPERTY);
            }
        }
        else if (entity->IsA("QLMInstantiatedClass"))
        {
            // An instantiation that has this type among its actual arguments.
            if (auto* instantiation = dynamic_cast<QLMInstantiatedClass*>(entity))
            {
                QLMTypeArray& arguments = instantiation->GetActualArguments();
                for (int j = 0; j < int(arguments.GetSize()); ++j)
                {
                    if (arguments[j] == this)
                    {
                        clients.Add(entity);
                        kinds.Add(IDS_CLIENT_CLASS);
                        // One match is enough: an instantiation with this type as both its first
                        // and third argument is listed once.
                        break;
                    }
                }
            }
        }
        else if (entity->IsA("QLMObject"))
        {
            // An object of a scenario whose class is this type.
            auto* object = dynamic_cast<QLMObject*>(entity);
            if (object != nullptr && object->GetClass() == this)
            {
                clients.Add(entity);
                kinds.Add(IDS_CLIENT_OBJECT);
            }
        }
        else if (boundLibraryClass)
        {
            auto* relation = dynamic_cast<QLMRelation*>(entity);
            // Relations of another project are ignored. The append does not look for repeats, so a
            // class tied to this one by two relations can be listed twice.
            if (relation != nullptr && relation->GetProject() == GetProject())
                AppendRelationClient(relation, clients, kinds);
        }
    }
    return TRUE;
}

BOOL QLMType::IsBoundLibraryClass()
{
    return IsA("QLMSimpleClassDelegate") || IsA("QLMTemplateClassDelegate");
}

// The source test comes first and returns, so a relation from the type to itself follows the rule
// for outgoing ones. With A as this type, an association from A to B with a navigable client role
// adds B, any other relation leaving A adds nothing, and a relation from B to A adds B.
void QLMType::AppendRelationClient(QLMRelation* relation, QLMEntityArray& clients, CDWordArray& kinds)
{
    if (relation->GetSource() == this)
    {
        auto* association = relation->IsA("QLMAssociation") ? dynamic_cast<QLMAssociation*>(relation) : nullptr;
        if (association != nullptr && association->GetClientRole()->IsNavigable() && relation->GetTarget() != nullptr)
        {
            clients.Add(relation->GetTarget());
            kinds.Add(IDS_CLIENT_CLASS);
        }
        return;
    }
    if (relation->GetTarget() == this && relation->GetSource() != nullptr)
    {
        clients.Add(relation->GetSource());
        kinds.Add(IDS_CLIENT_CLASS);
    }
}

BOOL QLMType::Delete()
{
    QLMKernelInterface* kernel = GetKernelInterface();
    IKernelCommands* commands = kernel != nullptr ? kernel->GetCommands() : nullptr;
    if (commands == nullptr)
        return 0;
    commands->DeleteType(this);
    return 1;
}

BOOL QLMType::IsCompatibleWith(QLMType*)
{
    return FALSE;
}

// Works through the virtual GetInvolvedTypes, so a subclass that lists more types there need not
// override this as well. The base list holds just the type itself. The unique_ptr deletes the
// array, which belongs to the caller.
BOOL QLMType::Involves(QLMType* type)
{
    if (type == this)
        return TRUE;
    std::unique_ptr<QLMTypeArray> involved(GetInvolvedTypes());
    for (int i = 0; i < int(involved->GetSize()); ++i)
    {
        if ((*involved)[i] == type)
            return TRUE;
    }
    return FALSE;
}

QLMTypeArray* QLMType::GetInvolvedTypes()
{
    auto* types = new QLMTypeArray;
    types->Add(this);
    return types;
}

// The test goes by the exact name, not by the class of the object, as do the tests below.
BOOL QLMType::IsNumeric()
{
    const CString name = GetName();
    return name == "Real" || name == "Integer";
}

BOOL QLMType::IsBoolean()
{
    return GetName() == "Boolean";
}

// Char counts as a string too; code that must tell the two apart has to ask IsChar as well.
BOOL QLMType::IsString()
{
    const CString name = GetName();
    return name == "String" || name == "Char";
}

BOOL QLMType::IsChar()
{
    return GetName() == "Char";
}

BOOL QLMType::IsVoid()
{
    return GetName() == "Void";
}
