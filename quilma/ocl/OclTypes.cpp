/*
 * Answers questions about the types in an OCL expression: their project, members by name,
 * conformance, predefined and collection classes, comparability. Costly answers go through
 * g_cache, which remembers them while at least one OclTypes::Scope lives and, but for the project
 * of a type, for one project at a time. On the cached paths ProjectOf comes first,
 * LookupCache::Serves then decides whether the maps may be used, and Serial supplies the numbers
 * that key conformance and members. When the outermost scope ends, the cache is emptied and the
 * member copies gathered in it are freed.
 */
#include "quilma/ocl/OclTypes.h"
#include "quilma/ocl/OclMessages.h"
#include "quilma/ocl/EAExpression.h"
#include "quilma/ocl/CppTranslation.h"
#include "quilma/kernel/QLMEnumeratedType.h"

#include "quilma/kernel/QLMBasicModule.h"
#include "quilma/kernel/QLMClass.h"
#include "quilma/kernel/QLMComposedModule.h"
#include "quilma/ocl/OclCollections.h"
#include "quilma/kernel/QLMDummyType.h"
#include "quilma/kernel/QLMInheritableType.h"
#include "quilma/kernel/QLMInstantiatedClass.h"
#include "quilma/kernel/QLMKernelInterface.h"
#include "quilma/kernel/QLMMember.h"
#include "quilma/kernel/NamedMembers.h"
#include "quilma/kernel/QLMProject.h"
#include "quilma/kernel/QLMTemplateClass.h"
#include "quilma/kernel/QLMStandardType.h"
#include "quilma/kernel/QLMSimpleClass.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>
#include <string>
#include <unordered_map>

namespace
{
// A type's serial number (doubled, plus one for the public members only)
// and a member name.
struct MemberKey
{
    // Serial 3 gives 6 for the list of all members and 7 for the public ones, so both lists fit in
    // one map without clashing.
    std::uint64_t type;
    std::string name;
    bool operator==(const MemberKey& other) const { return type == other.type && name == other.name; }
};

struct MemberKeyHash
{
    std::size_t operator()(const MemberKey& key) const
    {
        return std::hash<std::string>()(key.name) ^ std::hash<std::uint64_t>()(key.type) * 31;
    }
};

// The predefined types found while a scope lives.
struct LookupCache
{
    int nScopes = 0;
    unsigned long long scopeSerial = 0;
    QLMProject* project = nullptr;
    std::unordered_map<std::string, QLMType*> types;
    // The collection templates by name, as CollectionTemplate finds them.
    std::unordered_map<std::string, QLMType*> templates;
    bool undefinedKnown = false;
    QLMType* undefined = nullptr;
    // Conformance to the collection templates, asked per node of every check.
    std::unordered_map<std::uint64_t, bool> conforms;
    // Numbers are given from 1 in the order of first asking, which leaves 0 free for "not asked
    // yet" in Recent.
    std::unordered_map<QLMType*, std::uint64_t> serials;
    // The members of a type and name (all, or the public ones) as first asked.
    std::unordered_map<MemberKey, std::vector<QLMMember*>, MemberKeyHash> members;
    // The project of each type asked about (an owner walk per question otherwise).
    std::unordered_map<QLMType*, QLMProject*> projects;
    // The bound copies instantiated classes made for this scope: no node
    // keeps a member past its check, so they go when the scope ends.
    std::vector<std::pair<QLMInstantiatedClass*, QLMMember*>> copies;
    // In front of projects and serials: the last type asked per slot of its
    // address bits, with its project and serial number as the maps hold them
    // (0: not asked yet). Every node asks these many times per check.
    struct Recent
    {
        QLMType* type = nullptr;
        QLMProject* project = nullptr;
        bool projectKnown = false;
        std::uint64_t serial = 0;
    };
    std::array<Recent, 256> recent{}; // 256: the top byte of the mixed address

    // Returns the type's slot, reset if another type held it. A type pushed out loses nothing, as
    // its project and serial stay in the maps. The reference is good until another type that falls
    // on the same slot is asked about.
    Recent& RecentSlot(QLMType* type)
    {
        // The address's bits mixed: types made one after another lie a
        // fixed stride apart.
        const auto address = std::uint64_t(reinterpret_cast<std::uintptr_t>(type));
        const std::uint64_t mixed = address * 0x9E3779B97F4A7C15ull;
        Recent& slot = recent[std::size_t(mixed >> 56)];
        if (slot.type != type)
            slot = Recent{type, nullptr, false, 0};
        return slot;
    }

