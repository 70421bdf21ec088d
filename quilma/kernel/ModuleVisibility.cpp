#include "quilma/kernel/ModuleVisibility.h"

#include "quilma/kernel/QLMAttribute.h"
#include "quilma/kernel/QLMClass.h"
#include "quilma/kernel/QLMKernelInterface.h"
#include "quilma/kernel/QLMMethod.h"
#include "quilma/kernel/QLMModule.h"
#include "quilma/kernel/QLMParameter.h"
#include "quilma/kernel/QLMProject.h"
#include "quilma/kernel/QLMProjectLib.h"
#include "quilma/kernel/QLMStandardType.h"

#include <algorithm>
#include <memory>
#include <unordered_set>
#include <vector>

namespace
{

int ModuleDepth(QLMModule* module)
{
    int depth = 0;
    for (QLMProjectEntity* owner = module->GetOwner(); owner != nullptr && owner->IsA("QLMModule");
         owner = owner->GetOwner())
        ++depth;
    return depth;
}

QLMModule* OwnerModule(QLMModule* module)
{
    QLMProjectEntity* owner = module->GetOwner();
    return owner != nullptr && owner->IsKindOf(RUNTIME_CLASS(QLMModule)) ? static_cast<QLMModule*>(owner) : nullptr;
}

QLMProject* CurrentProject()
{
    QLMKernelInterface* kernel = GetKernelInterface();
    return kernel != nullptr ? kernel->GetProject() : nullptr;
}

// The inheritable types of every project library of the current project.
void AddProjectLibraryTypes(QLMTypeArray& types)
{
    QLMProject* project = CurrentProject();
    if (project == nullptr)
        return;
    QLMProjectLibArray& libs = project->GetProjectLibs();
    for (int i = 0; i < libs.GetSize(); ++i)
    {
        QLMProject* imported = libs[i] != nullptr ? libs[i]->GetProject() : nullptr;
        if (imported == nullptr)
            continue;
        QLMIdArray& ids = imported->GetIdList();
        for (int k = 0; k < ids.GetSize(); ++k)
        {
            QLMProjectEntity* entity = imported->GetEntity(ids[k]);
            if (entity != nullptr && entity->IsKindOf(RUNTIME_CLASS(QLMInheritableType)))
                types.Add(static_cast<QLMType*>(entity));
        }
    }
}

// Classes offered to the client: without unbound formal arguments every
// class can be used; templates bring their own test.
bool CanUse(QLMClass* client, QLMClass* cls)
{
    (void)client;
    std::unique_ptr<QLMDummyTypeArray> unbound(cls->GetUnboundFormalArguments());
    return unbound == nullptr || unbound->GetSize() == 0;
}

} // namespace

bool ModuleVisibility::CanSee(QLMModule* s, QLMModule* o)
{
    if (s == nullptr || o == nullptr)
        return false;
    if (s == o)
        return true;
    int ds = ModuleDepth(s);
    int dobj = ModuleDepth(o);
    while (ds > dobj && s != nullptr)
    {
        s = OwnerModule(s);
        --ds;
    }
    while (dobj > ds && o != nullptr)
    {
        if (o->GetVisibility() == 0)
            return false;
        o = OwnerModule(o);
        --dobj;
    }
    while (dobj > 0 && s != nullptr && o != nullptr)
    {
        if (s == o)
            return true;
        if (o->GetVisibility() == 0)
            return false;
        s = OwnerModule(s);
        o = OwnerModule(o);
        --dobj;
    }
    return true;
}

bool ModuleVisibility::IsHidden(QLMModule* module)
{
    QLMProject* project = CurrentProject();
    for (QLMProjectEntity* e = module; e != nullptr && e != project; e = e->GetOwner())
    {
        if (e->IsKindOf(RUNTIME_CLASS(QLMModule)) && static_cast<QLMModule*>(e)->GetVisibility() == 0)
            return true;
    }
    return false;
}

