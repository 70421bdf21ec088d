/*
 * Works out which types a class may use from its own module and from the other modules of the
 * kernel's current project. CanSee and IsHidden choose the modules, CanUse and the Interface flag
 * choose among their types, and the inheritable types of the project libraries are added on top.
 * TypesForClass joins the steps: local types first, then what each enclosing module sees, then
 * repeats removed and the whole sorted. An optional name narrows the gathering as it goes instead
 * of filtering a finished list. The arrays returned are newly allocated and belong to the caller.
 * RebindUndefinedTypes uses them to settle members still waiting for a type.
 */
#include "quilma/kernel/ModuleVisibility.h"

#include "quilma/kernel/QLMAttribute.h"
#include "quilma/kernel/QLMBasicModule.h"
#include "quilma/kernel/QLMClass.h"
#include "quilma/kernel/QLMDummyType.h"
#include "quilma/kernel/QLMInstantiatedClass.h"
#include "quilma/kernel/QLMTemplateClass.h"
#include "quilma/kernel/QLMKernelInterface.h"
#include "quilma/kernel/QLMMethod.h"
#include "quilma/kernel/QLMModule.h"
#include "quilma/kernel/QLMParameter.h"
#include "quilma/kernel/QLMProject.h"
#include "quilma/kernel/QLMProjectLib.h"
#include "quilma/kernel/QLMSimpleClass.h"
#include "quilma/kernel/QLMStandardType.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace
{

// Counts the modules above this one: a module whose owner is not a module has depth 0, one
// directly inside it 1.
int ModuleDepth(QLMModule* module)
{
    int depth = 0;
    for (QLMProjectEntity* owner = module->GetOwner();
         owner != nullptr && owner->IsKindOf(RUNTIME_CLASS(QLMModule)); owner = owner->GetOwner())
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

// Whether a list asked for one name (or for all, without a name) takes the type.
bool Named(QLMProjectEntity* type, const CString* name)
{
    return name == nullptr || type->GetName() == *name;
}

// The inheritable types of every project library of the current project.
void AddProjectLibraryTypes(QLMTypeArray& types, const CString* name = nullptr)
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
            if (entity != nullptr && entity->IsKindOf(RUNTIME_CLASS(QLMInheritableType)) && Named(entity, name))
                types.Add(static_cast<QLMType*>(entity));
        }
    }
}

// A type the client can use: every formal argument the type leaves unbound
// has a namesake among the client's own unbound arguments.
bool CanUse(QLMClass* client, QLMType* type)
{
    // A simple class has no formal arguments to bind.
    if (type->IsKindOf(RUNTIME_CLASS(QLMSimpleClass)))
        return true;
    std::unique_ptr<QLMDummyTypeArray> wanted(type->GetUnboundFormalArguments());
    if (wanted == nullptr || wanted->GetSize() == 0)
        return true;
    if (client == nullptr)
        return false;
    std::unique_ptr<QLMDummyTypeArray> own(client->GetUnboundFormalArguments());
    // Arguments match by name, not identity: a type leaving K and V unbound suits a client with K,
    // V and T, but not one with K alone.
    for (int i = 0; i < wanted->GetSize(); ++i)
    {
        bool found = false;
        for (int k = 0; own != nullptr && k < own->GetSize() && !found; ++k)
            found = (*own)[k]->GetName() == (*wanted)[i]->GetName();
        if (!found)
            return false;
    }
    return true;
}

// Whether the client is the template that owns the formal argument: the
// registered template class whose argument list holds it.
bool IsOwnerTemplate(QLMDummyType* argument, QLMClass* client)
{
    if (client == nullptr || !client->IsKindOf(RUNTIME_CLASS(QLMTemplateClass)))
        return false;
    QLMProject* project = client->GetProject();
    // A client not registered in its project owns no argument here, even if its list holds it.
    if (project == nullptr || project->FindRegistered(client) == 0)
        return false;
    QLMDummyTypeArray& arguments = static_cast<QLMTemplateClass*>(client)->GetFormalArguments();
    for (int i = 0; i < arguments.GetSize(); ++i)
    {
        // By identity this time, since two templates may both have an argument named T.
        if (arguments[i] == argument)
            return true;
    }
    return false;
}