    // Must be asked before the maps other than projects are used: it tells whether a scope lives
    // and empties them when the project changes. Work that alternates between two projects loses
    // its cached answers at every switch.
    bool Serves(QLMProject* p)
    {
        if (nScopes == 0 || p == nullptr)
            return false;
        if (p != project)
        {
            project = p;
            types.clear();
            templates.clear();
            undefinedKnown = false;
            conforms.clear();
            serials.clear();
            members.clear();
            // Serials start again from 1, so a number left in a slot could equal one now given to
            // another type. The slots' projects stay, as they do not depend on the project served,
            // and copies stays because its members are still to be freed.
            for (Recent& slot : recent)
                slot.serial = 0;
        }
        return true;
    }
};

LookupCache g_cache;
} // namespace

OclTypes::Scope::Scope()
{
    if (g_cache.nScopes++ == 0)
        ++g_cache.scopeSerial;
}

// A caller can store this number beside a result and tell later whether the same outermost scope
// still lives. 0 means that no scope does; a live one has at least 1, as the serial is raised when
// it opens.
unsigned long long OclTypes::ScopeSerial()
{
    return g_cache.nScopes > 0 ? g_cache.scopeSerial : 0;
}

// Inner scopes only lower the count. For the outermost one the maps go before the copies are
// freed, so no cached list is left pointing at a freed member.
OclTypes::Scope::~Scope()
{
    if (--g_cache.nScopes == 0)
    {
        g_cache.project = nullptr;
        g_cache.types.clear();
        g_cache.templates.clear();
        g_cache.undefinedKnown = false;
        g_cache.undefined = nullptr;
        g_cache.conforms.clear();
        g_cache.serials.clear();
        g_cache.members.clear();
        g_cache.projects.clear();
        g_cache.recent.fill(LookupCache::Recent{});
        std::vector<std::pair<QLMInstantiatedClass*, QLMMember*>> copies;
        // Taken out first, so FreeNamedMember runs with an empty g_cache.copies and cannot disturb
        // the loop. The instantiated classes recorded here must still be alive at this point.
        copies.swap(g_cache.copies);
        for (const auto& copy : copies)
            copy.first->FreeNamedMember(copy.second);
    }
}

namespace
{
// Call Serves first, as it may restart the numbering; a number taken before a project switch means
// nothing after it.
std::uint64_t Serial(QLMType* type)
{
    LookupCache::Recent& slot = g_cache.RecentSlot(type);
    if (slot.serial != 0)
        return slot.serial;
    // Looked up first: an emplace of a known type would still make a node.
    auto found = g_cache.serials.find(type);
    if (found == g_cache.serials.end())
        found = g_cache.serials.emplace(type, std::uint64_t(g_cache.serials.size() + 1)).first;
    slot.serial = found->second;
    return slot.serial;
}

// Instantiated classes bind their template's members afresh on every
// request, so one check asks once per type and name. The members go to out.
void AppendMembers(QLMInheritableType* pType, const CString& name, bool publicOnly, std::vector<QLMMember*>& out)
{
    // Fetches the members and appends them to out. The copies are recorded before the access
    // filter, so those that are not public and never reach out are freed with the scope too.
    auto made = [pType, &name, publicOnly, &out](bool scoped)
    {
        std::unique_ptr<QLMMemberArray> named(NamedMembers::Of(pType, name));
        if (scoped && pType->IsKindOf(RUNTIME_CLASS(QLMInstantiatedClass)))
        {
            // Every one is a copy bound for this request.
            auto* instance = static_cast<QLMInstantiatedClass*>(pType);
            for (INT_PTR i = 0; i < named->GetSize(); ++i)
                if ((*named)[i] != nullptr)
                    g_cache.copies.emplace_back(instance, (*named)[i]);
        }
        for (INT_PTR i = 0; i < named->GetSize(); ++i)
            if (!publicOnly || ((*named)[i] != nullptr && (*named)[i]->GetAccess() == 0))
                out.push_back((*named)[i]);
    };
    if (pType == nullptr)
        return;
    if (!g_cache.Serves(OclTypes::ProjectOf(pType)))
    {
        made(false);
        return;
    }
    MemberKey key{Serial(pType) * 2 + (publicOnly ? 1 : 0), name.GetString()};
    auto found = g_cache.members.find(key);
    if (found == g_cache.members.end())
    {
        // out may already hold members from earlier calls: with 2 there and 3 added, first is 2
        // and only elements 2 to 4 are stored under this key.
        const std::size_t first = out.size();
        made(true);
        g_cache.members.emplace(std::move(key),
                                std::vector<QLMMember*>(out.begin() + std::ptrdiff_t(first), out.end()));
        return;
    }
    out.insert(out.end(), found->second.begin(), found->second.end());
}

// The array is new on each call and belongs to the caller. Members in it may be copies that go
// when the outermost scope ends, so they must not be kept longer.
QLMMemberArray* Members(QLMInheritableType* pType, const CString& name, bool publicOnly)
{
    std::vector<QLMMember*> members;
    AppendMembers(pType, name, publicOnly, members);
    auto* result = new QLMMemberArray;
    for (QLMMember* member : members)
        result->Add(member);
    return result;
}
} // namespace