void ModuleVisibility::Sort(QLMTypeArray& types)
{
    std::vector<QLMType*> sorted(types.begin(), types.end());
    auto rank = [](QLMType* type)
    {
        if (type->IsKindOf(RUNTIME_CLASS(QLMInheritableType)))
            return 0;
        return type->IsKindOf(RUNTIME_CLASS(QLMStandardType)) ? 2 : 1;
    };
    std::stable_sort(sorted.begin(), sorted.end(),
                     [&](QLMType* a, QLMType* b)
                     {
                         const int ra = rank(a);
                         const int rb = rank(b);
                         if ((ra == 0 && rb == 2) || (ra == 2 && rb == 0))
                             return ra < rb;
                         return a->GetName().Compare(b->GetName()) < 0;
                     });
    for (int i = 0; i < int(sorted.size()); ++i)
        types[i] = sorted[std::size_t(i)];
}

void ModuleVisibility::RemoveRepeats(QLMTypeArray& types)
{
    std::unordered_set<QLMType*> seen;
    int kept = 0;
    for (int i = 0; i < types.GetSize(); ++i)
    {
        if (seen.insert(types[i]).second)
            types[kept++] = types[i];
    }
    types.SetSize(kept);
}

QLMTypeArray* ModuleVisibility::GetExportedTypesUnsorted(QLMModule* module, QLMClass* client)
{
    auto* types = new QLMTypeArray;
    if (module == nullptr)
        return types;
    if (module->IsKindOf(RUNTIME_CLASS(QLMComposedModule)))
    {
        QLMModuleArray& subs = static_cast<QLMComposedModule*>(module)->GetSubModules();
        for (int i = 0; i < subs.GetSize(); ++i)
        {
            if (subs[i] == nullptr || subs[i]->GetVisibility() != 1)
                continue;
            std::unique_ptr<QLMTypeArray> sub(GetExportedTypesUnsorted(subs[i], client));
            types->Append(*sub);
        }
        return types;
    }
    if (IsHidden(module))
        return types;
    auto* basic = static_cast<QLMBasicModule*>(module);
    CArray<QLMStandardType*, QLMStandardType*>& standard = basic->GetStandardTypes();
    for (int i = 0; i < standard.GetSize(); ++i)
        types->Add(standard[i]);
    CArray<QLMClass*, QLMClass*>& classes = basic->GetClasses();
    for (int i = 0; i < classes.GetSize(); ++i)
    {
        if (classes[i] != nullptr && classes[i]->GetInterface() != 0 && CanUse(client, classes[i]))
            types->Add(classes[i]);
    }
    AddProjectLibraryTypes(*types);
    return types;
}

QLMTypeArray* ModuleVisibility::GetExportedTypes(QLMModule* module, QLMClass* client)
{
    QLMTypeArray* types = GetExportedTypesUnsorted(module, client);
    if (module != nullptr && module->IsKindOf(RUNTIME_CLASS(QLMBasicModule)))
    {
        // A project library's type is added once.
        RemoveRepeats(*types);
        Sort(*types);
    }
    return types;
}

QLMTypeArray* ModuleVisibility::GatherVisibleTypes(QLMModule* module, QLMClass* client)
{
    auto* types = new QLMTypeArray;
    QLMProject* project = CurrentProject();
    if (project == nullptr || module == nullptr)
        return types;
    QLMIdArray& ids = project->GetIdList();
    for (int i = 0; i < ids.GetSize(); ++i)
    {
        QLMProjectEntity* entity = project->GetEntity(ids[i]);
        if (entity == nullptr || !entity->IsA("QLMBasicModule") || !entity->IsKindOf(RUNTIME_CLASS(QLMBasicModule)))
            continue;
        auto* basic = static_cast<QLMBasicModule*>(entity);
        if (!CanSee(module, basic))
            continue;
        std::unique_ptr<QLMTypeArray> exported(GetExportedTypes(basic, client));
        types->Append(*exported);
    }
    return types;
}