// The module's formal arguments the client owns and can use.
void AddOwnArguments(QLMBasicModule* module, QLMClass* client, QLMTypeArray& types, const CString* name = nullptr)
{
    auto add = [&](QLMDummyType* dummy)
    {
        if (dummy != nullptr && IsOwnerTemplate(dummy, client) && CanUse(client, dummy))
            types.Add(dummy);
    };
    if (name != nullptr)
    {
        for (QLMType* dummy : module->GetTypeIndex().Find(ModuleTypeIndex::Dummy, *name))
            add(static_cast<QLMDummyType*>(dummy));
        return;
    }
    QLMDummyTypeArray* dummies = module->GetDummyTypes();
    for (int i = 0; dummies != nullptr && i < dummies->GetSize(); ++i)
        add((*dummies)[i]);
}

// The module's standard types (of that name, when one is given).
void AddStandardTypes(QLMBasicModule* module, QLMTypeArray& types, const CString* name)
{
    if (name != nullptr)
    {
        // The index answers in list order, so a named search adds types in the order the full walk
        // would.
        for (QLMType* type : module->GetTypeIndex().Find(ModuleTypeIndex::Standard, *name))
            types.Add(type);
        return;
    }
    CArray<QLMStandardType*, QLMStandardType*>& standard = module->GetStandardTypes();
    for (int i = 0; i < standard.GetSize(); ++i)
        types.Add(standard[i]);
}

// The module's classes with the Interface flag that the client can use (of
// that name, when one is given).
void AddInterfaceClasses(QLMBasicModule* module, QLMClass* client, QLMTypeArray& types, const CString* name)
{
    auto add = [&](QLMClass* cls)
    {
        if (cls != nullptr && cls->GetInterface() != 0 && CanUse(client, cls))
            types.Add(cls);
    };
    if (name != nullptr)
    {
        for (QLMType* cls : module->GetTypeIndex().Find(ModuleTypeIndex::Class, *name))
            add(static_cast<QLMClass*>(cls));
        return;
    }
    CArray<QLMClass*, QLMClass*>& classes = module->GetClasses();
    // The prefetch below is a hint that does not fault, so a null entry needs no test there; add
    // makes that test.
    const int count = classes.GetSize();
    for (int i = 0; i < count; ++i)
    {
        // The classes lie scattered: ask for the coming ones early.
        if (i + 8 < count)
            __builtin_prefetch(classes[i + 8]);
        add(classes[i]);
    }
}

// The module's instantiated classes the client can use (with exportedOnly,
// those whose template is an interface class).
void AddInstantiatedClasses(QLMBasicModule* module, QLMClass* client, QLMTypeArray& types, bool exportedOnly,
                            const CString* name = nullptr)
{
    // An instantiated class is named by its label, "Template[...]".
    if (name != nullptr && name->Find('[') < 0)
        return;
    CArray<QLMInstantiatedClass*, QLMInstantiatedClass*>& list = module->GetInstantiatedClasses();
    for (int i = 0; i < list.GetSize(); ++i)
    {
        QLMInstantiatedClass* cls = list[i];
        if (cls == nullptr || !Named(cls, name) || !CanUse(client, cls))
            continue;
        if (exportedOnly && (cls->GetTemplateClass() == nullptr || cls->GetTemplateClass()->GetInterface() == 0))
            continue;
        types.Add(cls);
    }
}

IKernelDocuments* KernelDocuments()
{
    QLMKernelInterface* kernel = GetKernelInterface();
    return kernel != nullptr ? kernel->GetDocuments() : nullptr;
}

} // namespace