QLMMemberArray* OclTypes::MembersNamed(QLMInheritableType* pType, const CString& name)
{
    return Members(pType, name, false);
}

QLMMemberArray* OclTypes::PublicMembersNamed(QLMInheritableType* pType, const CString& name)
{
    return Members(pType, name, true);
}

void OclTypes::AppendMembersNamed(QLMInheritableType* pType, const CString& name, bool bPublicOnly,
                                  std::vector<QLMMember*>& out)
{
    AppendMembers(pType, name, bPublicOnly, out);
}

BOOL OclTypes::ConformsTo(QLMType* pType, QLMType* pTarget)
{
    if (pType == nullptr || pTarget == nullptr)
        return FALSE;
    if (!g_cache.Serves(ProjectOf(pType)))
        return pType->ConformsTo(pTarget);
    // Keys from serial numbers given while the scope lives, never addresses.
    const std::uint64_t key = Serial(pType) << 32 | Serial(pTarget);
    // The asking type fills the upper half of the key: serials 3 and 5 give 0x300000005 and the
    // reverse question 0x500000003, as conformance has a direction.
    auto found = g_cache.conforms.find(key);
    if (found != g_cache.conforms.end())
        return found->second ? TRUE : FALSE;
    const bool answer = pType->ConformsTo(pTarget) != 0;
    g_cache.conforms.emplace(key, answer);
    return answer ? TRUE : FALSE;
}

// Looks at the scope count and not at Serves, which needs the very project being looked up here. A
// null project is remembered too, hence the separate projectKnown flag.
QLMProject* OclTypes::ProjectOf(QLMType* pType)
{
    if (pType == nullptr)
        return nullptr;
    if (g_cache.nScopes == 0)
        return pType->GetProject();
    LookupCache::Recent& slot = g_cache.RecentSlot(pType);
    if (slot.projectKnown)
        return slot.project;
    auto found = g_cache.projects.find(pType);
    if (found == g_cache.projects.end())
        found = g_cache.projects.emplace(pType, pType->GetProject()).first;
    slot.project = found->second;
    slot.projectKnown = true;
    return slot.project;
}

QLMType* OclTypes::Predefined(QLMType* pAny, const char* pszName)
{
    QLMProject* project = ProjectOf(pAny);
    const bool cached = g_cache.Serves(project);
    if (cached)
    {
        auto found = g_cache.types.find(pszName);
        if (found != g_cache.types.end())
            return found->second;
    }
    QLMBasicModule* module = project != nullptr ? project->GetPredefinedTypesModule() : nullptr;
    QLMType* type = module != nullptr ? module->FindClassByName(pszName) : nullptr;
    // A null result is stored as well, so a missing name is not searched for again while the map
    // lasts.
    if (cached)
        g_cache.types.emplace(pszName, type);
    return type;
}

