#include "quilma/kernel/NamedMembers.h"

#include "quilma/kernel/GarbageCollector.h"
#include "quilma/kernel/InheritedMember.h"
#include "quilma/kernel/QLMAssociation.h"
#include "quilma/kernel/QLMAttribute.h"
#include "quilma/kernel/QLMClass.h"
#include "quilma/kernel/QLMInstantiatedClass.h"
#include "quilma/kernel/QLMMethod.h"
#include "quilma/kernel/QLMRole.h"
#include "quilma/kernel/QLMSimpleClass.h"
#include "quilma/kernel/QLMDummyType.h"
#include "quilma/kernel/QLMInheritance.h"
#include "quilma/kernel/QLMMember.h"
#include "quilma/kernel/RelationIndex.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace
{
// The class's generalisations towards its bases, in relation-list order
// (the order the rebuild takes them in).
std::vector<QLMInheritance*> BasesOf(QLMInheritableType* cls, const RelationIndex& index)
{
    std::vector<QLMInheritance*> result;
    for (QLMRelation* relation : index.Generalisations())
    {
        QLMDiagramEntity* target = relation->GetTarget();
        if (relation->GetSource() == cls && target != nullptr &&
            target->IsKindOf(RUNTIME_CLASS(QLMInheritableType)))
            result.push_back(static_cast<QLMInheritance*>(relation));
    }
    return result;
}

// GetOwnFeatures filtered by name, in its order (attributes, methods, the
// navigable roles), without building the role list: the associations come
// from the relation index (a template's relations hold a derivation per
// instantiation).
void AppendOwnNamed(QLMClass* cls, const CString& name, QLMMemberArray& out,
                    const std::vector<QLMRelation*>& associations)
{
    QLMAttributeArray& attributes = cls->GetAttributes();
    for (int i = 0; i < int(attributes.GetSize()); ++i)
        if (attributes[i]->GetName() == name)
            out.Add(attributes[i]);
    QLMMethodArray& methods = cls->GetMethods();
    for (int i = 0; i < int(methods.GetSize()); ++i)
        if (methods[i]->GetName() == name)
            out.Add(methods[i]);
    QLMAssociation* owned = nullptr;
    if (cls->IsKindOf(RUNTIME_CLASS(QLMSimpleClass)))
        owned = static_cast<QLMSimpleClass*>(cls)->GetOwnedAssociation();
    auto addRoles = [cls, owned, &name, &out](QLMAssociation* association)
    {
        QLMRole* server = association->GetServerRole();
        QLMRole* client = association->GetClientRole();
        if (association->GetSource() == cls && server->IsNavigable() && server->GetName() == name)
            out.Add(server);
        if (association->GetTarget() == cls && client->IsNavigable() && client->GetName() == name)
            out.Add(client);
        if (association == owned)
        {
            if (server->GetName() == name)
                out.Add(server);
            if (client->GetName() == name)
                out.Add(client);
        }
    };
    for (QLMRelation* relation : associations)
    {
        // Exactly an association (no class derives from it).
        if (relation->GetRuntimeClass() != RUNTIME_CLASS(QLMAssociation))
            continue;
        auto* association = static_cast<QLMAssociation*>(relation);
        const bool navigable = association->GetSource() == cls ? association->GetServerRole()->IsNavigable()
                                                               : association->GetClientRole()->IsNavigable();
        if (navigable)
            addRoles(association);
    }
    if (owned != nullptr)
        addRoles(owned);
}

// The members of that name the class would hold after a rebuild: the copies
// of its bases' non-private members (roles shared), then its own features.
// A class met again on the way up (a cycle of a damaged file) offers its own
// features only, as its emptied inherited list does during a rebuild. The
// path is the chain of classes from the one asked about to this one.
void AppendNamed(QLMClass* cls, const CString& name, QLMMemberArray& out, std::vector<QLMInheritableType*>& path,
                 std::vector<QLMMember*>* made)
{
    const RelationIndex& index = cls->GetRelationIndex();
    if (std::find(path.begin(), path.end(), cls) != path.end())
    {
        AppendOwnNamed(cls, name, out, index.Associations());
        return;
    }
    const std::vector<QLMInheritance*> bases = BasesOf(cls, index);
    if (bases.empty())
    {
        AppendOwnNamed(cls, name, out, index.Associations());
        return;
    }
    path.push_back(cls);
    // Taken now: the bases' lookups below add no generalisation or
    // association to any list (at most a collection's derivation).
    const std::vector<QLMRelation*> associations = index.Associations();
    std::unique_ptr<QLMDummyTypeArray> ownFormals(cls->GetUnboundFormalArguments());
    for (QLMInheritance* relation : bases)
    {
        auto* base = static_cast<QLMInheritableType*>(relation->GetTarget());
        QLMMemberArray members;
        // The copies made for the base alone are copied again below and
        // seen by no one else: they go once this level has its own.
        std::vector<QLMMember*> between;
        if (base->IsKindOf(RUNTIME_CLASS(QLMClass)))
            AppendNamed(static_cast<QLMClass*>(base), name, members, path, &between);
        else
        {
            std::unique_ptr<QLMMemberArray> named(NamedMembers::Of(base, name));
            members.Append(*named);
        }
        std::unique_ptr<QLMDummyTypeArray> baseFormals(base->GetUnboundFormalArguments());
        const bool rebind = ownFormals->GetSize() != 0 && baseFormals->GetSize() != 0;
        for (int i = 0; i < int(members.GetSize()); ++i)
        {
            QLMMember* member = members[i];
            if (member == nullptr || member->GetAccess() == 2)
                continue;
            QLMMember* entry = InheritedEntry(member, relation, *baseFormals, rebind);
            if (entry == nullptr)
                continue;
            if (entry != member && made != nullptr)
                made->push_back(entry);
            out.Add(entry);
        }
        for (QLMMember* copy : between)
            GarbageCollector::GetInstance()->Free(copy);
    }
    path.pop_back();
    AppendOwnNamed(cls, name, out, associations);
}
} // namespace

QLMMemberArray* NamedMembers::Of(QLMInheritableType* type, const CString& name)
{
    return Of(type, name, nullptr);
}

QLMMemberArray* NamedMembers::Of(QLMInheritableType* type, const CString& name, std::vector<QLMMember*>* made)
{
    auto* members = new QLMMemberArray;
    if (type == nullptr)
        return members;
    // Run-time classes name the same classes as the C++ ones here.
    if (type->IsKindOf(RUNTIME_CLASS(QLMClass)))
    {
        std::vector<QLMInheritableType*> path;
        AppendNamed(static_cast<QLMClass*>(type), name, *members, path, made);
        return members;
    }
    if (type->IsKindOf(RUNTIME_CLASS(QLMInstantiatedClass)))
    {
        delete members;
        return static_cast<QLMInstantiatedClass*>(type)->GetAllMembersNamed(name);
    }
    std::unique_ptr<QLMMemberArray> all(type->GetAllMembers());
    for (int i = 0; i < int(all->GetSize()); ++i)
        if ((*all)[i] != nullptr && (*all)[i]->GetName() == name)
            members->Add((*all)[i]);
    return members;
}