bool ModuleVisibility::CanSee(QLMModule* s, QLMModule* o)
{
    if (s == nullptr || o == nullptr)
        return false;
    if (s == o)
        return true;
    // Both are brought to the same depth and then climb in step until they meet. Leaving a module
    // on the s side costs nothing; on the o side each module left must have a nonzero visibility.
    int ds = ModuleDepth(s);
    int dobj = ModuleDepth(o);
    while (ds > dobj && s != nullptr)
    {
        s = OwnerModule(s);
        --ds;
    }
    while (dobj > ds && o != nullptr)
    {
        // The module being left is tested, not the one reached: s sees a visible module directly
        // inside it, but nothing beneath a hidden one.
        if (o->GetVisibility() == 0)
            return false;
        o = OwnerModule(o);
        --dobj;
    }
    while (dobj > 0 && s != nullptr && o != nullptr)
    {
        // Tested before visibility: with s and o both in A, one step leads both to A, and A's own
        // visibility does not matter between its modules. If o lies in a hidden B beside A, the
        // step reaches B and the next test fails.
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
    // Unlike CanSee, this does not depend on who asks: the module, or a module around it, with
    // visibility 0 hides it, even from a module beside it.
    QLMProject* project = CurrentProject();
    for (QLMProjectEntity* e = module; e != nullptr && e != project; e = e->GetOwner())
    {
        if (e->IsKindOf(RUNTIME_CLASS(QLMModule)) && static_cast<QLMModule*>(e)->GetVisibility() == 0)
            return true;
    }
    return false;
}

void ModuleVisibility::AppendExported(QLMBasicModule* basic, QLMClass* client, QLMTypeArray& types, bool useDiagram,
                                      const CString* name)
{
    // Added whether or not a diagram is open, so the diagram branch may add a standard type it
    // shows a second time.
    AddStandardTypes(basic, types, name);
    CArray<QLMKERNELID, QLMKERNELID> shown;
    IKernelDocuments* documents = useDiagram ? KernelDocuments() : nullptr;
    if (documents != nullptr && documents->GetOpenClassDiagramEntities(basic->GetId(), shown))
    {
        // The open class diagram offers the types it shows: its own module's
        // classes to a class of the same module, interface classes to all.
        QLMKernelInterface* kernel = GetKernelInterface();
        for (int i = 0; i < shown.GetSize(); ++i)
        {
            // documents came from this same kernel, so kernel is not null here.
            QLMProjectEntity* entity = kernel->GetEntity(shown[i]);
            if (entity == nullptr || !entity->IsKindOf(RUNTIME_CLASS(QLMType)) || !Named(entity, name))
                continue;
            // A null client passes this test, so it is offered each class shown, Interface flag or
            // not.
            if (entity->IsKindOf(RUNTIME_CLASS(QLMClass)) && client != nullptr &&
                entity->GetOwner() != client->GetOwner() && static_cast<QLMClass*>(entity)->GetInterface() == 0)
                continue;
            types.Add(static_cast<QLMType*>(entity));
        }
    }
    else
    {
        AddInterfaceClasses(basic, client, types, name);
        AddInstantiatedClasses(basic, client, types, true, name);
    }
    // The library types come again with each module, so a list gathered over several modules holds
    // repeats until RemoveRepeats runs.
    AddProjectLibraryTypes(types, name);
}

namespace
{

// The project's basic modules in identifier-list order: the module tree's,
// ordered by identifier (the list is in registration order, which is the
// identifiers' order, and sorted so after a load).
std::vector<QLMBasicModule*> BasicModulesInListOrder(QLMProject* project)
{
    std::vector<QLMBasicModule*> modules;
    QLMComposedModule* root = project->GetRootModule();
    std::vector<QLMComposedModule*> pending;
    if (root != nullptr)
        pending.push_back(root);
    // The stack does not keep the tree's order, which the sort by identifier makes up for. Only
    // basic modules are asked whether they are registered.
    while (!pending.empty())
    {
        QLMComposedModule* composed = pending.back();
        pending.pop_back();
        QLMModuleArray& subs = composed->GetSubModules();
        for (int i = 0; i < subs.GetSize(); ++i)
        {
            QLMModule* sub = subs[i];
            if (sub == nullptr)
                continue;
            if (sub->IsKindOf(RUNTIME_CLASS(QLMComposedModule)))
                pending.push_back(static_cast<QLMComposedModule*>(sub));
            else if (sub->IsKindOf(RUNTIME_CLASS(QLMBasicModule)) && project->FindRegistered(sub) != 0)
                modules.push_back(static_cast<QLMBasicModule*>(sub));
        }
    }
    std::sort(modules.begin(), modules.end(),
              [](QLMBasicModule* a, QLMBasicModule* b) { return a->GetId() < b->GetId(); });
    return modules;
}

} // namespace

void ModuleVisibility::AppendVisible(QLMModule* module, QLMClass* client, QLMTypeArray& types, bool sortEach,
                                     std::vector<QLMBasicModule*>* done, const CString* name,
                                     const std::vector<QLMBasicModule*>* modules)
{
    QLMProject* project = CurrentProject();
    if (project == nullptr || module == nullptr)
        return;
    std::vector<QLMBasicModule*> listed;
    // A caller that asks for several modules passes the list in, sparing a walk of the tree for
    // each.
    if (modules == nullptr)
    {
        listed = BasicModulesInListOrder(project);
        modules = &listed;
    }
    for (QLMBasicModule* basic : *modules)
    {
        // Both tests are needed: two visible modules inside a hidden one can see each other by
        // CanSee, yet IsHidden leaves them out.
        if (!CanSee(module, basic) || IsHidden(basic))
            continue;
        // A module appended already for the client would add repeats only.
        if (done != nullptr)
        {
            if (std::find(done->begin(), done->end(), basic) != done->end())
                continue;
            // Marked only after passing the tests above, so a module not seen from an inner module
            // is still tried from the ones around it.
            done->push_back(basic);
        }
        if (!sortEach)
        {
            AppendExported(basic, client, types, true, name);
            continue;
        }
        // Sorted and freed of repeats within this one module. The name is not passed on here;
        // GatherVisibleTypes, which asks for sortEach, gives none.
        std::unique_ptr<QLMTypeArray> exported(GetExportedTypes(basic, client));
        types.Append(*exported);
    }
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
            // Needs visibility exactly 1, whereas CanSee and IsHidden just refuse 0.
            if (subs[i] == nullptr || subs[i]->GetVisibility() != 1)
                continue;
            std::unique_ptr<QLMTypeArray> sub(GetExportedTypesUnsorted(subs[i], client));
            types->Append(*sub);
        }
        return types;
    }
    if (!IsHidden(module))
        AppendExported(static_cast<QLMBasicModule*>(module), client, *types, false);
    return types;
}

