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

#include <memory>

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
    if (project != nullptr && project->FindRegistered(this) != 0)
    {
        project->TypeRenamed(this, old);
        if (!IsKindOf(RUNTIME_CLASS(QLMInstantiatedClass)))
            QLMBasicModule::RefreshInstantiationsBelow(project->GetRootModule());
    }
}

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
        QLMType* found = project->FindType(name);
        if (found == this)
            return TRUE;
        if (found != nullptr)
            return FALSE;
    }
    if (!AcceptNewName(name))
        return FALSE;
    SetName(name);
    return TRUE;
}

BOOL QLMType::GetClients(QLMEntityArray& clients, CDWordArray& kinds)
{
    QLMKernelInterface* kernel = GetKernelInterface();
    if (kernel == nullptr || kernel->GetProject() == nullptr)
        return TRUE;
    std::unique_ptr<QLMIdArray> ids(kernel->GetAllIds());
    QLMKERNELID previous = 0;
    for (int i = 0; i < int(ids->GetSize()); ++i)
    {
        const QLMKERNELID id = (*ids)[i];
        QLMProjectEntity* entity = kernel->GetEntity(id);
        if (entity == nullptr || id == previous)
            continue;
        previous = id;
        if (entity->IsA("QLMProperty"))
        {
            auto* property = static_cast<QLMProperty*>(entity);
            QLMProjectEntity* owner = property->GetOwner();
            const CString name = property->GetName();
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
        else if (IsBoundLibraryClass())
        {
            // A library class's relations live in the open project's list.
            auto* relation = dynamic_cast<QLMRelation*>(entity);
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

BOOL QLMType::IsNumeric()
{
    const CString name = GetName();
    return name == "Real" || name == "Integer";
}

BOOL QLMType::IsBoolean()
{
    return GetName() == "Boolean";
}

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
