// Names that concern association classes: the ends of the association an
// association class belongs to, named from the association class, and an
// association class named, first letter in lower case, from a class at one
// of its association's ends.

#include "quilma/ocl/EAIdentifier.h"

#include "framework/core/Assert.h"
#include "quilma/kernel/NamingRules.h"
#include "quilma/kernel/QLMAssociation.h"
#include "quilma/kernel/QLMInheritance.h"
#include "quilma/kernel/QLMInheritableType.h"
#include "quilma/kernel/QLMInstantiatedClass.h"
#include "quilma/kernel/QLMRole.h"
#include "quilma/kernel/QLMSimpleClass.h"
#include "quilma/kernel/QLMTemplateClass.h"
#include "quilma/kernel/RelationIndex.h"
#include "quilma/ocl/CppTranslation.h"
#include "quilma/ocl/EAExpressionList.h"
#include "quilma/ocl/OclCollections.h"
#include "quilma/ocl/OclMessages.h"
#include "quilma/ocl/OclTypes.h"
#include "quilma/ocl/TranslationContext.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace
{
// The lowered names of the association classes of every association met on
// the way up from the type: its relations, its owned association, its bases,
// the template behind an instantiation (each type once).
void GatherAssociationClassNames(QLMType* root, std::unordered_set<std::string>& names)
{
    auto add = [&names](QLMAssociation* association)
    {
        QLMSimpleClass* link = association != nullptr ? association->GetAssociationClass() : nullptr;
        if (link != nullptr)
            names.insert(LowerFirstLetter(link->GetName()).GetString());
    };
    std::vector<QLMType*> pending{root};
    std::unordered_set<QLMType*> seen;
    while (!pending.empty())
    {
        QLMType* type = pending.back();
        pending.pop_back();
        auto* inheritable = dynamic_cast<QLMInheritableType*>(type);
        if (inheritable == nullptr || !seen.insert(type).second)
            continue;
        if (auto* simple = dynamic_cast<QLMSimpleClass*>(type))
            add(simple->GetOwnedAssociation());
        if (auto* instance = dynamic_cast<QLMInstantiatedClass*>(type))
            pending.push_back(instance->GetTemplateClass());
        const RelationIndex& relations = inheritable->GetRelationIndex();
        for (QLMRelation* relation : relations.Associations())
            add(static_cast<QLMAssociation*>(relation));
        for (QLMRelation* relation : relations.Generalisations())
            if (relation->GetSource() == type)
                pending.push_back(dynamic_cast<QLMType*>(relation->GetTarget()));
    }
}

// Those names per type, gathered once per check (the associations do not
// change while one runs).
struct ReachableNames
{
    unsigned long long scope = 0;
    std::unordered_map<QLMType*, std::unordered_set<std::string>> names;
};

ReachableNames g_reachable;

// Whether some association met on the way up from the type has an
// association class of that lowered name: when none has, no candidate role
// can lead to one, and the members need not all be listed.
bool MayReachAssociationClass(QLMType* type, const std::string& name)
{
    if (type == nullptr)
        return false;
    const unsigned long long scope = OclTypes::ScopeSerial();
    if (scope == 0)
    {
        std::unordered_set<std::string> names;
        GatherAssociationClassNames(type, names);
        return names.count(name) != 0;
    }
    if (g_reachable.scope != scope)
    {
        g_reachable.names.clear();
        g_reachable.scope = scope;
    }
    auto found = g_reachable.names.find(type);
    if (found == g_reachable.names.end())
    {
        found = g_reachable.names.emplace(type, std::unordered_set<std::string>()).first;
        GatherAssociationClassNames(type, found->second);
    }
    return found->second.count(name) != 0;
}

// The roles among the candidates of a member search, in their order: the
// members of the type at the access level, the public members of a
// collection's element, the roles of OclAny.
std::vector<QLMMember*> RoleCandidates(QLMType* pType, int level)
{
    std::vector<QLMMember*> roles;
    auto add = [&roles](QLMInheritableType* type, auto wanted)
    {
        if (type == nullptr)
            return;
        std::unique_ptr<QLMMemberArray> all(type->GetAllMembers());
        for (INT_PTR i = 0; all != nullptr && i < all->GetSize(); ++i)
        {
            QLMMember* member = (*all)[i];
            if (member == nullptr)
                roles.push_back(nullptr);
            else if (wanted(member) && member->IsKindOf(RUNTIME_CLASS(QLMRole)))
                roles.push_back(member);
        }
    };
    add(dynamic_cast<QLMInheritableType*>(pType),
        [level](QLMMember* m)
        {
            const int access = m->GetAccess();
            return level == 2 || (level == 1 && access != 2) || (level == 0 && access == 0);
        });
    auto isPublic = [](QLMMember* m) { return m->GetAccess() == 0; };
    add(dynamic_cast<QLMInheritableType*>(OclCollections::ElementType(pType)), isPublic);
    add(dynamic_cast<QLMInheritableType*>(OclTypes::OclAny(pType)), isPublic);
    return roles;
}
} // namespace

