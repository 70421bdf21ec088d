/*
 * Names, deletes and creates the uses between sibling modules. GetOrCreateModuleUse lifts two
 * entities to the siblings that contain them, counts a reference on the client's side and then
 * finds or creates the use. Deletion goes through the kernel interface's command manager.
 */
#include "quilma/kernel/QLMModuleUse.h"

#include "framework/core/Assert.h"
#include "quilma/kernel/QLMKernelInterface.h"
#include "quilma/kernel/QLMModule.h"

IMPLEMENT_SERIAL(QLMModuleUse, QLMRelation, VERSIONABLE_SCHEMA | 37)

QLMModuleUse::QLMModuleUse(const CString& name, const CString& description, QLMProjectEntity* owner)
    : QLMRelation(name, description, owner)
{
    EnableAutomation();
}

CString QLMModuleUse::GetClassName()
{
    return "QLMModuleUse";
}

BOOL QLMModuleUse::IsA(const CString& className)
{
    return className == "QLMModuleUse" || QLMRelation::IsA(className);
}

CString QLMModuleUse::MakeDefaultName()
{
    QLMDiagramEntity* client = GetSource();
    QLMDiagramEntity* server = GetTarget();
    // A client Net and a server Log give "Use_Net_Log"; a missing end leaves its part empty, so
    // with neither end the name is "Use__".
    return "Use_" + (client != nullptr ? client->GetName() : CString()) + "_" +
           (server != nullptr ? server->GetName() : CString());
}

BOOL QLMModuleUse::Delete()
{
    QLMDiagramEntity* client = GetSource();
    if (client == nullptr || !client->IsKindOf(RUNTIME_CLASS(QLMModule)))
        AfxAssertFailedLine(__FILE__, __LINE__, "the client is a module");
    QLMKernelInterface* kernel = GetKernelInterface();
    IKernelCommands* commands = kernel != nullptr ? kernel->GetCommands() : nullptr;
    if (commands == nullptr)
        return 0;
    commands->DeleteModuleUse(this);
    return 1;
}

namespace
{
int Depth(QLMProjectEntity* entity)
{
    // Counts the owners above the entity: 0 for a root, 2 for a class in a module of a root
    // module.
    int depth = 0;
    for (QLMProjectEntity* e = entity->GetOwner(); e != nullptr; e = e->GetOwner())
        ++depth;
    return depth;
}
} // namespace

QLMProjectEntity* GetCommonOwner(QLMProjectEntity*& a, QLMProjectEntity*& b)
{
    if (a == nullptr || b == nullptr)
    {
        AfxAssertFailedLine(__FILE__, __LINE__, "two entities");
        return nullptr;
    }
    // Both sides are first brought to the same depth, so that the last loop can climb in step.
    // With depths 4 and 2, a climbs twice and b stays.
    int depthA = Depth(a);
    int depthB = Depth(b);
    while (depthA > depthB)
    {
        a = a->GetOwner();
        --depthA;
    }
    while (depthB > depthA)
    {
        b = b->GetOwner();
        --depthB;
    }
    // Ends at the roots at the latest, where both owners are null; entities of separate trees
    // therefore give null.
    while (a->GetOwner() != b->GetOwner())
    {
        a = a->GetOwner();
        b = b->GetOwner();
    }
    return a->GetOwner();
}

QLMModuleUse* GetOrCreateModuleUse(QLMProjectEntity* client, QLMProjectEntity* supplier)
{
    if (client == nullptr || supplier == nullptr || client == supplier)
        return nullptr;
    // Called for its effect on the two pointers, not for its result. When one entity lies inside
    // the other, both pointers end on the same entity and no use is made.
    GetCommonOwner(client, supplier);
    if (client == supplier || !client->IsKindOf(RUNTIME_CLASS(QLMModule)) ||
        !supplier->IsKindOf(RUNTIME_CLASS(QLMModule)))
        return nullptr;
    auto* clientModule = static_cast<QLMModule*>(client);
    auto* supplierModule = static_cast<QLMModule*>(supplier);
    // Counted before the lookup, so a call that finds an existing use adds a reference too.
    clientModule->AddReference(supplierModule->GetId());
    if (QLMRelation* use = clientModule->FindUseOf(supplierModule))
        return dynamic_cast<QLMModuleUse*>(use);
    return clientModule->CreateModuleUse(supplierModule);
}
