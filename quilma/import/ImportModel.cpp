/*
 * Gives the import a set of functions on the kernel's model that mostly name entities by id. Many
 * resolve the id through Entity and then cast, so an id of 0 or an entity of the wrong class makes
 * them do nothing or answer 0, false or null. The functions that add classes, instantiations,
 * relations or modules go through the kernel interface and return the new id. Where a name or
 * template argument changes, the browser's tree item is updated afterwards. Calls that go straight
 * to GetKernelInterface() need the kernel to exist.
 */
#include "quilma/import/ImportModel.h"

#include "quilma/kernel/QLMAssociation.h"
#include "quilma/kernel/QLMAttribute.h"
#include "quilma/kernel/QLMDummyType.h"
#include "quilma/kernel/QLMInstantiatedClass.h"
#include "quilma/kernel/QLMNonTypeActualParameter.h"
#include "quilma/kernel/QLMRole.h"
#include "quilma/kernel/QLMTemplateClass.h"
#include "quilma/kernel/QLMClass.h"
#include "quilma/kernel/NamingRules.h"
#include "quilma/kernel/QLMKernelInterface.h"
#include "quilma/kernel/QLMModule.h"
#include "quilma/kernel/QLMProject.h"
#include "quilma/kernel/QLMType.h"

#include <memory>

namespace ImportModel
{
// The checks run from left to right: kernel, open project, then id, so GetEntity is reached only
// with a project and an id other than 0.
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

// Gives 0 both for an id that resolves to nothing and for an entity without an owner.
QLMKERNELID OwnerOf(QLMKERNELID id)
{
    QLMProjectEntity* entity = Entity(id);
    QLMProjectEntity* owner = entity != nullptr ? entity->GetOwner() : nullptr;
    return owner != nullptr ? owner->GetId() : 0;
}

bool Rename(QLMKERNELID id, const CString& name)
{
    QLMProjectEntity* entity = Entity(id);
    // A refused rename returns before the tree is touched, so the browser keeps the old name
    // together with the model.
    if (entity == nullptr || !entity->Rename(name))
        return false;
    // The browser shows the entity under the name it was made with.
    GetKernelInterface()->GetTreeLink().Update(id, FALSE);
    return true;
}

void SetDescription(QLMKERNELID id, const CString& text)
{
    if (QLMProjectEntity* entity = Entity(id))
        entity->SetDescription(text);
}

// An id that resolves to nothing counts as empty, and so does a null contents array. The
// unique_ptr frees the array that GetContents hands over, so it must be one the caller may delete.
bool IsEmpty(QLMKERNELID id)
{
    QLMProjectEntity* entity = Entity(id);
    if (entity == nullptr)
        return true;
    std::unique_ptr<QLMIdArray> contents(entity->GetContents());
    return contents == nullptr || contents->GetSize() == 0;
}

// Looks only at the class's own attributes and methods: a class that merely has base classes still
// counts as void. Null or an entity that is no QLMClass gives false.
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
    // Refuses a module that is not empty or whose owner is no composed module, before anything has
    // been changed.
    if (owner == nullptr || !module->IsEmpty())
        return false;
    // Detached from its owner and unregistered before the delete; in another order the owner's
    // list or the id lookup would still lead to freed memory.
    owner->RemoveSubModule(module);
    GetKernelInterface()->GetProject()->UnregisterEntity(id);
    delete module;
    return true;
}

// Handles the two module classes separately, as each has its own RegisterDiagramEntity; for any
// other entity nothing happens.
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

