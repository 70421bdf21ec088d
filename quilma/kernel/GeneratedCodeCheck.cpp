/*
 * Adds findings to the model check's results where the module headers cannot give a class's C++
 * definition what it needs, and where a constraint would come out only as a comment. For the
 * first, the classes a definition needs whole are gathered, and for each one in another generated
 * module a search over module uses and submodules decides whether its header is reached and does
 * not reach back. For the second, a temporary FreshConstraint gives the verdict that becomes a
 * warning. Nothing is kept between calls; findings go into the caller's array.
 */
#include "quilma/kernel/GeneratedCodeCheck.h"

#include "quilma/kernel/FreshConstraint.h"
#include "quilma/kernel/QLMAssociation.h"
#include "quilma/kernel/QLMAttribute.h"
#include "quilma/kernel/QLMClass.h"
#include "quilma/kernel/QLMComposedModule.h"
#include "quilma/kernel/QLMMethod.h"
#include "quilma/kernel/QLMModule.h"
#include "quilma/kernel/QLMRole.h"
#include "quilma/kernel/QLMSemanticInfo.h"
#include "quilma/kernel/QLMSimpleClass.h"

#include <unordered_set>
#include <vector>

namespace
{

// A module whose header code generation writes.
bool IsGenerated(QLMModule* module)
{
    // Null counts as not generated, so callers can pass the result of a failed dynamic_cast
    // untested.
    if (module == nullptr || module->IsLibraryEntity() || module->IsA("QLMLibraryCollector"))
        return false;
    const CString name = module->GetName();
    return name != "BasicTypes" && name != "CollectionTypes" && name != "Garbage";
}

// Whether the header of `from` includes the header of `to`, directly or
// through the headers it includes: a basic module's header includes those of
// the modules it uses, a composed module's also those of its modules.
bool Reaches(QLMModule* from, QLMModule* to)
{
    // A depth-first search with its own stack. A module enters seen when it is queued, so modules
    // that use each other are expanded once and the search ends.
    std::vector<QLMModule*> pending{from};
    std::unordered_set<QLMModule*> seen{from};
    while (!pending.empty())
    {
        QLMModule* module = pending.back();
        pending.pop_back();
        std::vector<QLMModule*> next;
        QLMRelationArray& relations = module->GetRelations();
        for (int i = 0; i < int(relations.GetSize()); ++i)
        {
            QLMRelation* relation = relations[i];
            // Only uses with this module as their source count: one that points at it means that
            // the other module includes its header.
            if (relation != nullptr && relation->IsA("QLMModuleUse") && relation->GetSource() == module)
                next.push_back(dynamic_cast<QLMModule*>(relation->GetTarget()));
        }
        if (auto* composed = dynamic_cast<QLMComposedModule*>(module))
        {
            QLMModuleArray& modules = composed->GetSubModules();
            for (int i = 0; i < int(modules.GetSize()); ++i)
                next.push_back(modules[i]);
        }
        for (QLMModule* server : next)
        {
            // Tested before the seen set, so a search for the starting module itself answers true
            // only when some path leads back to it. A use whose target is not a module arrives as
            // null and is dropped below.
            if (server == to)
                return true;
            if (server != nullptr && seen.insert(server).second)
                pending.push_back(server);
        }
    }
    return false;
}

// The classes the class's definition needs whole, in this order: its bases,
// the classes of its attributes held by value, the parts of its unary
// compositions.
std::vector<QLMClass*> ClassesNeededWhole(QLMClass* cls)
{
    std::vector<QLMClass*> needed;
    QLMDiagramEntity* entity = cls;
    QLMRelationArray& relations = cls->GetRelations();
    for (int i = 0; i < int(relations.GetSize()); ++i)
    {
        QLMRelation* relation = relations[i];
        // Only the deriving end counts: a class that inherits from this one adds nothing to what
        // this definition needs.
        if (relation != nullptr && relation->IsA("QLMInheritance") && relation->GetSource() == entity)
            if (auto* base = dynamic_cast<QLMClass*>(relation->GetTarget()))
                needed.push_back(base);
    }
    QLMAttributeArray& attributes = cls->GetAttributes();
    for (int i = 0; i < int(attributes.GetSize()); ++i)
    {
        QLMAttribute* attribute = attributes[i];
        // A pointer or reference member compiles with a mere declaration of its type, so only
        // members held by value go on.
        if (attribute->IsDerived() || attribute->IsPointer() || attribute->IsReference())
            continue;
        if (auto* type = dynamic_cast<QLMClass*>(attribute->GetType()))
            needed.push_back(type);
    }
    for (int i = 0; i < int(relations.GetSize()); ++i)
    {
        auto* association = dynamic_cast<QLMAssociation*>(relations[i]);
        if (association == nullptr || association->IsDerived())
            continue;
        for (QLMRole* role : {association->GetServerRole(), association->GetClientRole()})
        {
            // The server role is held by the association's source, the client role by its target.
            // When a class is associated with itself both ends match, and both roles are examined.
            const bool held = role == association->GetServerRole() ? association->GetSource() == entity
                                                                   : association->GetTarget() == entity;
            if (!held || !role->IsNavigable() || role->GetAggregation() != 2 || role->IsQualified() ||
                !role->IsSingleValued())
                continue;
            // An association class, where there is one, is the part held, in place of the role's
            // own type.
            QLMClass* part = association->GetAssociationClass();
            if (part == nullptr)
                part = dynamic_cast<QLMClass*>(role->GetType());
            if (part != nullptr)
                needed.push_back(part);
        }
    }
    return needed;
}

void AddWarning(SCheckResultArray& results, const CString& text, QLMProjectEntity* entity)
{
    results.Add(SCheckResult(SCheckResult::kindWarning, text, 0, entity->GetId()));
}

} // namespace