// Where the class found is a delegate, the answer is the class it stands for, so that
// IsOclAnyMember can compare it with a member's owner.
QLMType* OclTypes::OclAny(QLMType* pAny)
{
    QLMType* any = Predefined(pAny, "OclAny");
    if (any != nullptr && any->IsA("QLMSimpleClassDelegate"))
        if (QLMInheritableType* library = static_cast<QLMInheritableType*>(any)->GetDelegatedType())
            return library;
    return any;
}

QLMType* OclTypes::Undefined(QLMType* pAny)
{
    QLMProject* project = ProjectOf(pAny);
    if (project == nullptr)
        return nullptr;
    if (!g_cache.Serves(project))
        return project->GetUndefinedType();
    if (!g_cache.undefinedKnown)
    {
        g_cache.undefined = project->GetUndefinedType();
        g_cache.undefinedKnown = true;
    }
    return g_cache.undefined;
}

QLMType* OclTypes::CollectionTemplate(QLMType* pAny, const char* pszName)
{
    QLMProject* project = ProjectOf(pAny);
    const bool cached = g_cache.Serves(project);
    if (cached)
    {
        auto found = g_cache.templates.find(pszName);
        if (found != g_cache.templates.end())
            return found->second;
    }
    // When its module lacks the template, Predefined stores null under this name in types. The
    // separate templates map is what remembers the result of the second search below.
    QLMType* type = Predefined(pAny, pszName);
    if (type == nullptr)
    {
        QLMComposedModule* root = project != nullptr ? project->GetRootModule() : nullptr;
        auto* module =
            root != nullptr ? dynamic_cast<QLMBasicModule*>(root->FindSubModuleByName("CollectionTypes")) : nullptr;
        type = module != nullptr ? module->FindClassByName(pszName) : nullptr;
    }
    if (cached)
        g_cache.templates.emplace(pszName, type);
    return type;
}

CString OclTypes::TypeName(QLMType* pType)
{
    if (pType == nullptr)
        return "<error>";
    if (auto* dummy = dynamic_cast<QLMDummyType*>(pType))
        return dummy->GetTypeName();
    return pType->GetLabel();
}

CString OclTypes::CppTypeName(QLMType* pType)
{
    return pType != nullptr ? pType->GetCppLabel() : CString();
}

namespace
{
// Numbers the groups whose types compare with each other; 0 means no group.
int Family(QLMType* pType)
{
    if (pType->IsNumeric())
        return 1;
    if (pType->IsBoolean())
        return 2;
    if (pType->IsString() || pType->IsChar())
        return 3;
    return 0;
}
} // namespace

BOOL OclTypes::IsComparable(QLMType* pLeft, QLMType* pRight)
{
    if (pLeft == nullptr || pRight == nullptr)
        return FALSE;
    if (pLeft == pRight)
        return TRUE;
    const bool standard = (pLeft->IsKindOf(RUNTIME_CLASS(QLMStandardType)) || IsPredefinedClass(pLeft)) &&
                          (pRight->IsKindOf(RUNTIME_CLASS(QLMStandardType)) || IsPredefinedClass(pRight));
    if (!standard)
        return FALSE;
    const int family = Family(pLeft);
    // Two numeric types give 1 and 1, so TRUE; a numeric and a string type give 1 and 3, so FALSE.
    // 0 is ruled out first, or two types without a family would count as comparable.
    return family != 0 && family == Family(pRight);
}

BOOL OclTypes::IsCollectionType(QLMType* pType)
{
    if (pType == nullptr)
        return FALSE;
    // Asked of every node's type: the run-time class, not the class name.
    if (pType->IsKindOf(RUNTIME_CLASS(QLMInstantiatedClass)))
        return OclCollections::IsCollectionInstance(pType);
    // A template not bound to an element type counts if it conforms to Collection; if that
    // template cannot be found, the answer is FALSE.
    if (pType->IsKindOf(RUNTIME_CLASS(QLMTemplateClass)))
    {
        QLMType* collection = CollectionTemplate(pType, "Collection");
        return collection != nullptr && ConformsTo(pType, collection);
    }
    return FALSE;
}