// The environment an association-class test starts from: a collection's
// element; another instantiated class, or no simple class, finds nothing.
QLMSimpleClass* EAIdentifier::AssociationClassEnvironment(QLMType* pType)
{
    if (pType != nullptr && pType->IsKindOf(RUNTIME_CLASS(QLMInstantiatedClass)))
    {
        if (!OclTypes::IsCollectionType(pType))
            return nullptr;
        pType = OclCollections::ElementType(pType);
        if (pType == nullptr)
        {
            AfxAssertFailedLine("EAIdentifier", __LINE__, "a collection with its element type");
            return nullptr;
        }
    }
    return dynamic_cast<QLMSimpleClass*>(pType);
}

BOOL EAIdentifier::FindAssociationClassEnd(QLMType* pType, TranslationContext& context)
{
    QLMSimpleClass* link = AssociationClassEnvironment(pType);
    QLMAssociation* association = link != nullptr ? link->GetOwnedAssociation() : nullptr;
    if (association == nullptr)
        return FALSE;
    CppTranslation& t = *context.GetTranslation();
    const CString name = GetText();
    QLMRole* server = association->GetServerRole();
    QLMRole* client = association->GetClientRole();
    QLMType* serverClass = server->GetType();
    QLMType* clientClass = client->GetType();
    EAExpressionList* qualifiers = GetQualifiers();
    const bool serverNamed = name == server->GetName();
    const bool clientNamed = name == client->GetName();
    if (serverClass != clientClass || serverNamed || clientNamed)
    {
        if (!serverNamed && !clientNamed)
            return FALSE;
        if (qualifiers != nullptr)
            return t.Error(this, OclErrorId(14), name.GetString());
        AppendCode(GetPrefix() + name);
        t.SetPointerFlag(1);
        SetType(serverNamed ? serverClass : clientClass);
        return TRUE;
    }
    // An association of a class with itself: the class's name says no end,
    // one role name as qualifier says which.
    if (serverClass == nullptr || name != LowerFirstLetter(serverClass->GetName()))
        return FALSE;
    if (qualifiers == nullptr)
        return t.Error(this, OclErrorId(15), name.GetString());
    if (qualifiers->GetCount() != 1)
        return t.Error(this, OclErrorId(16), name.GetString());
    EAExpression* qualifier = qualifiers->GetElements().front();
    if (qualifier->GetText() != server->GetName() && qualifier->GetText() != client->GetName())
        return t.Error(qualifier, OclErrorId(17), qualifier->GetText().GetString(), name.GetString());
    AppendCode(GetPrefix() + name);
    SetType(serverClass);
    return TRUE;
}