namespace GeneratedCodeCheck
{

void CheckClassesNeededWhole(QLMClass* cls, SCheckResultArray& results)
{
    auto* module = dynamic_cast<QLMModule*>(cls->GetOwner());
    if (!IsGenerated(module))
        return;
    std::unordered_set<QLMClass*> reported;
    for (QLMClass* needed : ClassesNeededWhole(cls))
    {
        auto* server = dynamic_cast<QLMModule*>(needed->GetOwner());
        // The insert stands last, so only classes that passed the other tests are remembered, and
        // one needed both as a base and as an attribute is reported once.
        if (server == module || !IsGenerated(server) || !reported.insert(needed).second)
            continue;
        const CString what = "Class " + cls->GetName() + " needs class " + needed->GetName() + " of module " +
                             server->GetName() + " whole (as its base, an attribute or a part)";
        CString text;
        // If A uses B and B uses C, a class of A may derive from one of C: Reaches(A, C) is true
        // and Reaches(C, A) false, so nothing is added. If C also used A, both would be true and
        // the second message would be given.
        if (!Reaches(module, server))
            text = what + ", but module " + module->GetName() + " does not use module " + server->GetName();
        else if (Reaches(server, module))
            text = what + ", but module " + server->GetName() + " also uses module " + module->GetName() +
                   ": the generated code cannot compile";
        else
            continue;
        results.Add(SCheckResult(SCheckResult::kindError, text, 0, cls->GetId()));
    }
}

CString RejectedInvariantText(QLMClass* cls)
{
    return "The invariant of class " + cls->GetName() + " is not a valid OCL expression: it is generated as a comment";
}

CString RejectedConditionText(QLMMethod* method, BOOL postcondition)
{
    QLMProjectEntity* owner = method->GetOwner();
    // The CString around the choice is needed: two plain character pointers cannot be joined with
    // +.
    return CString(postcondition ? "The postcondition" : "The precondition") + " of method " + method->GetName() +
           " in class " + (owner != nullptr ? owner->GetName() : CString()) +
           " is not a valid OCL expression: it is generated as a comment";
}

void CheckInvariant(QLMClass* cls, SCheckResultArray& results)
{
    // A check made before a rename or a deletion is translated afresh; the record stays.
    if (FreshConstraint(cls).IsRejected())
        AddWarning(results, RejectedInvariantText(cls), cls);
}

void CheckConditions(QLMMethod* method, SCheckResultArray& results)
{
    // FALSE first, so the precondition's warning precedes the postcondition's; a method can get
    // both.
    for (BOOL postcondition : {FALSE, TRUE})
        if (FreshConstraint(method, postcondition).IsRejected())
            AddWarning(results, RejectedConditionText(method, postcondition), method);
}

} // namespace GeneratedCodeCheck