// Tries three grounds in turn: the predefined types module owns the class, the class shares its
// owner with the undefined type, or it stands for the same class as the predefined one of its
// name.
BOOL OclTypes::IsPredefinedClass(QLMType* pType)
{
    if (pType == nullptr || !pType->IsKindOf(RUNTIME_CLASS(QLMSimpleClass)))
        return FALSE;
    QLMProject* project = ProjectOf(pType);
    if (project == nullptr)
        return FALSE;
    QLMProjectEntity* owner = pType->GetOwner();
    if (owner != nullptr && owner == project->GetPredefinedTypesModule())
        return TRUE;
    QLMType* undefined = project->GetUndefinedType();
    if (undefined != nullptr && owner != nullptr && owner == undefined->GetOwner())
        return TRUE;
    // A basic type that stands for a predefined class of that name (the
    // library's "BasicTypes" hold such delegates): its operations are those.
    auto behind = [](QLMType* type)
    {
        if (!type->IsA("QLMSimpleClassDelegate"))
            return type;
        QLMInheritableType* delegated = static_cast<QLMInheritableType*>(type)->GetDelegatedType();
        return delegated != nullptr ? static_cast<QLMType*>(delegated) : type;
    };
    QLMBasicModule* predefined = project->GetPredefinedTypesModule();
    QLMType* named = predefined != nullptr ? predefined->FindClassByName(pType->GetName()) : nullptr;
    // A class that merely shares a predefined name fails here: with no delegate on either side,
    // behind gives each class itself, and the two differ.
    return named != nullptr && named != pType && behind(named) == behind(pType);
}

BOOL OclTypes::IsOclAnyMember(QLMMember* pMember)
{
    if (pMember == nullptr)
        return FALSE;
    QLMProjectEntity* owner = pMember->GetOwner();
    auto* ownerType = dynamic_cast<QLMType*>(owner);
    return ownerType != nullptr && owner == OclAny(ownerType);
}

BOOL OclTypes::IsHeldByValue(QLMType* pType)
{
    QLMProject* project = ProjectOf(pType);
    // A null pType has a null project, so the test of project also guards the GetOwner call.
    return project != nullptr && pType->GetOwner() == project->GetPredefinedTypesModule();
}

BOOL OclTypes::IsObjectType(QLMType* pType)
{
    if (pType == nullptr || !pType->IsKindOf(RUNTIME_CLASS(QLMInheritableType)))
        return FALSE;
    if (IsHeldByValue(pType) || IsPredefinedClass(pType) || IsCollectionType(pType))
        return FALSE;
    // The library modules of the basic and collection types hold no model classes.
    QLMProjectEntity* owner = pType->GetOwner();
    QLMProject* project = ProjectOf(pType);
    QLMComposedModule* root = project != nullptr ? project->GetRootModule() : nullptr;
    // Only modules directly under the root are ruled out; a module named "BasicTypes" deeper in
    // the model keeps its classes as object types.
    return !(root != nullptr && owner != nullptr && owner->GetOwner() == root &&
             (owner->GetName() == "BasicTypes" || owner->GetName() == "CollectionTypes"));
}

// The kernel is told that the options were used before the build kind is read. Without a kernel
// the answer is FALSE.
BOOL OclTypes::GeneratesFinalBuild()
{
    QLMKernelInterface* kernel = GetKernelInterface();
    if (kernel != nullptr)
        kernel->NoteOptionsUsed();
    return kernel != nullptr && kernel->GetBuildKind() != 0;
}

// The first equal label wins and its data goes into pNode. Without a match this function leaves
// pNode unchanged and returns what translation.Error gives.
BOOL OclTypes::TranslateEnumerationLabel(QLMEnumeratedType* pType, const CString& label, EAExpression* pNode,
                                         CppTranslation& translation)
{
    CStringArray& labels = pType->GetLabels();
    for (INT_PTR i = 0; i < labels.GetSize(); ++i)
    {
        if (labels[i] != label)
            continue;
        // The generated enumeration's labels are names of their own.
        pNode->SetCode(label);
        pNode->SetSplit(0);
        pNode->SetType(pType);
        pNode->SetEnvironmentType(nullptr);
        translation.SetPointerFlag(0);
        return TRUE;
    }
    return translation.Error(pNode, OclErrorId(60), label.GetString(), pType->GetName().GetString());
}