// Accepts only a basic module as the place for the class. The kernel may store another name than
// the one asked for, so the name is compared afterwards and set directly, and the tree item is
// refreshed because it was made with the earlier one. If no class was made, the id fails to
// resolve and is returned as it came.
QLMKERNELID AddClass(QLMKERNELID module, int kind, const CString& name)
{
    if (!IsA(module, "QLMBasicModule"))
        return 0;
    QLMKernelInterface* kernel = GetKernelInterface();
    const QLMKERNELID id = kernel->AddClass(module, kind, name);
    if (QLMProjectEntity* cls = Entity(id); cls != nullptr && cls->GetName() != name)
    {
        cls->SetName(name); // unchanged, also when empty
        kernel->GetTreeLink().Update(id, FALSE);
    }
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

int GetFormalArgumentCount(QLMProjectEntity* cls)
{
    auto* templateClass = dynamic_cast<QLMTemplateClass*>(cls);
    return templateClass != nullptr ? int(templateClass->GetFormalArguments().GetSize()) : 0;
}

// An index outside the list gives null: with two formal arguments, 0 and 1 are valid, while -1 and
// 2 are not.
QLMType* GetFormalArgumentAt(QLMProjectEntity* cls, int index)
{
    auto* templateClass = dynamic_cast<QLMTemplateClass*>(cls);
    if (templateClass == nullptr || index < 0 || index >= int(templateClass->GetFormalArguments().GetSize()))
        return nullptr;
    return templateClass->GetFormalArguments()[index];
}

QLMType* FindFormalArgument(QLMProjectEntity* cls, const CString& name)
{
    auto* templateClass = dynamic_cast<QLMTemplateClass*>(cls);
    return templateClass != nullptr ? templateClass->FindFormalArgumentByName(name) : nullptr;
}

namespace
{
// The browser shows a template with its formal arguments and an
// instantiation with its actual ones: its item is read again once they change.
void RefreshTreeText(QLMProjectEntity* entity)
{
    // Only entities with an id are looked up in the tree. A null entity is accepted, so callers
    // can pass GetOwner() unchecked.
    if (entity != nullptr && entity->GetId() != 0)
        GetKernelInterface()->GetTreeLink().Update(entity->GetId(), FALSE);
}
} // namespace

QLMType* AddFormalArgument(QLMProjectEntity* cls, const CString& name, const CString& valueType)
{
    // An empty valueType passes 0 and any other, such as "int", passes 1 along with the type's
    // text. A class that is no template gives null and leaves the tree alone.
    auto* templateClass = dynamic_cast<QLMTemplateClass*>(cls);
    QLMType* made = templateClass != nullptr ? templateClass->CreateNamedFormalArgument(
                                                   name, valueType.IsEmpty() ? 0 : 1, valueType, CString())
                                             : nullptr;
    if (made != nullptr)
        RefreshTreeText(cls);
    return made;
}

bool RenameFormalArgument(QLMType* argument, const CString& name)
{
    // The argument's own rename; where it accepts a C++ identifier without
    // storing it, the name is stored here.
    if (argument == nullptr || !IsCppIdentifier(name) || !argument->Rename(name))
        return false;
    if (argument->GetName() != name)
        argument->SetName(name);
    RefreshTreeText(argument->GetOwner());
    return true;
}

// Unlike RenameFormalArgument, stores the name without asking whether it is a C++ identifier, and
// reports nothing back.
void SetFormalArgumentName(QLMType* argument, const CString& name)
{
    if (argument == nullptr)
        return;
    argument->SetName(name);
    RefreshTreeText(argument->GetOwner());
}

QLMKERNELID InstantiateTemplate(QLMKERNELID module, QLMKERNELID templateClass)
{
    return GetKernelInterface()->InstantiateTemplate(module, templateClass).first;
}

// The index may lie past the present end, as SetAtGrow extends the array. When the call returns
// early, the argument is neither stored nor deleted and stays with the caller.
void SetActualArgument(QLMKERNELID id, int index, QLMType* argument)
{
    auto* instantiation = dynamic_cast<QLMInstantiatedClass*>(Entity(id));
    if (instantiation == nullptr || index < 0 || argument == nullptr)
        return;
    instantiation->GetActualArguments().SetAtGrow(index, argument);
    RefreshTreeText(instantiation);
}

// Returns a new object that nothing owns yet; the caller has to pass it on, for example to
// SetActualArgument, or delete it.
QLMType* NewConstantArgument(const CString& value)
{
    auto* argument = new QLMNonTypeActualParameter(CString(), CString(), nullptr);
    argument->SetValue("int", value);
    return argument;
}

// Goes up one level only: a class A in B, itself in C, gives "B::A" and not "C::B::A".
CString GetFullName(QLMProjectEntity* type)
{
    if (type == nullptr)
        return CString();
    QLMProjectEntity* owner = type->GetOwner();
    return owner != nullptr ? owner->GetName() + "::" + type->GetName() : type->GetName();
}

QLMKERNELID AddInheritance(QLMKERNELID derived, QLMKERNELID base)
{
    return GetKernelInterface()->AddInheritance(derived, base).first;
}

QLMKERNELID AddAssociation(QLMKERNELID client, QLMKERNELID supplier)
{
    return GetKernelInterface()->AddAssociation(client, supplier).first;
}

// An aggregation of 0 leaves the role's own setting as it is. Ordering and multiplicity are
// applied only for a collection; otherwise both arguments are ignored. The text that
// SetMultiplicity puts in message is dropped.
void SetServerEnd(QLMKERNELID id, const CString& name, int aggregation, int ordering, const CString& multiplicity,
                  bool collection)
{
    auto* association = dynamic_cast<QLMAssociation*>(Entity(id));
    if (association == nullptr)
        return;
    QLMRole* end = association->GetServerRole();
    if (aggregation != 0)
        end->SetAggregation(aggregation);
    end->Rename(name);
    if (collection)
    {
        CString message;
        end->SetOrdering(ordering);
        end->SetMultiplicity(multiplicity, message);
    }
}

// Takes over the attribute in either case: it goes to the association, or is deleted when the id
// names none. The caller must not use or free it as its own afterwards.
void KeepAttribute(QLMKERNELID id, QLMAttribute* attribute, const CString& declaration)
{
    auto* association = dynamic_cast<QLMAssociation*>(Entity(id));
    if (association == nullptr)
    {
        delete attribute;
        return;
    }
    association->SetTranslatedAttribute(attribute);
    association->SetAttributeDeclaration(declaration);
}

QLMKERNELID AddModuleUse(QLMKERNELID client, QLMKERNELID supplier)
{
    // The kernel returns the id itself here, whereas the two relation functions above take it from
    // the first half of a pair.
    return GetKernelInterface()->AddModuleUse(client, supplier);
}
} // namespace ImportModel