QLMTypeArray* ModuleVisibility::GetExportedTypes(QLMModule* module, QLMClass* client)
{
    // A null or composed module is answered by the plain gathering, so that list comes back
    // neither sorted nor freed of repeats.
    if (module == nullptr || !module->IsKindOf(RUNTIME_CLASS(QLMBasicModule)))
        return GetExportedTypesUnsorted(module, client);
    auto* types = new QLMTypeArray;
    if (IsHidden(module))
        return types;
    AppendExported(static_cast<QLMBasicModule*>(module), client, *types, true);
    // A project library's type is added once.
    RemoveRepeats(*types);
    Sort(*types);
    return types;
}

QLMTypeArray* ModuleVisibility::GatherVisibleTypes(QLMModule* module, QLMClass* client)
{
    auto* types = new QLMTypeArray;
    // sortEach leaves the types grouped by module in identifier order, each group sorted on its
    // own; a library type may appear once per group.
    AppendVisible(module, client, *types, true, nullptr);
    return types;
}

QLMTypeArray* ModuleVisibility::GatherVisibleTypesForTemplate(QLMModule* module, QLMClass* client)
{
    return GatherVisibleTypes(module, client);
}

QLMTypeArray* ModuleVisibility::GetLocalTypesForClass(QLMBasicModule* module, QLMClass* client)
{
    return LocalTypesForClass(module, client, nullptr);
}

