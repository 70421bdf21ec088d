#pragma once
// Every module's use counts against the counts recomputed from the model: a
// module counts, per sibling module it uses, one for each member type and
// parameter type (and each argument of an instantiation typing a member) of
// its classes that comes from there, and one for each type relation from one
// of its classes to a class there (both sides lifted to the two children of
// their lowest common owner). The destructor is never counted. "" when every
// count agrees, else the disagreements.

#include "quilma/kernel/QLMBasicModule.h"
#include "quilma/kernel/QLMClass.h"
#include "quilma/kernel/QLMComposedModule.h"
#include "quilma/kernel/QLMInstantiatedClass.h"
#include "quilma/kernel/QLMMember.h"
#include "quilma/kernel/QLMMethod.h"
#include "quilma/kernel/QLMAttribute.h"
#include "quilma/kernel/QLMModuleUse.h"
#include "quilma/kernel/QLMParameter.h"
#include "quilma/kernel/QLMProject.h"
#include "quilma/kernel/QLMTypeRelation.h"

#include <map>
#include <set>
#include <sstream>
#include <string>
#include <utility>

namespace UseCountCheck
{

inline void CollectModules(QLMModule* module, std::vector<QLMModule*>& modules)
{
    if (module == nullptr)
        return;
    modules.push_back(module);
    if (auto* composed = dynamic_cast<QLMComposedModule*>(module))
        for (int i = 0; i < int(composed->GetSubModules().GetSize()); ++i)
            CollectModules(composed->GetSubModules()[i], modules);
}

// The disagreements between the counts kept and the counts the model gives.
inline std::string Faults(QLMProject* project)
{
    if (project == nullptr)
        return "no project";
    std::vector<QLMModule*> modules;
    CollectModules(project->GetRootModule(), modules);
    QLMProjectEntity* garbage = project->GetGarbageModule();
    std::map<std::pair<QLMModule*, QLMModule*>, DWORD> expected;
    auto count = [&](QLMProjectEntity* userSide, QLMProjectEntity* typeSide)
    {
        if (userSide == nullptr || typeSide == nullptr || userSide == typeSide)
            return;
        GetCommonOwner(userSide, typeSide);
        auto* client = dynamic_cast<QLMModule*>(userSide);
        auto* server = dynamic_cast<QLMModule*>(typeSide);
        if (client != nullptr && server != nullptr && client != server)
            ++expected[{client, server}];
    };
    std::set<QLMTypeRelation*> relations;
    for (QLMModule* module : modules)
    {
        auto* basic = dynamic_cast<QLMBasicModule*>(module);
        if (basic == nullptr || module == garbage)
            continue;
        for (int c = 0; c < int(basic->GetClasses().GetSize()); ++c)
        {
            QLMClass* cls = basic->GetClasses()[c];
            std::vector<QLMMember*> members;
            for (int i = 0; i < int(cls->GetAttributes().GetSize()); ++i)
                members.push_back(cls->GetAttributes()[i]);
            for (int i = 0; i < int(cls->GetMethods().GetSize()); ++i)
                members.push_back(cls->GetMethods()[i]);
            for (int i = 0; i < int(cls->GetConstructors().GetSize()); ++i)
                members.push_back(cls->GetConstructors()[i]);
            for (QLMMember* member : members)
            {
                auto use = [&](QLMType* type)
                {
                    if (type != nullptr)
                        count(module, type->GetOwner());
                };
                use(member->GetType());
                for (int p = 0; p < int(member->GetParameters().GetSize()); ++p)
                    use(member->GetParameters()[p]->GetType());
                if (auto* instantiation = dynamic_cast<QLMInstantiatedClass*>(member->GetType()))
                    for (int a = 0; a < int(instantiation->GetActualArguments().GetSize()); ++a)
                        use(instantiation->GetActualArguments()[a]);
            }
        }
        for (int r = 0; r < int(basic->GetTypeRelations().GetSize()); ++r)
            relations.insert(basic->GetTypeRelations()[r]);
    }
    for (QLMTypeRelation* relation : relations)
    {
        if (relation->GetSource() == nullptr || relation->GetTarget() == nullptr)
            continue;
        count(relation->GetSource()->GetOwner(), relation->GetTarget()->GetOwner());
    }
    std::ostringstream faults;
    for (QLMModule* client : modules)
    {
        if (client == garbage)
            continue;
        std::map<DWORD, DWORD> kept;
        CMap<DWORD, DWORD, DWORD, DWORD>& counts = client->GetReferenceCounts();
        for (POSITION position = counts.GetStartPosition(); position != nullptr;)
        {
            DWORD server = 0;
            DWORD counted = 0;
            counts.GetNextAssoc(position, server, counted);
            kept[server] = counted;
        }
        for (QLMModule* server : modules)
        {
            if (server == client || server == garbage)
                continue;
            const DWORD want = expected.count({client, server}) != 0 ? expected[{client, server}] : 0;
            const DWORD have = kept.count(server->GetId()) != 0 ? kept[server->GetId()] : 0;
            if (want != have)
                faults << client->GetName().GetString() << " counts " << have << " uses of "
                       << server->GetName().GetString() << " for " << want << "; ";
        }
    }
    return faults.str();
}

} // namespace UseCountCheck
