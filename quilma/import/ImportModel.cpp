#include "quilma/import/ImportModel.h"

#include "quilma/kernel/QLMAttribute.h"
#include "quilma/kernel/QLMClass.h"
#include "quilma/kernel/QLMKernelInterface.h"
#include "quilma/kernel/QLMModule.h"
#include "quilma/kernel/QLMProject.h"
#include "quilma/kernel/QLMType.h"

#include <memory>

namespace ImportModel
{
QLMProjectEntity* Entity(QLMKERNELID id)
{
    QLMKernelInterface* kernel = GetKernelInterface();
    return kernel != nullptr && kernel->GetProject() != nullptr && id != 0 ? kernel->GetEntity(id) : nullptr;
}

bool IsA(QLMKERNELID id, const char* className)
{
    QLMProjectEntity* entity = Entity(id);
    return entity != nullptr && entity->IsA(className);
}

QLMKERNELID OwnerOf(QLMKERNELID id)
{
    QLMProjectEntity* entity = Entity(id);
    QLMProjectEntity* owner = entity != nullptr ? entity->GetOwner() : nullptr;
    return owner != nullptr ? owner->GetId() : 0;
}

bool Rename(QLMKERNELID id, const CString& name)
{
    QLMProjectEntity* entity = Entity(id);
    return entity != nullptr && entity->Rename(name);
}

void SetDescription(QLMKERNELID id, const CString& text)
{
    if (QLMProjectEntity* entity = Entity(id))
        entity->SetDescription(text);
}

bool IsEmpty(QLMKERNELID id)
{
    QLMProjectEntity* entity = Entity(id);
    if (entity == nullptr)
        return true;
    std::unique_ptr<QLMIdArray> contents(entity->GetContents());
    return contents == nullptr || contents->GetSize() == 0;
}

bool IsVoidClass(QLMProjectEntity* entity)
{
    auto* cls = dynamic_cast<QLMClass*>(entity);
    return cls != nullptr && cls->GetAttributes().GetSize() == 0 && cls->GetMethods().GetSize() == 0;
}

QLMKERNELID AddRootSubModule()
{
    QLMKernelInterface* kernel = GetKernelInterface();
    return kernel->AddSubModule(kernel->GetRootModule(), 0);
}

bool DeleteModule(QLMKERNELID id)
{
    auto* module = dynamic_cast<QLMModule*>(Entity(id));
    auto* owner = module != nullptr ? dynamic_cast<QLMComposedModule*>(module->GetOwner()) : nullptr;
    if (owner == nullptr || !module->IsEmpty())
        return false;
    owner->RemoveSubModule(module);
    GetKernelInterface()->GetProject()->UnregisterEntity(id);
    delete module;
    return true;
}

void RegisterDiagramEntity(QLMKERNELID id)
{
    if (auto* basic = dynamic_cast<QLMBasicModule*>(Entity(id)))
        basic->RegisterDiagramEntity();
    else if (auto* composed = dynamic_cast<QLMComposedModule*>(Entity(id)))
        composed->RegisterDiagramEntity();
}

QLMKERNELID GetPredefinedTypesModule()
{
    QLMProject* project = GetKernelInterface()->GetProject();
    QLMBasicModule* module = project != nullptr ? project->GetPredefinedTypesModule() : nullptr;
    return module != nullptr ? module->GetId() : 0;
}

QLMKERNELID AddClass(QLMKERNELID module, int kind, const CString& name)
{
    if (!IsA(module, "QLMBasicModule"))
        return 0;
    if (kind != 0)
        return 0; // template classes come with their class
    QLMKernelInterface* kernel = GetKernelInterface();
    const QLMKERNELID id = kernel->AddClass(module, kind, name);
    if (QLMProjectEntity* cls = Entity(id))
        cls->SetName(name); // unchanged, also when empty
    return id;
}

void SetHeaderFileName(QLMKERNELID id, const CString& path)
{
    if (auto* cls = dynamic_cast<QLMClass*>(Entity(id)))
        cls->SetHeaderFileName(path);
}

bool IsTemplateClass(QLMProjectEntity* entity)
{
    return entity != nullptr && entity->IsA("QLMTemplateClass");
}

int GetFormalArgumentCount(QLMProjectEntity*)
{
    return 0;
}

QLMType* GetFormalArgumentAt(QLMProjectEntity*, int)
{
    return nullptr;
}

QLMType* FindFormalArgument(QLMProjectEntity*, const CString&)
{
    return nullptr;
}

QLMType* AddFormalArgument(QLMProjectEntity*, const CString&)
{
    return nullptr;
}

bool RenameFormalArgument(QLMType* argument, const CString& name)
{
    return argument != nullptr && argument->Rename(name);
}

void SetFormalArgumentName(QLMType* argument, const CString& name)
{
    if (argument != nullptr)
        argument->SetName(name);
}

QLMKERNELID InstantiateTemplate(QLMKERNELID, QLMKERNELID)
{
    return 0;
}

void SetActualArgument(QLMKERNELID, int, QLMType*) {}

QLMType* NewConstantArgument(const CString&)
{
    return nullptr;
}

CString GetFullName(QLMProjectEntity* type)
{
    if (type == nullptr)
        return CString();
    QLMProjectEntity* owner = type->GetOwner();
    return owner != nullptr ? owner->GetName() + "::" + type->GetName() : type->GetName();
}

QLMKERNELID AddInheritance(QLMKERNELID, QLMKERNELID)
{
    return 0;
}

QLMKERNELID AddAssociation(QLMKERNELID, QLMKERNELID)
{
    return 0;
}

void SetServerEnd(QLMKERNELID, const CString&, int, int, const CString&, bool) {}

void KeepAttribute(QLMKERNELID, QLMAttribute* attribute, const CString&)
{
    delete attribute;
}

QLMKERNELID AddModuleUse(QLMKERNELID, QLMKERNELID)
{
    return 0;
}
} // namespace ImportModel