QLMTypeArray* ModuleVisibility::LocalTypesForClass(QLMBasicModule* module, QLMClass* client, const CString* name)
{
    // No visibility test is made for the client's own module, so a class in a hidden module still
    // finds the types beside it, though AppendVisible skips that module.
    auto* types = new QLMTypeArray;
    AddStandardTypes(module, *types, name);
    AddOwnArguments(module, client, *types, name);
    AddInterfaceClasses(module, client, *types, name);
    AddInstantiatedClasses(module, client, *types, false, name);
    AddProjectLibraryTypes(*types, name);
    Sort(*types);
    return types;
}

QLMTypeArray* ModuleVisibility::GetLocalTypesForClassInTemplate(QLMBasicModule* module, QLMClass* client)
{
    auto* types = new QLMTypeArray;
    AddOwnArguments(module, client, *types);
    // Unlike the plain local list, this one takes every class the client can use, Interface flag
    // or not, and adds no standard types; TypesForClass gets those from AppendVisible, which skips
    // hidden modules.
    CArray<QLMClass*, QLMClass*>& classes = module->GetClasses();
    for (int i = 0; i < classes.GetSize(); ++i)
    {
        if (classes[i] != nullptr && CanUse(client, classes[i]))
            types->Add(classes[i]);
    }
    AddInstantiatedClasses(module, client, *types, false);
    AddProjectLibraryTypes(*types);
    Sort(*types);
    return types;
}

QLMTypeArray* ModuleVisibility::TypesForClass(QLMBasicModule* module, QLMClass* client, bool inTemplate,
                                              const CString* name)
{
    QLMTypeArray* types =
        inTemplate ? GetLocalTypesForClassInTemplate(module, client) : LocalTypesForClass(module, client, name);
    // Each module's list is sorted once with the rest, not on its own.
    std::vector<QLMBasicModule*> done;
    QLMProject* project = CurrentProject();
    const std::vector<QLMBasicModule*> modules =
        project != nullptr ? BasicModulesInListOrder(project) : std::vector<QLMBasicModule*>();
    // For a module M in A in Root, the types seen from M come first, then what A and Root add;
    // done holds the modules already appended, so each is appended at most once.
    for (QLMModule* m = module; m != nullptr; m = OwnerModule(m))
        AppendVisible(m, client, *types, false, &done, name, &modules);
    // An interface class of the module itself may have come with the local list and again with
    // AppendVisible, and the library types came once for each module.
    RemoveRepeats(*types);
    Sort(*types);
    return types;
}

QLMTypeArray* ModuleVisibility::GetTypesForClass(QLMBasicModule* module, QLMClass* client)
{
    return TypesForClass(module, client, false);
}

QLMTypeArray* ModuleVisibility::GetTypesForClassNamed(QLMBasicModule* module, QLMClass* client, const CString& name)
{
    return TypesForClass(module, client, false, &name);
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
        // Touches just properties that still have the undefined type and carry the name of a type
        // to come; others keep what they have.
        if (property == nullptr || property->GetType() != undefined || property->GetFutureType().IsEmpty())
            return;
        // The first type of that name in the list wins; with none, the property stays undefined
        // and keeps its name for a later call.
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
        // The lists are built per class, because what can be used depends on the client's own
        // arguments. A member's type is sought in the in-template list, which has classes without
        // the Interface flag, its parameters' types in the ordinary one.
        std::unique_ptr<QLMTypeArray> memberTypes(GetTypesForClassInTemplate(module, cls));
        std::unique_ptr<QLMTypeArray> parameterTypes(GetTypesForClass(module, cls));
        for (int i = 0; i < cls->GetAttributes().GetSize(); ++i)
        {
            parameters(cls->GetAttributes()[i], *parameterTypes);
            rebind(cls->GetAttributes()[i], *memberTypes);
        }
        // Constructors have just their parameters bound; no type of their own is looked up.
        for (int i = 0; i < cls->GetConstructors().GetSize(); ++i)
            parameters(cls->GetConstructors()[i], *parameterTypes);
        for (int i = 0; i < cls->GetMethods().GetSize(); ++i)
        {
            parameters(cls->GetMethods()[i], *parameterTypes);
            rebind(cls->GetMethods()[i], *memberTypes);
        }
    }
}