QLMTypeArray* ModuleVisibility::GetLocalTypesForClass(QLMBasicModule* module, QLMClass* client)
{
    auto* types = new QLMTypeArray;
    CArray<QLMStandardType*, QLMStandardType*>& standard = module->GetStandardTypes();
    for (int i = 0; i < standard.GetSize(); ++i)
        types->Add(standard[i]);
    CArray<QLMClass*, QLMClass*>& classes = module->GetClasses();
    for (int i = 0; i < classes.GetSize(); ++i)
    {
        if (classes[i] != nullptr && classes[i]->GetInterface() != 0 && CanUse(client, classes[i]))
            types->Add(classes[i]);
    }
    AddProjectLibraryTypes(*types);
    Sort(*types);
    return types;
}

QLMTypeArray* ModuleVisibility::GetLocalTypesForClassInTemplate(QLMBasicModule* module, QLMClass* client)
{
    auto* types = new QLMTypeArray;
    CArray<QLMClass*, QLMClass*>& classes = module->GetClasses();
    for (int i = 0; i < classes.GetSize(); ++i)
    {
        if (classes[i] != nullptr && CanUse(client, classes[i]))
            types->Add(classes[i]);
    }
    AddProjectLibraryTypes(*types);
    Sort(*types);
    return types;
}

QLMTypeArray* ModuleVisibility::TypesForClass(QLMBasicModule* module, QLMClass* client, bool inTemplate)
{
    QLMTypeArray* types =
        inTemplate ? GetLocalTypesForClassInTemplate(module, client) : GetLocalTypesForClass(module, client);
    for (QLMModule* m = module; m != nullptr; m = OwnerModule(m))
    {
        std::unique_ptr<QLMTypeArray> visible(GatherVisibleTypes(m, client));
        types->Append(*visible);
    }
    RemoveRepeats(*types);
    Sort(*types);
    return types;
}

QLMTypeArray* ModuleVisibility::GetTypesForClass(QLMBasicModule* module, QLMClass* client)
{
    return TypesForClass(module, client, false);
}

QLMTypeArray* ModuleVisibility::GetTypesForClassInTemplate(QLMBasicModule* module, QLMClass* client)
{
    return TypesForClass(module, client, true);
}

void ModuleVisibility::RebindUndefinedTypes(QLMBasicModule* module)
{
    QLMProject* project = CurrentProject();
    QLMType* undefined = project != nullptr ? project->GetUndefinedType() : nullptr;
    if (module == nullptr || undefined == nullptr)
        return;
    auto rebind = [undefined](QLMProperty* property, QLMTypeArray& list)
    {
        if (property == nullptr || property->GetType() != undefined || property->GetFutureType().IsEmpty())
            return;
        for (int i = 0; i < list.GetSize(); ++i)
        {
            if (list[i]->GetName() == property->GetFutureType())
            {
                property->SetType(list[i]);
                return;
            }
        }
    };
    auto parameters = [&](QLMMember* member, QLMTypeArray& list)
    {
        QLMParameterArray& params = member->GetParameters();
        for (int i = 0; i < params.GetSize(); ++i)
            rebind(params[i], list);
    };
    CArray<QLMClass*, QLMClass*>& classes = module->GetClasses();
    for (int c = 0; c < classes.GetSize(); ++c)
    {
        QLMClass* cls = classes[c];
        std::unique_ptr<QLMTypeArray> memberTypes(GetTypesForClassInTemplate(module, cls));
        std::unique_ptr<QLMTypeArray> parameterTypes(GetTypesForClass(module, cls));
        for (int i = 0; i < cls->GetAttributes().GetSize(); ++i)
        {
            parameters(cls->GetAttributes()[i], *parameterTypes);
            rebind(cls->GetAttributes()[i], *memberTypes);
        }
        for (int i = 0; i < cls->GetConstructors().GetSize(); ++i)
            parameters(cls->GetConstructors()[i], *parameterTypes);
        for (int i = 0; i < cls->GetMethods().GetSize(); ++i)
        {
            parameters(cls->GetMethods()[i], *parameterTypes);
            rebind(cls->GetMethods()[i], *memberTypes);
        }
    }
}