BOOL EAIdentifier::FindAssociationClassByName(QLMType* pType, int level, TranslationContext& context)
{
    QLMSimpleClass* environment = AssociationClassEnvironment(pType);
    if (environment == nullptr)
        return FALSE;
    const CString name = GetText();
    const std::string lowered(name.GetString());
    if (!MayReachAssociationClass(pType, lowered) &&
        !MayReachAssociationClass(OclCollections::ElementType(pType), lowered) &&
        !MayReachAssociationClass(OclTypes::OclAny(pType), lowered))
        return FALSE;
    QLMSimpleClass* link = nullptr;
    QLMRole* through = nullptr;
    for (QLMMember* role : RoleCandidates(pType, level))
    {
        if (role == nullptr)
        {
            AfxAssertFailedLine("EAIdentifier", __LINE__, "a member");
            continue;
        }
        auto* association = dynamic_cast<QLMAssociation*>(role->GetOwner());
        if (association == nullptr)
        {
            AfxAssertFailedLine("EAIdentifier", __LINE__, "a role of an association");
            continue;
        }
        QLMSimpleClass* candidate = association->GetAssociationClass();
        if (candidate != nullptr && candidate != environment && LowerFirstLetter(candidate->GetName()) == name)
        {
            link = candidate;
            through = dynamic_cast<QLMRole*>(role);
            break;
        }
    }
    if (link == nullptr)
        return FALSE;
    CppTranslation& t = *context.GetTranslation();
    SetFeature(nullptr);
    QLMAssociation* association = link->GetOwnedAssociation();
    if (association == nullptr)
        return AfxAssertFailedLine("EAIdentifier", __LINE__, "an association class with its association");
    const CString navigate = "navigate( " + link->GetName() + "::Navig_";
    EAExpressionList* qualifiers = GetQualifiers();
    if (qualifiers == nullptr)
    {
        SetType(link);
        if (t.GetNavigationFlag() != 0)
        {
            AppendCode(GetPrefix() + navigate + name + "())");
            t.SetPointerFlag(1);
        }
        else
        {
            // The member that generated code declares for the role reaching
            // the link objects: one link reads as a pointer, several as a Set.
            AppendCode(GetPrefix() + name);
            t.SetPointerFlag(0);
            if (through != nullptr && through->IsSingleValued())
                t.SetPointerFlag(1);
            else if (through != nullptr)
            {
                QLMType* set = OclCollections::CollectionOf(OclCollections::Set, link);
                if (set == nullptr)
                    return AfxAssertFailedLine("EAIdentifier", __LINE__, "a collection template");
                SetType(set);
                t.SetNavigationFlag(1);
            }
        }
        return TRUE;
    }
    if (qualifiers->GetCount() != 1)
        return t.Error(this, OclErrorId(16), name.GetString());
    EAExpression* qualifier = qualifiers->GetElements().front();
    const CString q = qualifier->GetText();
    QLMRole* end = nullptr;
    if (q == association->GetServerRole()->GetName())
        end = association->GetServerRole();
    if (q == association->GetClientRole()->GetName())
        end = association->GetClientRole();
    if (end == nullptr)
        return t.Error(qualifier, OclErrorId(17), q.GetString(), name.GetString());
    if (end->GetType() == nullptr)
        return AfxAssertFailedLine("EAIdentifier", __LINE__, "an association end with its class");
    const bool navigating = t.GetNavigationFlag() != 0;
    AppendCode(GetPrefix() + (navigating ? navigate + q + "())" : name));
    if (end->IsSingleValued() && !navigating)
    {
        SetType(link);
        t.SetPointerFlag(1);
        return TRUE;
    }
    QLMType* set = OclCollections::CollectionOf(OclCollections::Set, link);
    if (set == nullptr)
        return AfxAssertFailedLine("EAIdentifier", __LINE__, "a collection template");
    SetType(set);
    t.SetPointerFlag(0);
    t.SetNavigationFlag(1);
    return TRUE;
}
